// Landings do not depend on the frame time: a run steered right wins at every frame rate the
// headless clock can run at and through single long frames at any landing; a run steered wrong
// loses at the same column at every frame rate; and when the song runs on through a stall of the
// frame loop (as the window's music does), every column the map is carried past is met in order.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "MainGameFixture.h"
#include "game/ColumnControler.h"
#include "game/ColumnEvent.h"
#include "game/ShoeAniEvent.h"
#include "game/ShoeControler.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/HeadlessBackend.h"

namespace hb::test {
namespace {

using Mode = hb::app::AutoplayDriver::Mode;

constexpr float kMapSpeed = 10;  // units a second: distanceCol 4 x SpeedGame 2.5

// Steers as no hand can: at the end of every frame the shoes stand where the current target wants
// them (for a double column, in the middle of the accurate band of each half), or, at column
// `wrongAt`, where it does not.
class IdealSteering : public hb::Component {
 public:
  int wrongAt = -1;

  void Update() override {
    GameManager* game = GameManager::Instance();
    if (!game || !game->isStart || !game->shoe1Event || !game->Shoe) return;
    auto* steering = game->Shoe->GetComponent<ShoeControler>();
    hb::GameObject* target = game->shoe1Event->nextColumTranform.Get();
    auto* column = target ? target->GetComponent<ColumnControler>() : nullptr;
    if (!steering || !column) return;  // the finish: any spread reaches it
    float spread = column->single ? 0 : -target->GetChild(0)->GetTransform().LocalPosition().x - 0.5f;
    if (game->shoe1Event->indexColumn - 1 == wrongAt) spread = column->single ? steering->withShoe : 0;
    steering->Shoe1->GetTransform().SetLocalPosition({-spread, 0, 0});
    steering->Shoe2->GetTransform().SetLocalPosition({spread, 0, 0});
  }
};

class FrameRateTest : public MainGameTest {
 protected:
  // Fifteen columns: doubles 0.45 s apart, single fillers at 0.4 s and 0.4 s apart in the two
  // longer gaps (columns 0, 4, 8 and 9), and more than the ten columns shown at once, so that the
  // finish is revealed.
  static std::vector<float> Chart() { return {1.0f, 1.45f, 1.9f, 2.75f, 3.2f, 3.65f, 4.9f, 5.35f, 5.8f, 6.25f, 6.7f}; }
  static constexpr int kChartColumns = 15;

  hb::HeadlessBackend* backend = nullptr;

  // The game from the boot scene at `frameSeconds` a frame: the driver taps the panels, the test's
  // steering steers.
  void Start(double frameSeconds, int wrongAt = -1) {
    auto headless = std::make_unique<hb::HeadlessBackend>(frameSeconds);
    backend = headless.get();
    engine = std::make_unique<hb::Engine>(hb::EngineConfig{
        .streamingAssetsPath = assets.string(), .persistentDataPath = data.string(), .backend = std::move(headless)});
    hb::scenes::RegisterAll(engine->Scenes());
    engine->LoadScene("Boot");
    hb::GameObject& object = hb::GameObject::Create("[Player]");
    driver = &object.AddComponent<hb::app::AutoplayDriver>(
        0, Mode::TapOnly, [this](const std::string& line) { printed.push_back(line); });
    object.AddComponent<IdealSteering>().wrongAt = wrongAt;
    engine->DontDestroyOnLoad(object);
  }

  // Frames until `done`, for at most `seconds` of game time; `before` runs ahead of each frame.
  bool Until(const std::function<bool()>& done, double seconds = 60, const std::function<void()>& before = {}) {
    const double until = engine->Clock().Time() + seconds;
    while (!done()) {
      if (engine->Clock().Time() > until || engine->QuitRequested()) return done();
      if (before) before();
      engine->Frame();
    }
    return true;
  }

  int Columns() { return static_cast<int>(Game().listColumns.size()) - 1; }  // the finish is last
  int TargetIndex() { return Game().shoe1Event ? Game().shoe1Event->indexColumn - 1 : -1; }
  // Seconds until the target column reaches the shoes.
  double TargetIn() {
    hb::GameObject* target = Game().shoe1Event ? Game().shoe1Event->nextColumTranform.Get() : nullptr;
    return target ? target->GetTransform().Position().z / kMapSpeed : 1e9;
  }
  void ExpectWonOnEveryColumn() {
    ASSERT_TRUE(Until([this] { return driver->Finished(); }));
    const hb::app::AutoplayDriver::Result& r = driver->GetResult();
    EXPECT_EQ(r.outcome, "win");
    EXPECT_EQ(r.landings, r.columns);
    EXPECT_GT(r.columns, 10);
    EXPECT_EQ(r.score, r.landings * (r.landings + 3) / 2);  // every landing accurate
  }
};

TEST_F(FrameRateTest, ARunSteeredRightWinsOnEveryColumnAtEveryFrameRate) {
  UseChart(Chart());
  // From 240 frames a second to the frame cap (a third of a second), and a half-second frame
  // that the cap cuts to a third.
  for (double frame : {1.0 / 240, 1.0 / 120, 1.0 / 60, 1.0 / 30, 1.0 / 15, 1.0 / 8, 1.0 / 5, 1.0 / 4, 1.0 / 3, 0.5}) {
    SCOPED_TRACE("frame " + std::to_string(frame) + " s");
    Start(frame);
    ExpectWonOnEveryColumn();
    engine.reset();
  }
}

TEST_F(FrameRateTest, ARunSteeredWrongLosesAtThatColumnAtEveryFrameRate) {
  UseChart(Chart());
  for (int wrongAt : {4, 6}) {  // a single filler with the shoes apart; a double with them together
    for (double frame : {1.0 / 240, 1.0 / 60, 1.0 / 15, 1.0 / 5, 1.0 / 3}) {
      SCOPED_TRACE("column " + std::to_string(wrongAt) + ", frame " + std::to_string(frame) + " s");
      Start(frame, wrongAt);
      ASSERT_TRUE(Until([this] { return GameManager::Instance() && Shown(Game().ContinuePanel); }));
      EXPECT_EQ(Game().Landings(), wrongAt);
      EXPECT_EQ(TargetIndex(), wrongAt);  // the missed column is the one steered wrong
      EXPECT_FALSE(Game().isStart);
      engine.reset();
    }
  }
}

// One long frame (100, 200 or 333 ms, at 60 frames a second otherwise) over each landing in turn,
// the column arriving a quarter, half or three quarters of the way into it.
TEST_F(FrameRateTest, ASingleLongFrameAtAnyLandingLosesNoLanding) {
  UseChart(Chart());
  constexpr double kFrame = 1.0 / 60;
  for (double hitch : {0.1, 0.2, 1.0 / 3}) {
    for (int column = 0; column < kChartColumns; ++column) {
      const double into = 0.25 * (1 + column % 3);
      SCOPED_TRACE("hitch " + std::to_string(hitch) + " s at column " + std::to_string(column));
      Start(kFrame);
      bool hitched = false;
      ASSERT_TRUE(Until([this] { return LevelReady() && Game().isStart; }));
      ASSERT_EQ(Columns(), kChartColumns);
      Until([this] { return driver->Finished(); }, 60,
            [&] {
              if (hitched || !Game().isStart || TargetIndex() != column || TargetIn() >= into * hitch) return;
              backend->AdvanceRealTime(hitch - kFrame);  // the next frame lasts `hitch`
              hitched = true;
            });
      EXPECT_TRUE(hitched);
      ExpectWonOnEveryColumn();
      engine.reset();
    }
  }
}

// The window's map follows the song as heard, and the song plays on while the frame loop stalls:
// after a second's stall the map stands a second and a third further on (the frame itself is cut
// to the cap). Here the song is moved on by hand, as the sound device would have played it.
class MusicStallTest : public FrameRateTest {
 protected:
  // Runs until the target is column `column`, a tenth of a second away, then stalls one frame.
  void StallBefore(int column) {
    ASSERT_TRUE(Until(
        [this, column] { return LevelReady() && Game().isStart && TargetIndex() == column && TargetIn() <= 0.1; }));
    hb::AudioSource& music = *Game().musicSource;
    music.Time(music.Time() + 1.0);
    backend->AdvanceRealTime(1.0);
    engine->Frame();
  }
};

TEST_F(MusicStallTest, EveryColumnTheStallCarriesPastIsLandedInOrder) {
  // Single fillers at 0.4 s and every 0.4 s from 1.4 s to 3.4 s (columns 2 to 7), then doubles.
  UseChart({1.0f, 4.0f, 5.0f, 5.4f, 5.8f, 6.2f});
  Start(1.0 / 60);
  StallBefore(2);  // the filler at 1.4 s; those at 1.8, 2.2 and 2.6 s pass in the same frame
  EXPECT_EQ(Game().Landings(), 6);
  EXPECT_EQ(TargetIndex(), 6);
  for (std::size_t i = 0; i < 6; ++i) {
    hb::GameObject* column = Game().listColumns[i].Get();
    ASSERT_NE(column, nullptr) << "column " << i;
    EXPECT_TRUE(column->GetChild(0)->GetComponent<ColumnEvent>()->isTrigger) << "column " << i;
  }
  EXPECT_TRUE(Game().isStart);
  ExpectWonOnEveryColumn();
}

TEST_F(MusicStallTest, AMissInsideTheStallEndsTheRunThereAndTheFinishBeyondItDoesNotWin) {
  // Single fillers at 0.4 s and every 0.4 s from 1.4 s to 4.6 s (columns 2 to 10), then the last
  // column, a double, and the finish half a second after it.
  UseChart({1.0f, 5.05f});
  Start(1.0 / 60);
  StallBefore(10);  // the filler at 4.6 s is landed, the double at 5.05 s missed, the finish passed
  EXPECT_EQ(Game().Landings(), 11);
  EXPECT_EQ(TargetIndex(), 11);
  EXPECT_FALSE(Game().isStart);
  EXPECT_TRUE(Shown(Game().ContinuePanel));
  ASSERT_TRUE(Until([this] { return driver->Finished(); }, 20));
  EXPECT_EQ(driver->GetResult().outcome, "lose");
  EXPECT_EQ(driver->GetResult().landings, 11);
}

}  // namespace
}  // namespace hb::test
