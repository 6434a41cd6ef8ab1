// Drag steering: the spread a drag amount gives, and a drag that continues from the current spread.
#include <cmath>
#include <functional>

#include <gtest/gtest.h>

#include "MainGameFixture.h"
#include "game/SettingControl.h"
#include "game/ShoeControler.h"
#include "platform/io/PlayerPrefs.h"
#include "platform/ui/Slider.h"

namespace hb::test {
namespace {

using Mode = hb::app::AutoplayDriver::Mode;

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

// A stored sensitivity outside the speed slider's range is taken as its nearest end, and one that is
// not a number as the default; steering and the speed panel agree. (NaN or a negative value used
// to make every drag miss.)
TEST_F(SteeringTest, AStoredSensitivityOutsideTheSlidersRangeIsClamped) {
  struct Case {
    const char* what;
    std::function<void()> store;
    float steering;  // what steering uses
    float panel;     // what the speed panel shows
  };
  const Case cases[] = {
      {"NaN", [] { hb::PlayerPrefs::SetFloat("CONTROL_SPEED", std::nanf("")); }, 0.25f, 0.35f},
      {"-5", [] { hb::PlayerPrefs::SetFloat("CONTROL_SPEED", -5); }, 0.1f, 0.1f},
      {"infinity", [] { hb::PlayerPrefs::SetFloat("CONTROL_SPEED", INFINITY); }, 0.6f, 0.6f},
      {"100", [] { hb::PlayerPrefs::SetFloat("CONTROL_SPEED", 100); }, 0.6f, 0.6f},
      {"a text", [] { hb::PlayerPrefs::SetString("CONTROL_SPEED", "fast"); }, 0.25f, 0.35f},
      {"0.3, in range", [] { hb::PlayerPrefs::SetFloat("CONTROL_SPEED", 0.3f); }, 0.3f, 0.3f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    UseChart({1.0f, 30.0f});
    Play(0, Mode::TapOnly);
    c.store();
    ASSERT_TRUE(RunUntil([this] { return GameManager::Instance() && Game().isStart; }, 10));
    steering = Game().Shoe->GetComponent<ShoeControler>();
    EXPECT_FLOAT_EQ(steering->sensitivity, c.steering);
    EXPECT_FLOAT_EQ(steering->TmpShoeDistance(), steering->withShoe / c.steering);
    auto* panel = Game().SettingPanel->GetComponent<SettingControl>();
    panel->Show();
    EXPECT_FLOAT_EQ(panel->sliderSpeed->Value(), c.panel);
  }
  // And a run steered with the damaged value stored still wins.
  TearDown();
  SetUp();
  UseChart({1.0f, 1.6f, 2.2f, 2.8f, 3.4f, 4.0f, 4.6f});
  Play(0, Mode::Play);
  hb::PlayerPrefs::SetFloat("CONTROL_SPEED", std::nanf(""));
  ASSERT_TRUE(RunToEnd(30));
  EXPECT_EQ(driver->GetResult().outcome, "win");
}

}  // namespace
}  // namespace hb::test
