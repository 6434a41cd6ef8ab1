// Steering without a mouse: while the left or right arrow key is held, a virtual primary pointer
// is pressed and slides sideways, exactly as a drag would. Each press starts at the middle of the
// screen so there is room both ways (steering reads how far a drag went, not where it is).
// It reads the keys of this frame's input and queues pointer events for the next, the same path
// as every other input, so injected keys steer in tests and autoplay too. It rests while the
// input's ArrowKeysDrag is off (a press under way is let go).
#pragma once

#include "platform/InputState.h"

namespace hb {

class KeyboardPointer {
 public:
  // Screen widths per second; a quarter width spreads the shoes fully at the default
  // sensitivity, so a full spread takes a third of a second — quicker than one hop.
  static constexpr float kSpeed = 0.75f;
  // Height of the virtual pointer, as a fraction of the screen from the bottom: over the track in
  // front of the shoes, clear of a banner strip at the bottom edge and of the top bar's buttons.
  static constexpr float kHeight = 0.3f;

  void Step(InputState& input, float deltaSeconds);
  bool Pressed() const { return pressed_; }

 private:
  bool pressed_ = false;
  float x_ = 0;
};

}  // namespace hb
