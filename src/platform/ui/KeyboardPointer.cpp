/*
 * Turns held arrow keys into an injected pointer press, moves and a release, at most one event a
 * step.
 */
#include "platform/ui/KeyboardPointer.h"

#include <algorithm>

namespace hb {

void KeyboardPointer::Step(InputState& input, float deltaSeconds, const KeyboardPointerTuning& tuning) {
  int direction = (input.KeyHeld("right") ? 1 : 0) - (input.KeyHeld("left") ? 1 : 0);
  bool steering = input.ArrowKeysDrag() && (input.KeyHeld("left") || input.KeyHeld("right"));
  Vec2 screen = input.ScreenSize();
  float y = screen.y * tuning.height;
  if (steering && !pressed_) {
    if (input.PointerHeld()) return;  // the mouse or a finger has the pointer
    pressed_ = true;
    x_ = screen.x / 2;
    input.InjectPointerDown({x_, y});
    return;
  }
  if (!pressed_) return;
  if (!steering) {
    pressed_ = false;
    input.InjectPointerUp({x_, y});
    return;
  }
  // At speed 0.5 on a 1000-pixel-wide screen, a 0.02 s step moves x_ by 10 pixels; both arrows
  // together hold it still.
  x_ = std::clamp(x_ + direction * tuning.speed * screen.x * deltaSeconds, 0.0f, screen.x);
  input.InjectPointerMove({x_, y});
}

}  // namespace hb
