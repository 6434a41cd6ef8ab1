// SDL events to the engine's input: the mouse's left button and the first finger both act as the
// primary pointer (whichever went down first owns it until it is released), keys by their
// lower-case SDL names ("left", "space", "return", "escape", "f11", ...), the wheel in notches. Positions are mapped
// through the letterbox into screen units, so the game sees the same screen at any window size.
#pragma once

#include <cstdint>
#include <optional>

#include <SDL.h>

#include "platform/scene/InputState.h"
#include "platform/sdl/Letterbox.h"

namespace hb {

class SdlInputTranslator {
 public:
  // `pixelsPerPoint` converts SDL's window coordinates to output pixels (above 1 on high-DPI
  // screens); `outputSize` is the renderer's output in pixels, for touch positions.
  void SetMapping(const Letterbox& box, Vec2 pixelsPerPoint, Vec2 outputSize);
  // Queues what the event means for the input state; false when it is not an input event.
  bool Translate(const SDL_Event& event, InputState& input);

  // The game's name of a key ("left", "return", "`"): the one table of key names, for the input
  // state and the console alike; nothing for keys without a name.
  static std::optional<std::string> KeyName(SDL_Keycode key);

 private:
  enum class Owner { None, Mouse, Finger };
  Vec2 FromWindow(float x, float y) const;
  Vec2 FromTouch(float x, float y) const;

  Letterbox box_;
  Vec2 pixelsPerPoint_{1, 1};
  Vec2 outputSize_{1, 1};
  Owner owner_ = Owner::None;
  SDL_FingerID finger_ = 0;
};

}  // namespace hb
