// Drag steering: the spread a drag amount gives, and a drag that continues from the current spread.
#include <gtest/gtest.h>

#include "MainGameFixture.h"
#include "game/ShoeControler.h"
#include "platform/io/PlayerPrefs.h"

namespace game_test {
namespace {

using Mode = App::AutoplayDriver::Mode;

// Steering needs a running level; the driver taps start and never steers, the test drags.
class SteeringTest : public MainGameTest {
 protected:
  ShoeControler* steering = nullptr;
  float Left() { return steering->Shoe1->GetTransform().LocalPosition().x; }
  float Right() { return steering->Shoe2->GetTransform().LocalPosition().x; }
  void StartRun() {
    UseChart({1.0f, 30.0f});
    Play(0, Mode::TapOnly);
    ASSERT_TRUE(RunUntil([this] { return GameManager::Instance() && Game().isStart; }, 10));
    steering = Game().Shoe->GetComponent<ShoeControler>();
    ASSERT_NE(steering, nullptr);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine->Frame();
  }
};

TEST_F(SteeringTest, DragAmountGivesTheSpreadLinearlyUpToWithShoe) {
  ASSERT_NO_FATAL_FAILURE(StartRun());
  ASSERT_FLOAT_EQ(steering->sensitivity, ShoeControler::kDefaultSensitivity);  // nothing stored
  const float w = steering->withShoe, s = steering->sensitivity;
  struct Case {
    float amount;
    float spread;
  };
  const Case cases[] = {{s, w}, {2 * s, w}, {s / 2, w / 2}, {s / 4, w / 4}, {0, 0}, {-s, 0}};
  for (const Case& c : cases) {
    steering->SetDistanceShoe(c.amount);
    EXPECT_FLOAT_EQ(Right(), c.spread) << "amount " << c.amount;
    EXPECT_FLOAT_EQ(Left(), -c.spread) << "amount " << c.amount;
  }
}

TEST_F(SteeringTest, ADragStartsFromTheCurrentSpreadAndClosingFullyForgetsIt) {
  ASSERT_NO_FATAL_FAILURE(StartRun());
  const hb::Vec2 screen = engine->Input().ScreenSize();
  const float y = screen.y * 0.3f;
  steering->SetDistanceShoe(steering->sensitivity / 2);  // right carrier at withShoe / 2
  engine->Input().InjectPointerDown({500, y});
  Frames(1);
  EXPECT_TRUE(steering->IsPress());
  EXPECT_FLOAT_EQ(steering->TmpDistance(), steering->sensitivity / 2);

  // A tenth of the screen to the right spreads by a tenth of the screen's worth on top.
  engine->Input().InjectPointerMove({500 + screen.x * 0.1f, y});
  Frames(2);
  EXPECT_NEAR(Right(), steering->TmpShoeDistance() * (steering->sensitivity / 2 + 0.1f), 1e-4f);

  // Further left than the starting spread closes them and clears the remembered spread.
  engine->Input().InjectPointerMove({500 - screen.x * 0.2f, y});
  Frames(2);
  EXPECT_FLOAT_EQ(Right(), 0);
  EXPECT_FLOAT_EQ(steering->TmpDistance(), 0);

  engine->Input().InjectPointerUp({500 - screen.x * 0.2f, y});
  Frames(1);
  EXPECT_FALSE(steering->IsPress());
}

TEST_F(SteeringTest, TheStoredSensitivityIsReadWhenTheSceneStarts) {
  Play(0, Mode::TapOnly);
  hb::PlayerPrefs::SetFloat("CONTROL_SPEED", 0.5f);
  ASSERT_TRUE(RunUntil([this] { return GameManager::Instance() && Game().isStart; }, 10));
  steering = Game().Shoe->GetComponent<ShoeControler>();
  EXPECT_FLOAT_EQ(steering->sensitivity, 0.5f);
  EXPECT_FLOAT_EQ(steering->TmpShoeDistance(), steering->withShoe / 0.5f);
}

}  // namespace
}  // namespace game_test
