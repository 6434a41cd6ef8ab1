// Which backend a run of `hopbeat` uses: --headless asks for none, --offscreen for the renderer
// without a display, and otherwise the window opens when there is a display. Without one the game
// still runs: headless, or offscreen when screenshots were asked for, with a note for the user.
#pragma once

#include <memory>
#include <string>

#include "app/CommandLine.h"
#include "platform/scene/Backend.h"
#include "platform/sdl/SdlWindowBackend.h"

namespace hb {
class Engine;
class OffscreenBackend;
}  // namespace hb

namespace hb::app {

struct BackendChoice {
  std::unique_ptr<hb::Backend> backend;
  std::string note;                           // for stderr when the choice is not what was asked
  hb::OffscreenBackend* offscreen = nullptr;  // the chosen backend seen as its kind (still owned above)
  hb::SdlWindowBackend* window = nullptr;
  std::string error;  // non-empty: the options cannot be served
};

// The player's part of the window's settings: the fullscreen choice stored in the data folder,
// which every later switch (F11, the settings panel) keeps up to date in the running engine.
hb::WindowSettings PlayerWindowSettings(const std::string& dataDir);

// `window` is what the window opens with; the screenshot options come from `options`.
BackendChoice ChooseBackend(const Options& options, hb::WindowSettings window = {});

// Writes the last frame of a finished run as a PNG; false with the reason when it cannot.
bool WriteLastFrame(hb::Engine& engine, const BackendChoice& choice, const std::string& path, std::string* error);

}  // namespace hb::app
