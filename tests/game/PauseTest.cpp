// Losing the window's focus during a run pauses it where it stands, and only the resume button
// (after a countdown of three seconds) lets it go on, with every landing still in time.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "MainGameFixture.h"
#include "game/ColumnControler.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"

namespace hb::test {
namespace {

using Mode = hb::app::AutoplayDriver::Mode;

class PauseTest : public MainGameTest {
 protected:
  // What the window backend tells every component when the window loses or regains its focus.
  void Focus(bool focused) {
    engine->NotifyApplicationFocus(focused);
    engine->NotifyApplicationPause(!focused);
  }
  // A click on a widget through the pointer, as a player's.
  void Click(const hb::GameObject& widget) {
    const hb::Rect r = widget.GetComponent<hb::RectTransform>()->ScreenRect();
    const hb::Vec2 centre{r.x + r.width / 2, r.y + r.height / 2};
    engine->Input().InjectPointerDown(centre);
    engine->Frame();
    engine->Input().InjectPointerUp(centre);
    engine->Frame();
  }
  void RunFor(double seconds) {
    for (int i = 0; i < static_cast<int>(std::lround(seconds * 60)); ++i) engine->Frame();
  }
  std::string CountText() {
    const hb::TextLabel& label = *Game().ResumeCountText;
    return label.GetGameObject().ActiveInHierarchy() ? label.Text() : "";
  }
  float MapZ() { return Game().mapObj->GetTransform().Position().z; }
};

TEST_F(PauseTest, FocusLossPausesTheRunAndTheResumeButtonGoesOnAfterThreeSeconds) {
  std::vector<float> times;
  times.reserve(30);
  for (int i = 0; i < 30; ++i) times.push_back(1.0f + 0.5f * static_cast<float>(i));
  UseChart(times);
  Play(0, Mode::Play);
  ASSERT_TRUE(RunUntil([this] { return LevelReady(); }));
  // On the start panel there is no run to pause.
  Focus(false);
  EXPECT_FALSE(Game().IsRunPaused());
  EXPECT_FALSE(Shown(Game().PausePanel));
  Focus(true);

  // Paused in the very frame of a landing, whose "+N" label is due 0.05 s later.
  ASSERT_TRUE(RunUntil([this] { return Game().Landings() >= 4; }, 30));
  const int landings = Game().Landings();
  const std::string streakShown = Game().CountScoreText->GetComponent<hb::TextLabel>()->Text();
  const std::string streakDue = "+" + std::to_string(Game().CountScore);
  ASSERT_NE(streakShown, streakDue);
  const double songAt = Game().musicSource->Time();
  const float mapAt = MapZ();
  const hb::Vec3 shoeAt = Game().Shoe->GetChild(0)->GetChild(0)->GetTransform().Position();
  Focus(false);
  ASSERT_TRUE(Game().IsRunPaused());
  EXPECT_TRUE(Shown(Game().PausePanel));
  EXPECT_TRUE(Shown(Game().ResumeButton));
  EXPECT_EQ(CountText(), "");

  // Nothing moves while paused, and the window's focus coming back changes nothing.
  RunFor(1);
  Focus(true);
  RunFor(1);
  EXPECT_TRUE(Game().IsRunPaused());
  EXPECT_FALSE(Game().musicSource->IsPlaying());
  EXPECT_DOUBLE_EQ(Game().musicSource->Time(), songAt);
  EXPECT_FLOAT_EQ(MapZ(), mapAt);
  EXPECT_EQ(Game().Shoe->GetChild(0)->GetChild(0)->GetTransform().Position(), shoeAt);
  EXPECT_EQ(Game().Landings(), landings);
  EXPECT_EQ(Game().CountScoreText->GetComponent<hb::TextLabel>()->Text(), streakShown);

  // The button counts 3, 2, 1; losing the focus meanwhile goes back to the button.
  Click(*Game().ResumeButton);
  EXPECT_EQ(CountText(), "3");
  EXPECT_FALSE(Shown(Game().ResumeButton));
  Focus(false);
  EXPECT_TRUE(Shown(Game().ResumeButton));
  EXPECT_EQ(CountText(), "");
  RunFor(4);
  EXPECT_TRUE(Game().IsRunPaused());
  Focus(true);

  Click(*Game().ResumeButton);
  const std::int64_t pressed = engine->Clock().FrameCount();
  EXPECT_EQ(CountText(), "3");
  ASSERT_TRUE(RunUntil([this] { return CountText() == "2"; }, 2));
  EXPECT_NEAR((engine->Clock().FrameCount() - pressed) / 60.0, 1, 0.05);
  ASSERT_TRUE(RunUntil([this] { return CountText() == "1"; }, 2));
  EXPECT_NEAR((engine->Clock().FrameCount() - pressed) / 60.0, 2, 0.05);
  EXPECT_TRUE(Game().IsRunPaused());
  ASSERT_TRUE(RunUntil([this] { return !Game().IsRunPaused(); }, 2));
  EXPECT_NEAR((engine->Clock().FrameCount() - pressed) / 60.0, 3, 0.05);
  EXPECT_FALSE(Shown(Game().PausePanel));

  // It goes on from exactly where it stopped: the song and the map, and the routine that was due.
  EXPECT_TRUE(Game().musicSource->IsPlaying());
  EXPECT_DOUBLE_EQ(Game().musicSource->Time(), songAt);
  EXPECT_FLOAT_EQ(MapZ(), mapAt);
  RunFor(0.1);
  EXPECT_EQ(Game().CountScoreText->GetComponent<hb::TextLabel>()->Text(), streakDue);

  // No landing is lost, and each still comes within a frame of its note.
  int checked = 0;
  for (int frame = 0; frame < 60 * 60 && !driver->Finished(); ++frame) {
    const int before = Game().Landings();
    engine->Frame();
    if (!GameManager::Instance() || Game().Landings() == before) continue;
    auto* column = Game().listColumns[static_cast<std::size_t>(before)]->GetComponent<ColumnControler>();
    const double late = Game().musicSource->Time() - column->timePos;
    EXPECT_TRUE(late >= -1e-4 && late <= 1.0 / 60 + 1e-4) << "column " << before << " music " << late;
    ++checked;
  }
  ASSERT_TRUE(driver->Finished());
  EXPECT_EQ(driver->GetResult().outcome, "win");
  EXPECT_EQ(driver->GetResult().landings, driver->GetResult().columns);
  EXPECT_GT(checked, 20);
}

}  // namespace
}  // namespace hb::test
