// What a run tells the player besides the track: the sounds of landings, streak steps and misses,
// the "+N" label when the streak breaks, the progress bar, and the opening seconds of every
// shipped song, whose first double column comes only after singles the shoes land on unsteered.
#include <algorithm>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "MainGameFixture.h"
#include "game/ColumnControler.h"
#include "game/RunSounds.h"
#include "game/ShoeAniEvent.h"
#include "game/SongProgress.h"
#include "menu/ClickSound.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"
#include "settings/CalibrationPanel.h"
#include "settings/PlayerSettings.h"

namespace hb::test {
namespace {

using Mode = hb::app::AutoplayDriver::Mode;

class FeedbackTest : public MainGameTest {
 protected:
  RunSounds& Sounds() { return *engine->FindObjectOfType<RunSounds>(); }
  SongProgress& Progress() { return *engine->FindObjectOfType<SongProgress>(); }
  static bool Started(const hb::Ref<hb::AudioSource>& source, const char* clip) {
    return source && source->IsPlaying() && source->Clip() && source->Clip()->Name() == clip;
  }
  const hb::TextLabel& Points() { return *Game().CountScoreText->GetComponent<hb::TextLabel>(); }
  void Wait(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) engine->Frame();
  }
};

TEST_F(FeedbackTest, ALandingStartsTheHitAStreakStepItsRisingTickAndAMissTheMissAtTheEffectsVolume) {
  UseChart({1.5f, 2.5f});  // single columns at 0.4 and 0.8 s, then doubles the shoes miss
  Play(0, Mode::TapOnly);
  ASSERT_TRUE(RunUntil([this] { return LevelReady(); }, 10));
  engine->Prefs().SetFloat(PlayerSettings::kEffectsVolumeKey, 0.3f);
  ASSERT_TRUE(RunUntil([this] { return Game().isStart; }, 5));
  RunSounds& sounds = Sounds();
  EXPECT_FALSE(sounds.hit->IsPlaying()) << "nothing before the first landing";
  EXPECT_FALSE(sounds.tick->IsPlaying());

  for (int landing = 1; landing <= 2; ++landing) {
    SCOPED_TRACE("landing " + std::to_string(landing));
    ASSERT_TRUE(RunUntil([&] { return Game().Landings() == landing; }, 2));
    EXPECT_TRUE(Started(sounds.hit, "Hit"));
    EXPECT_TRUE(Started(sounds.tick, "Tick")) << "the streak grew";
    EXPECT_FLOAT_EQ(sounds.tick->Pitch(), RunSounds::TickPitch(Game().CountScore));
    EXPECT_FLOAT_EQ(sounds.hit->Volume(), 0.3f);
    EXPECT_FALSE(sounds.miss->IsPlaying());
  }
  EXPECT_GT(RunSounds::TickPitch(3), RunSounds::TickPitch(2)) << "each step sounds higher";

  ASSERT_TRUE(RunUntil([this] { return !Game().isStart; }, 2));  // the double at 1.5 s, shoes together
  EXPECT_TRUE(Started(sounds.miss, "Miss"));
  EXPECT_FLOAT_EQ(sounds.miss->Volume(), 0.3f);
  EXPECT_EQ(Game().Landings(), 2);
}

TEST_F(FeedbackTest, ALandingThatBreaksTheStreakShowsItsPlusOneInTheResetColourAndTicksNot) {
  UseChart({1.5f, 2.5f});  // single columns at 0.4 and 0.8 s
  Play(0, Mode::TapOnly);
  ASSERT_TRUE(RunUntil([this] { return GameManager::Instance() && Game().Landings() == 1; }, 10));
  Wait(0.1);  // the label follows 0.05 s later
  EXPECT_EQ(Points().Text(), "+2");
  EXPECT_EQ(Points().GetColor(), Game().countScoreColor);
  EXPECT_NE(Game().countScoreColor, Game().countScoreResetColor);

  // Off the middle of the next single column (still on it): the landing resets the streak.
  Game().Shoe->GetChild(0)->GetTransform().SetLocalPosition({-0.5f, 0, 0});
  Sounds().tick->Stop();
  ASSERT_TRUE(RunUntil([this] { return Game().Landings() == 2; }, 2));
  EXPECT_EQ(Game().CountScore, 1);
  EXPECT_TRUE(Started(Sounds().hit, "Hit"));
  EXPECT_FALSE(Sounds().tick->IsPlaying()) << "no step, no tick";
  Wait(0.1);
  EXPECT_EQ(Points().Text(), "+1");
  EXPECT_EQ(Points().GetColor(), Game().countScoreResetColor);
}

TEST_F(FeedbackTest, TheProgressBarIsEmptyBeforeTheStartGrowsFrameByFrameAndIsFullAtTheFinish) {
  UseChart({1.0f, 2.0f, 3.0f, 4.0f});
  Play(0, Mode::Play);
  ASSERT_TRUE(RunUntil([this] { return LevelReady(); }, 10));
  const hb::Image& fill = *Progress().fill;
  EXPECT_FALSE(fill.GetGameObject().ActiveInHierarchy()) << "shown with the score, during a run";
  EXPECT_EQ(fill.FillAmount(), 0.0f);

  ASSERT_TRUE(RunUntil([this] { return Game().isStart; }, 5));
  Wait(1);
  EXPECT_TRUE(fill.GetGameObject().ActiveInHierarchy());
  const float earlier = fill.FillAmount();
  engine->Frame();
  const float later = fill.FillAmount();
  EXPECT_GT(earlier, 0.0f);
  EXPECT_GT(later, earlier);
  // The finish stands half a second after the last note, 4.5 s in: at a constant speed, a second
  // in is about 1 / 4.5 of the way.
  EXPECT_NEAR(earlier, 1 / 4.5f, 0.03f);

  ASSERT_TRUE(RunUntil([this] { return Shown(Game().panWIN); }, 10));
  EXPECT_FLOAT_EQ(fill.FillAmount(), 1.0f);
}

TEST_F(FeedbackTest, EveryButtonPressClicksExceptTheCalibrationsTapPad) {
  Play(0, Mode::TapOnly);
  ASSERT_TRUE(RunUntil([this] { return LevelReady(); }, 10));
  hb::GameObject* settings = hb::GameObject::Find("SettingsCanvas");
  ASSERT_NE(settings, nullptr);
  const hb::Ref<hb::AudioSource> click = settings->GetComponent<ClickSound>()->source;
  EXPECT_FALSE(click->IsPlaying());
  ASSERT_TRUE(hb::GameObject::Find("Canvas")->FindChild("SettingsButton")->GetComponent<hb::Button>()->Press());
  EXPECT_TRUE(Started(click, "Click"));

  click->Stop();
  auto* calibration = settings->FindChild("Calibration")->GetComponent<CalibrationPanel>();
  calibration->Open();
  engine->Frame();
  ASSERT_TRUE(calibration->tapPad->Press());
  EXPECT_FALSE(click->IsPlaying()) << "a tap in time with the metronome is heard as it is";
  ASSERT_TRUE(calibration->cancelButton->Press());
  EXPECT_TRUE(Started(click, "Click"));
}

// The songs of the manifest, which the catalogue lists first.
int ShippedSongCount() {
  std::ifstream in(fs::path(HB_SOURCE_DIR) / "assets" / "songs" / "songs.json");
  return static_cast<int>(nlohmann::json::parse(in).size());
}

TEST_F(FeedbackTest, InEveryShippedSongTheShoesLandTheSinglesUnsteeredAndMeetTheFirstDoubleAfterTwoSeconds) {
  const int songs = ShippedSongCount();
  ASSERT_GE(songs, 8);
  for (int song = 0; song < songs; ++song) {
    SCOPED_TRACE(hb::scenes::SongCatalogue().listSong[static_cast<std::size_t>(song)].name);
    Play(song, Mode::TapOnly);
    ASSERT_TRUE(RunUntil([this] { return GameManager::Instance() && Shown(Game().ContinuePanel); }, 30));
    GameManager& game = Game();
    const hb::Ref<hb::GameObject> missed = game.shoe1Event->nextColumTranform;
    ASSERT_TRUE(missed);
    const auto first = std::find(game.listColumns.begin(), game.listColumns.end(), missed);
    ASSERT_NE(first, game.listColumns.end());
    const auto* column = missed->GetComponent<ColumnControler>();
    EXPECT_FALSE(column->single) << "the first column that needs steering is missed";
    EXPECT_GE(column->timePos, 2.0f);
    const auto before = static_cast<int>(first - game.listColumns.begin());
    EXPECT_GE(before, 4) << "singles every 0.4 s lead up to it";
    EXPECT_EQ(game.Landings(), before) << "each of them landed with the shoes closed";
    for (auto it = game.listColumns.begin(); it != first; ++it) {  // those not gone after their drop
      if (*it) {
        EXPECT_TRUE((*it)->GetComponent<ColumnControler>()->single);
      }
    }
    for (int carrier = 0; carrier < 2; ++carrier)
      EXPECT_EQ(game.Shoe->GetChild(carrier)->GetTransform().LocalPosition().x, 0.0f);
    engine.reset();
  }
}

}  // namespace
}  // namespace hb::test
