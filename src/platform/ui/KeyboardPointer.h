// Steering without a mouse: while the left or right arrow key is held, a virtual primary pointer
// is pressed and slides sideways, exactly as a drag would. Each press starts at the middle of the
// screen so there is room both ways (steering reads how far a drag went, not where it is).
// It reads the keys of this frame's input and queues pointer events for the next, the same path
// as every other input, so injected keys steer in tests and autoplay too. How fast and where it
// drags is the game's to say: the backends read the engine's KeyboardPointerTuning facility, which
// the game's scenes fill in.
// It rests while the input's ArrowKeysDrag is off (a press under way is let go).
#pragma once

#include "platform/scene/InputState.h"

namespace hb {

struct KeyboardPointerTuning {
  float speed = 0;      // screen widths per second; 0: the arrow keys drag nothing
  float height = 0.5f;  // where the pointer presses, as a fraction of the screen from the bottom
};

class KeyboardPointer {
 public:
  void Step(InputState& input, float deltaSeconds, const KeyboardPointerTuning& tuning);
  bool Pressed() const { return pressed_; }

 private:
  bool pressed_ = false;
  float x_ = 0;
};

}  // namespace hb
