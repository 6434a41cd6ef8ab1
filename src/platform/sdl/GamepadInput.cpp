/*
 * Turns SDL game-controller events into button and axis injections on an InputState, using SDL's
 * own string names for them. Open registers a pad, ReadState injects what is already pressed,
 * Translate applies later changes, and Close releases what remains. Each pad's held and moved sets
 * record the inputs last injected as pressed or non-zero, which lets Close undo them. Pump feeds
 * Translate from SDL's queue.
 */
#include "platform/sdl/GamepadInput.h"

#include <algorithm>

#include <SDL.h>

#include "platform/io/Log.h"

namespace hb {

GamepadInput::GamepadInput(bool signalHandlers) {
  // SDL reads this hint when its event subsystem starts, so it must be set before the subsystem
  // below is created; with events already running it would come too late.
  if (!signalHandlers && SDL_WasInit(SDL_INIT_EVENTS) == 0) SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  subsystem_ = std::make_unique<SdlSubsystem>(SdlSubsystem::Kind::Sdl, SDL_INIT_GAMECONTROLLER);
  if (!subsystem_->Ok()) Log::Warning("Game pads are not available: " + subsystem_->Error());
}

GamepadInput::~GamepadInput() {
  // Members are destroyed after this body, so the pads are closed while subsystem_ still exists.
  for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad.controller);
  pads_.clear();
}

float GamepadInput::AxisValue(SDL_GameControllerAxis axis, Sint16 raw) {
  // Sint16 reaches -32768, which gives about -1.00003 and is clamped to -1; 16384 gives about 0.5.
  const float value = std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f);
  const bool trigger = axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
  return trigger ? std::max(value, 0.0f) : value;
}

SDL_JoystickID GamepadInput::Open(int deviceIndex) {
  SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
  if (controller == nullptr) {
    Log::Warning(std::string("A game pad could not be opened: ") + SDL_GetError());
    return -1;
  }
  // The device index serves only for opening; later events carry the instance id, so pads_ is
  // keyed by that.
  const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
  if (pads_.contains(id)) {  // announced twice (connected at start-up): SDL counts the opens
    SDL_GameControllerClose(controller);
    return -1;
  }
  const char* name = SDL_GameControllerName(controller);
  Log::Info(std::string("Game pad connected: ") + (name != nullptr ? name : "unnamed"));
  pads_[id].controller = controller;
  return id;
}

// A pad plugged in with a button held or a stick pushed reports no change for them: its state
// at opening is read once.
void GamepadInput::ReadState(SDL_JoystickID id, InputState& input) {
  Pad& pad = pads_.at(id);
  for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b) {
    const auto button = static_cast<SDL_GameControllerButton>(b);
    const char* name = SDL_GameControllerGetStringForButton(button);
    if (name == nullptr || SDL_GameControllerGetButton(pad.controller, button) == 0) continue;
    pad.held.insert(name);
    input.InjectPadButton(name, true);
  }
  for (int a = 0; a < SDL_CONTROLLER_AXIS_MAX; ++a) {
    const auto axis = static_cast<SDL_GameControllerAxis>(a);
    const char* name = SDL_GameControllerGetStringForAxis(axis);
    const float value = AxisValue(axis, SDL_GameControllerGetAxis(pad.controller, axis));
    if (name == nullptr || value == 0) continue;
    pad.moved.insert(name);
    input.InjectPadAxis(name, value);
  }
}

void GamepadInput::Close(SDL_JoystickID id, InputState& input) {
  auto found = pads_.find(id);
  if (found == pads_.end()) return;
  // A pad pulled out mid-press must not leave a button held or the shoes spread.
  for (const std::string& button : found->second.held) input.InjectPadButton(button, false);
  for (const std::string& axis : found->second.moved) input.InjectPadAxis(axis, 0);
  SDL_GameControllerClose(found->second.controller);
  pads_.erase(found);
  Log::Info("Game pad disconnected");
}

// Returns whether the event belongs to game pads, not whether it changed anything: events of
// unknown pads or unnamed buttons also give true.
bool GamepadInput::Translate(const SDL_Event& event, InputState& input) {
  switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED:
      // Here `which` is a device index; in the removal event below it is an instance id.
      if (const SDL_JoystickID id = Open(event.cdevice.which); id >= 0) ReadState(id, input);
      return true;
    case SDL_CONTROLLERDEVICEREMOVED:
      Close(event.cdevice.which, input);
      return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      auto pad = pads_.find(event.cbutton.which);
      const char* name =
          SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(event.cbutton.button));
      if (pad == pads_.end() || name == nullptr) return true;
      const bool down = event.type == SDL_CONTROLLERBUTTONDOWN;
      if (down)
        pad->second.held.insert(name);
      else
        pad->second.held.erase(name);
      input.InjectPadButton(name, down);
      return true;
    }
    case SDL_CONTROLLERAXISMOTION: {
      auto pad = pads_.find(event.caxis.which);
      const auto axis = static_cast<SDL_GameControllerAxis>(event.caxis.axis);
      const char* name = SDL_GameControllerGetStringForAxis(axis);
      if (pad == pads_.end() || name == nullptr) return true;
      const float value = AxisValue(axis, event.caxis.value);
      // Only an exact zero counts as at rest: no dead zone is applied here.
      if (value != 0)
        pad->second.moved.insert(name);
      else
        pad->second.moved.erase(name);
      input.InjectPadAxis(name, value);
      return true;
    }
    default:
      // The joystick events under the controller events carry nothing more.
      return event.type >= SDL_JOYAXISMOTION && event.type < SDL_FINGERDOWN;
  }
}

void GamepadInput::Pump(InputState& input) {
  if (!Ok()) return;
  // Peeping gathers no new input by itself, hence the pump first. The range below takes only
  // joystick and controller events, so window and keyboard events stay queued.
  SDL_PumpEvents();
  SDL_Event event;
  while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_JOYAXISMOTION, SDL_FINGERDOWN - 1) > 0) Translate(event, input);
}

}  // namespace hb
