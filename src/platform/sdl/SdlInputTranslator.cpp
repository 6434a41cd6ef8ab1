/*
 * Turns one SDL event at a time into calls on the input state. Mouse and touch positions first
 * become output pixels, each by its own scale, and then pass through the letterbox. A single owner
 * field decides which device may press, move or release the pointer, so presses and releases reach
 * the input state in pairs. SetMapping has to run before positions are translated, and again when
 * the window changes size.
 */
#include "platform/sdl/SdlInputTranslator.h"

#include <string>

#include <SDL.h>

#include "platform/io/Text.h"

namespace hb {

void SdlInputTranslator::SetMapping(const Letterbox& box, Vec2 pixelsPerPoint, Vec2 outputSize) {
  box_ = box;
  pixelsPerPoint_ = pixelsPerPoint;
  outputSize_ = outputSize;
}

Vec2 SdlInputTranslator::FromWindow(float x, float y) const {
  return box_.WindowToScreen({x * pixelsPerPoint_.x, y * pixelsPerPoint_.y});
}

// SDL gives finger positions as fractions of the window, so 0.5 across an output 1080 pixels wide
// becomes pixel 540.
Vec2 SdlInputTranslator::FromTouch(float x, float y) const {
  return box_.WindowToScreen({x * outputSize_.x, y * outputSize_.y});
}

std::optional<std::string> SdlInputTranslator::KeyName(SDL_Keycode key) {
  std::string name = SDL_GetKeyName(key);
  if (name.empty()) return std::nullopt;
  return AsciiLower(std::move(name));
}

bool SdlInputTranslator::Translate(const SDL_Event& event, InputState& input) {
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) return true;
      // A press while a finger holds the pointer is dropped, and its release later fails the owner
      // check, so neither half gets through.
      if (owner_ != Owner::None) return true;
      owner_ = Owner::Mouse;
      input.InjectPointerDown(FromWindow(event.button.x, event.button.y));
      return true;
    case SDL_MOUSEMOTION:
      if (event.motion.which == SDL_TOUCH_MOUSEID) return true;
      // The mouse moves the pointer when no finger holds it, pressed or not (hover).
      if (owner_ != Owner::Finger) input.InjectPointerMove(FromWindow(event.motion.x, event.motion.y));
      return true;
    case SDL_MOUSEBUTTONUP:
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) return true;
      if (owner_ != Owner::Mouse) return true;
      owner_ = Owner::None;
      input.InjectPointerUp(FromWindow(event.button.x, event.button.y));
      return true;
    case SDL_FINGERDOWN:
      if (owner_ != Owner::None) return true;
      owner_ = Owner::Finger;
      finger_ = event.tfinger.fingerId;
      input.InjectPointerDown(FromTouch(event.tfinger.x, event.tfinger.y));
      return true;
    case SDL_FINGERMOTION:
      if (owner_ == Owner::Finger && event.tfinger.fingerId == finger_)
        input.InjectPointerMove(FromTouch(event.tfinger.x, event.tfinger.y));
      return true;
    case SDL_FINGERUP:
      // A second finger lifting must not end the first one's press, hence the id check.
      if (owner_ != Owner::Finger || event.tfinger.fingerId != finger_) return true;
      owner_ = Owner::None;
      input.InjectPointerUp(FromTouch(event.tfinger.x, event.tfinger.y));
      return true;
    case SDL_MOUSEWHEEL: {
      // Positive away from the player, whichever way the system turns the wheel.
      const float notches = event.wheel.preciseY * (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f);
      // Purely sideways scrolling has no vertical part and queues nothing.
      if (notches != 0) input.InjectWheel(notches);
      return true;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      // Auto-repeat from a held key counts as handled but queues no further key-down.
      if (event.key.repeat != 0) return true;
      if (auto name = KeyName(event.key.keysym.sym)) {
        if (event.type == SDL_KEYDOWN)
          input.InjectKeyDown(*name);
        else
          input.InjectKeyUp(*name);
      }
      return true;
    default:
      return false;
  }
}

}  // namespace hb
