// Game pads through SDL's game-controller path, with SDL's virtual joystick as the pad: it is
// found when plugged in while running, its buttons and axes reach the input state by their
// standard names, and pulling it out mid-press lets go of everything it held.
#include <memory>

#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/scene/InputState.h"
#include "platform/sdl/GamepadInput.h"
#include "platform/sdl/VirtualGamepad.h"

namespace {

class GamepadInputTest : public ::testing::Test {
 protected:
  hb::GamepadInput pads{false};
  hb::InputState input;

  // One frame: the pads' events read, then applied as the engine's input step does.
  void Frame() {
    pads.Pump(input);
    input.BeginFrame();
  }
};

TEST_F(GamepadInputTest, APadPluggedInWhileRunningIsReadAndPullingItOutLetsGo) {
  ASSERT_TRUE(pads.Ok());
  Frame();
  EXPECT_EQ(pads.Connected(), 0);

  auto pad = std::make_unique<hb::VirtualGamepad>();
  ASSERT_TRUE(pad->Ok());
  Frame();
  EXPECT_EQ(pads.Connected(), 1);
  EXPECT_EQ(input.PadAxis("righttrigger"), 0);  // a virtual trigger starts at rest

  pad->SetButton("a", true);
  pad->SetAxis("leftx", 0.5f);
  pad->SetAxis("lefty", -1);
  pad->SetAxis("righttrigger", 1);
  Frame();
  EXPECT_TRUE(input.PadDown("a"));
  EXPECT_TRUE(input.PadHeld("a"));
  EXPECT_FALSE(input.PadHeld("b"));
  EXPECT_NEAR(input.PadAxis("leftx"), 0.5f, 1e-3f);
  EXPECT_NEAR(input.PadAxis("lefty"), -1, 1e-3f);
  EXPECT_NEAR(input.PadAxis("righttrigger"), 1, 1e-3f);
  EXPECT_EQ(input.PadAxis("lefttrigger"), 0);

  Frame();  // held, not pressed again
  EXPECT_FALSE(input.PadDown("a"));
  EXPECT_TRUE(input.PadHeld("a"));

  pad.reset();  // pulled out with A held and the stick pushed
  Frame();
  EXPECT_EQ(pads.Connected(), 0);
  EXPECT_FALSE(input.PadHeld("a"));
  EXPECT_EQ(input.PadAxis("leftx"), 0);
  EXPECT_EQ(input.PadAxis("righttrigger"), 0);

  // Plugged in again: found again.
  pad = std::make_unique<hb::VirtualGamepad>();
  pad->SetButton("start", true);
  Frame();
  EXPECT_EQ(pads.Connected(), 1);
  EXPECT_TRUE(input.PadDown("start"));
}

TEST(GamepadAxes, SticksSpanMinusOneToOneAndTriggersZeroToOne) {
  EXPECT_FLOAT_EQ(hb::GamepadInput::AxisValue(SDL_CONTROLLER_AXIS_LEFTX, 32767), 1);
  EXPECT_FLOAT_EQ(hb::GamepadInput::AxisValue(SDL_CONTROLLER_AXIS_LEFTX, -32768), -1);
  EXPECT_FLOAT_EQ(hb::GamepadInput::AxisValue(SDL_CONTROLLER_AXIS_LEFTX, 0), 0);
  EXPECT_FLOAT_EQ(hb::GamepadInput::AxisValue(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767), 1);
  EXPECT_FLOAT_EQ(hb::GamepadInput::AxisValue(SDL_CONTROLLER_AXIS_TRIGGERLEFT, -5), 0);
}

}  // namespace
