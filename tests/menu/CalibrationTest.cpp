// The audio-offset calibration: the suggestion from taps along the metronome, and the whole
// screen on the null audio device with taps injected at known lags.
#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "menu/MenuManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"
#include "scenes/GameScenes.h"
#include "settings/CalibrationPanel.h"
#include "settings/Metronome.h"
#include "settings/OffsetCalibration.h"
#include "settings/PlayerSettings.h"
#include "settings/PlayerSettingsPanel.h"

namespace {

namespace fs = std::filesystem;

// Taps at the given lags (ms) from the metronome's beats; nullopt leaves a beat untapped.
std::vector<double> TapsAt(const std::vector<std::optional<double>>& lagsMs) {
  // Each lag is added in seconds to the beat of the same index, so 40 becomes beat + 0.040. A list
  // shorter than the beats leaves the later ones untapped, and a nullopt adds nothing, so the
  // result can hold fewer taps than there are lags.
  const std::vector<double> beats = Metronome{}.TapBeats();
  std::vector<double> taps;
  for (std::size_t i = 0; i < lagsMs.size() && i < beats.size(); ++i)
    if (lagsMs[i]) taps.push_back(beats[i] + *lagsMs[i] / 1000);
  return taps;
}

TEST(OffsetCalibration, SuggestsTheMedianLagOfTheTappedBeats) {
  const std::vector<double> beats = Metronome{}.TapBeats();
  // The cases below give one lag per beat, and TapsAt would silently drop lags beyond the last
  // beat.
  ASSERT_EQ(beats.size(), 8u);
  const auto none = std::nullopt;
  struct Case {
    const char* name;
    std::vector<double> taps;
    std::optional<int> suggestion;
  };
  // Every beat gets taps at 20 ms and 150 ms. If both counted, the middle two of the sixteen lags
  // would be 20 and 150 and the suggestion 85, not 20.
  std::vector<double> doubled = TapsAt({20, 20, 20, 20, 20, 20, 20, 20});
  for (double beat : beats) doubled.push_back(beat + 0.15);  // a second tap on every beat
  // Five beats tapped 60 ms late, just enough for a suggestion, followed by four taps 100 ms ahead
  // of the first clicks. The early taps come last, so the list is not in time order.
  std::vector<double> withCountIn = TapsAt({60, 60, 60, 60, 60});
  for (int i = 0; i < 4; ++i) withCountIn.push_back(Metronome{}.ClickTime(i) - 0.1);  // along the count-in
  // Sorted, the even mix is -10 0 10 10 20 20 30 40, whose middle two average 15; the odd one is
  // -10 0 10 10 20 30 40, with 10 in the middle. The outlier case would give 57.5 as a mean. Five
  // tapped beats give a suggestion, four give none.
  const Case cases[] = {
      {"late", TapsAt({40, 40, 40, 40, 40, 40, 40, 40}), 40},
      {"early", TapsAt({-25, -25, -25, -25, -25, -25, -25, -25}), -25},
      {"mixed, even count: the middle two", TapsAt({10, 30, -10, 20, 40, 0, 20, 10}), 15},
      {"mixed, odd count", TapsAt({10, 30, -10, none, 40, 0, 20, 10}), 10},
      {"an outlier does not move it", TapsAt({30, 30, 30, 250, 30, 30, 30, 30}), 30},
      {"five beats are enough", TapsAt({none, 12, none, 12, 12, none, 12, 12}), 12},
      {"too few taps", TapsAt({40, 40, none, none, 40, none, 40, none}), std::nullopt},
      {"no taps", {}, std::nullopt},
      {"a second tap on a beat is not counted", doubled, 20},
      {"taps along the count-in are not counted", withCountIn, 60},
      {"clamped to the accepted range", TapsAt({320, 320, 320, 320, 320, 320, 320, 320}), 300},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(OffsetCalibration::Suggest(beats, c.taps), c.suggestion);
  }
}

// Runs the game's scenes on an engine with a data folder of its own, wiped before and after, so
// that an offset or volume stored by an earlier run cannot reach the test.
class CalibrationTest : public ::testing::Test {
 protected:
  fs::path data = fs::path(::testing::TempDir()) / "calibration_data";
  std::unique_ptr<hb::Engine> engine;

  void SetUp() override {
    fs::remove_all(data);
    fs::create_directories(data);
    engine = std::make_unique<hb::Engine>(
        hb::EngineConfig{.streamingAssetsPath = (fs::path(HB_BUILD_DIR) / "assets" / "StreamingAssets").string(),
                         .persistentDataPath = data.string()});
    hb::scenes::RegisterAll(engine->Scenes());
  }
  void TearDown() override {
    // The engine goes first, because the folder removed next is the one it was given for its
    // persistent data.
    engine.reset();
    fs::remove_all(data);
  }
};

// Lags in frames of 1/60 s: the taps of the null device's clock land on frames exactly.
TEST_F(CalibrationTest, TapsAlongTheMetronomeSuggestTheirMedianLagAndUseStoresIt) {
  // Stored before the menu loads; the loop below looks for this same volume on the metronome's
  // clicks.
  PlayerSettings::SetEffectsVolume(engine->Prefs(), 0.5f);
  engine->LoadScene("Menu");
  engine->Run(2);
  MenuManager& menu = *MenuManager::Instance();
  ASSERT_TRUE(menu.audio->IsPlaying());  // the first song's preview
  auto* panel = hb::GameObject::Find("SettingsCanvas")->GetComponentInChildren<PlayerSettingsPanel>(true);
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(hb::GameObject::Find("SettingsButton")->GetComponent<hb::Button>()->Press());
  ASSERT_TRUE(panel->IsOpen());
  ASSERT_TRUE(panel->calibrateButton->Press());
  CalibrationPanel& calibration = *panel->calibration;
  ASSERT_TRUE(calibration.IsOpen());
  hb::AudioSource& clicks = *calibration.clicks;

  // Space on even beats, a press on the tap pad on odd ones. Sorted: -1 2 3 3 3 3 4 15 frames.
  const int lags[] = {3, 3, 2, 15, 4, 3, -1, 3};
  const hb::Rect pad = calibration.tapPad->GetGameObject().GetComponent<hb::RectTransform>()->ScreenRect();
  const hb::Vec2 onPad{pad.x + pad.width / 2, pad.y + pad.height / 2};
  // The clock frame on which each tap must land: the beat's time in sixtieths of a second,
  // rounded, plus its lag. A beat at 4 s with a lag of 3 would be due on frame 243.
  std::vector<long> due;
  for (std::size_t k = 0; k < 8; ++k) due.push_back(std::lround(calibration.metronome.TapBeats()[k] * 60) + lags[k]);
  // Both are noted while the clicks play, since the loop ends only once the phase is Done, and
  // they stay true once seen.
  bool sawMusicHeld = false, sawClicksAtEffectsVolume = false;
  // The limit of 900 frames, 15 s at 60 per second, makes a calibration that never finishes fail
  // the check after the loop instead of hanging.
  for (int frame = 0; frame < 900 && calibration.CurrentPhase() != CalibrationPanel::Phase::Done; ++frame) {
    // Input is injected before the frame that handles it, hence the one added to the clock's
    // current frame. Rounding absorbs the error of turning seconds into frames.
    const long next = std::lround(clicks.Time() * 60) + 1;  // the frame about to be heard
    for (std::size_t k = 0; k < due.size(); ++k) {
      if (due[k] != next) continue;
      if (k % 2 == 0) {
        // Down and up go in together, so the key is already released when the next even beat needs
        // a new press.
        engine->Input().InjectKeyDown("space");
        engine->Input().InjectKeyUp("space");
      } else {
        engine->Input().InjectPointerDown(onPad);
        engine->Input().InjectPointerUp(onPad);
      }
    }
    engine->Frame();
    sawMusicHeld = sawMusicHeld || (clicks.IsPlaying() && !menu.audio->IsPlaying());
    sawClicksAtEffectsVolume = sawClicksAtEffectsVolume || (clicks.IsPlaying() && clicks.Volume() == 0.5f);
  }
  ASSERT_EQ(calibration.CurrentPhase(), CalibrationPanel::Phase::Done);
  // The tap 15 frames late is recorded as well; it is the median that keeps it from moving the
  // result.
  EXPECT_EQ(calibration.Taps().size(), 8u);
  EXPECT_TRUE(sawMusicHeld);
  EXPECT_TRUE(sawClicksAtEffectsVolume);
  // The fourth and fifth of the sorted lags are both 3 frames, and 3/60 s is 50 ms. The mean would
  // be 4 frames, about 67 ms.
  ASSERT_EQ(calibration.Suggestion(), std::optional<int>(50));
  EXPECT_EQ(calibration.status->Text(), "Suggested offset: +50 ms");
  ASSERT_TRUE(calibration.useButton->GetGameObject().ActiveInHierarchy());

  ASSERT_TRUE(calibration.useButton->Press());
  engine->Frame();
  EXPECT_FALSE(calibration.IsOpen());
  EXPECT_FALSE(clicks.IsPlaying());
  EXPECT_TRUE(menu.audio->IsPlaying());  // the preview goes on where it was held
  // The offset has to reach both the stored settings and the text of the panel that opened the
  // calibration.
  EXPECT_EQ(PlayerSettings::AudioOffsetMs(engine->Prefs()), 50);
  EXPECT_EQ(panel->offsetText->Text(), "Audio offset +50 ms");
}

}  // namespace
