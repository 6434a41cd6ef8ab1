// A game pad made in software through SDL's virtual joystick, with the standard controller layout:
// SDL announces it like a pad plugged in, and the game reads it through the same game-controller
// path as a real one. Tests and the autoplay driver play with it; detached when it goes.
//
//   VirtualGamepad pad;                        // plugged in
//   pad.SetAxis("leftx", 0.5f);                // SDL's names of a controller's axes and buttons,
//   pad.SetButton("a", true);                  // as the input state reports them
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/sdl/SdlSubsystem.h"

// As SDL declares it, so users need no SDL headers.
typedef struct _SDL_Joystick SDL_Joystick;  // NOLINT(bugprone-reserved-identifier)

namespace hb {

class VirtualGamepad {
 public:
  VirtualGamepad();
  ~VirtualGamepad();
  VirtualGamepad(const VirtualGamepad&) = delete;
  VirtualGamepad& operator=(const VirtualGamepad&) = delete;

  bool Ok() const { return joystick_ != nullptr; }
  // Sticks -1..1, triggers 0..1 (as the game reads them back).
  // An unknown name is ignored.
  void SetAxis(const std::string& axis, float value);
  void SetButton(const std::string& button, bool down);

 private:
  std::unique_ptr<SdlSubsystem> subsystem_;
  int deviceIndex_ = -1;
  std::int32_t instance_ = -1;  // SDL_JoystickID
  SDL_Joystick* joystick_ = nullptr;
};

}  // namespace hb
