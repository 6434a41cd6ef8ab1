// Game pads through SDL's game-controller API, hot-plugged: a pad connected at start-up or plugged
// in later is opened when SDL announces it, one pulled out is closed and whatever it held is let
// go. Buttons and axes become the input state's pad events under SDL's standard names ("a", "b",
// "start", "dpup", "leftx", "righttrigger", ...), sticks scaled to -1..1 and triggers to 0..1.
//
// The window backend hands it every SDL event it reads (Translate). A backend without a window
// has no event loop, so Pump reads the pads' events itself and leaves every other event queued.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>

#include <SDL.h>

#include "platform/scene/InputState.h"
#include "platform/sdl/SdlSubsystem.h"

namespace hb {

class GamepadInput {
 public:
  // `signalHandlers` false keeps SDL from taking Ctrl-C for a quit event when SDL's event queue
  // starts here: a backend without an event loop would never read that event.
  explicit GamepadInput(bool signalHandlers = true);
  ~GamepadInput();
  GamepadInput(const GamepadInput&) = delete;
  GamepadInput& operator=(const GamepadInput&) = delete;

  bool Ok() const { return subsystem_ && subsystem_->Ok(); }
  // Queues what a pad event means; false when it is no pad event.
  bool Translate(const SDL_Event& event, InputState& input);
  // Reads the pads' pending events (and only those) into `input`.
  void Pump(InputState& input);
  int Connected() const { return static_cast<int>(pads_.size()); }

  static float AxisValue(SDL_GameControllerAxis axis, Sint16 raw);  // -1..1, triggers 0..1

 private:
  struct Pad {
    SDL_GameController* controller = nullptr;
    std::set<std::string> held;   // buttons down
    std::set<std::string> moved;  // axes away from rest
  };
  SDL_JoystickID Open(int deviceIndex);  // the new pad's instance, or -1
  void ReadState(SDL_JoystickID id, InputState& input);
  void Close(SDL_JoystickID id, InputState& input);

  std::unique_ptr<SdlSubsystem> subsystem_;
  std::map<SDL_JoystickID, Pad> pads_;
};

}  // namespace hb
