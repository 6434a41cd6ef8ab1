// A game pad made in software through SDL's virtual joystick, with the standard controller layout:
// SDL announces it like a pad plugged in, and the game reads it through the same game-controller
// path as a real one. Tests and the autoplay driver play with it; detached when it goes.
//
//   VirtualGamepad pad;                        // plugged in
//   pad.SetAxis(SDL_CONTROLLER_AXIS_LEFTX, 0.5f);
//   pad.SetButton(SDL_CONTROLLER_BUTTON_A, true);
#pragma once

#include <SDL.h>

#include <memory>

#include "platform/sdl/SdlSubsystem.h"

namespace hb {

class VirtualGamepad {
 public:
  VirtualGamepad();
  ~VirtualGamepad();
  VirtualGamepad(const VirtualGamepad&) = delete;
  VirtualGamepad& operator=(const VirtualGamepad&) = delete;

  bool Ok() const { return joystick_ != nullptr; }
  // Sticks -1..1, triggers 0..1 (as the game reads them back).
  void SetAxis(SDL_GameControllerAxis axis, float value);
  void SetButton(SDL_GameControllerButton button, bool down);

 private:
  std::unique_ptr<SdlSubsystem> subsystem_;
  int deviceIndex_ = -1;
  SDL_JoystickID instance_ = -1;
  SDL_Joystick* joystick_ = nullptr;
};

}  // namespace hb
