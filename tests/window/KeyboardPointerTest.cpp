// The arrow keys drive a virtual pointer drag, the way steering expects a mouse drag.
#include <gtest/gtest.h>

#include "platform/scene/InputState.h"
#include "platform/ui/KeyboardPointer.h"

namespace {

using hb::InputState;
using hb::KeyboardPointer;

constexpr hb::KeyboardPointerTuning kTuning{.speed = 0.75f, .height = 0.3f};

// One frame as the engine runs it: apply queued events, then let the virtual pointer react.
void Frame(InputState& input, KeyboardPointer& pointer, float delta = 0.1f) {
  input.BeginFrame();
  pointer.Step(input, delta, kTuning);
}

TEST(KeyboardPointer, HoldingAnArrowDragsFromTheMiddleAndReleasingEndsTheDrag) {
  InputState input;
  input.SetScreenSize({1000, 2000});
  KeyboardPointer pointer;
  input.InjectKeyDown("right");
  Frame(input, pointer);  // key seen: the drag starts
  Frame(input, pointer);  // press applied; moves 0.075 of the width
  EXPECT_TRUE(input.PointerDown());
  EXPECT_FLOAT_EQ(input.PointerPosition().x, 500);
  Frame(input, pointer);
  EXPECT_FLOAT_EQ(input.PointerPosition().x, 500 + kTuning.speed * 1000 * 0.1f);
  input.InjectKeyUp("right");
  input.InjectKeyDown("left");
  Frame(input, pointer);
  Frame(input, pointer);
  EXPECT_TRUE(input.PointerHeld());
  EXPECT_LT(input.PointerPosition().x, 500 + kTuning.speed * 1000 * 0.2f);
  input.InjectKeyUp("left");
  Frame(input, pointer);
  Frame(input, pointer);
  EXPECT_TRUE(input.PointerUp());
  EXPECT_FALSE(pointer.Pressed());
}

TEST(KeyboardPointer, StaysOnTheScreenAndLeavesAHeldMouseAlone) {
  InputState input;
  input.SetScreenSize({1000, 2000});
  KeyboardPointer pointer;
  input.InjectKeyDown("left");
  for (int i = 0; i < 30; ++i) Frame(input, pointer);
  EXPECT_FLOAT_EQ(input.PointerPosition().x, 0);
  input.InjectKeyUp("left");
  Frame(input, pointer);
  Frame(input, pointer);

  input.InjectPointerDown({300, 300});  // the mouse holds the pointer
  Frame(input, pointer);
  input.InjectKeyDown("right");
  Frame(input, pointer);
  Frame(input, pointer);
  EXPECT_FALSE(pointer.Pressed());
  EXPECT_EQ(input.PointerPosition(), (hb::Vec2{300, 300}));
}

}  // namespace
