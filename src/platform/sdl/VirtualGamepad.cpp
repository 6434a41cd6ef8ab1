/*
 * Registers a virtual SDL game controller and lets code move its sticks, triggers and buttons by
 * SDL's own names. The constructor starts the subsystem, attaches the device and opens it, in that
 * order, logging a warning and stopping at the first failure. SetAxis and SetButton do nothing
 * without an open joystick, so callers need not check.
 */
#include "platform/sdl/VirtualGamepad.h"

#include <algorithm>
#include <cmath>

#include <SDL.h>

#include "platform/io/Log.h"

namespace hb {

VirtualGamepad::VirtualGamepad()
    : subsystem_(std::make_unique<SdlSubsystem>(SdlSubsystem::Kind::Sdl, SDL_INIT_GAMECONTROLLER)) {
  if (!subsystem_->Ok()) {
    Log::Warning("No virtual game pad: " + subsystem_->Error());
    return;
  }
  // With the full axis and button counts, SDL's controller enum values serve directly as raw
  // indices in the setters. The last argument asks for no hats.
  deviceIndex_ = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                           SDL_CONTROLLER_BUTTON_MAX, 0);
  if (deviceIndex_ < 0) {
    Log::Warning(std::string("No virtual game pad: ") + SDL_GetError());
    return;
  }
  instance_ = SDL_JoystickGetDeviceInstanceID(deviceIndex_);
  joystick_ = SDL_JoystickOpen(deviceIndex_);
  // deviceIndex_ remains set here, so the destructor still detaches the device.
  if (joystick_ == nullptr) {
    Log::Warning(std::string("The virtual game pad could not be opened: ") + SDL_GetError());
    return;
  }
  // A virtual trigger's raw 0 reads as half pressed: start both at rest.
  SetAxis("lefttrigger", 0);
  SetAxis("righttrigger", 0);
}

// Closes the joystick before detaching its device. The subsystem is a member and so is destroyed
// after this body, which keeps SDL's joystick calls usable here.
VirtualGamepad::~VirtualGamepad() {
  if (joystick_ != nullptr) SDL_JoystickClose(joystick_);
  if (deviceIndex_ < 0) return;
  // Its index moves when other joysticks come or go: find it again by its instance.
  for (int i = 0; i < SDL_NumJoysticks(); ++i)
    if (SDL_JoystickGetDeviceInstanceID(i) == instance_) {
      SDL_JoystickDetachVirtual(i);
      return;
    }
}

void VirtualGamepad::SetAxis(const std::string& name, float value) {
  const SDL_GameControllerAxis axis = SDL_GameControllerGetAxisFromString(name.c_str());
  // Names SDL does not know are ignored without a warning.
  if (joystick_ == nullptr || axis == SDL_CONTROLLER_AXIS_INVALID) return;
  const bool trigger = axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
  // The controller layer maps a virtual trigger's full raw range onto 0..1.
  const float raw =
      trigger ? std::clamp(value, 0.0f, 1.0f) * 65535.0f - 32768.0f : std::clamp(value, -1.0f, 1.0f) * 32767.0f;
  // Trigger 0 becomes -32768 and 1 becomes 32767. A stick's -1 becomes -32767, so both directions
  // reach equally far and 0 stays the centre.
  SDL_JoystickSetVirtualAxis(joystick_, axis, static_cast<Sint16>(std::lround(raw)));
}

void VirtualGamepad::SetButton(const std::string& name, bool down) {
  const SDL_GameControllerButton button = SDL_GameControllerGetButtonFromString(name.c_str());
  if (joystick_ != nullptr && button != SDL_CONTROLLER_BUTTON_INVALID)
    SDL_JoystickSetVirtualButton(joystick_, button, down ? 1 : 0);
}

}  // namespace hb
