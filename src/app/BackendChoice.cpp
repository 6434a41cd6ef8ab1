/*
 * Turns the options into one owned backend plus a typed pointer to it that owns nothing, or into
 * an error text. ChooseBackend refuses clashing options first, then serves headless and offscreen,
 * and only then tries the window, with a fallback when that fails to open. WriteLastFrame later
 * reads the typed pointer to decide how the picture is taken, so the backend must still be alive
 * in the choice at that point.
 */
#include "app/BackendChoice.h"

#include <exception>
#include <filesystem>

#include "platform/scene/Engine.h"
#include "platform/scene/HeadlessBackend.h"
#include "platform/sdl/FrameCapture.h"
#include "platform/sdl/OffscreenBackend.h"
#include "platform/sdl/SdlWindowBackend.h"
#include "settings/PlayerSettings.h"

namespace hb::app {
namespace {

BackendChoice Offscreen(const Options& options) {
  BackendChoice choice;
  try {
    auto backend = std::make_unique<hb::OffscreenBackend>(hb::OffscreenSettings{
        .screenshotEvery = options.screenshotEvery, .screenshotFolder = options.screenshotFolder, .gamepads = true});
    // Taken before the move below, which leaves `backend` null.
    choice.offscreen = backend.get();
    choice.backend = std::move(backend);
  } catch (const std::exception& e) {
    // The exception ends here: the caller gets a choice with a null backend and has to look at
    // `error` first.
    choice.error = std::string("no offscreen renderer (") + e.what() + ")";
  }
  return choice;
}

}  // namespace

hb::WindowSettings PlayerWindowSettings(const std::string& dataDir) {
  // The engine is looked up at each switch, not captured here, so a switch made while none is
  // running is simply not stored.
  return {.fullscreen = PlayerSettings::StoredFullscreen(dataDir), .onFullscreenChanged = [](bool on) {
            if (hb::Engine* engine = hb::Engine::CurrentOrNull()) PlayerSettings::SetFullscreen(engine->Prefs(), on);
          }};
}

BackendChoice ChooseBackend(const Options& options, hb::WindowSettings windowSettings) {
  bool screenshots = !options.screenshotFile.empty() || options.screenshotEvery > 0;
  if (options.headless && options.offscreen) return {.error = "--headless and --offscreen exclude each other"};
  if (options.headless && screenshots)
    return {.error = "screenshots need a renderer: use --offscreen (or the window) instead of --headless"};
  // The step is in seconds: 60 frames a second give about 0.0167. ParseCommandLine keeps fps at 1
  // or more, so the division holds.
  if (options.headless) return {.backend = std::make_unique<hb::HeadlessBackend>(1.0 / options.fps)};
  if (options.screenshotEvery > 0) {
    // An existing folder sets no error code, so repeated runs can share one.
    std::error_code ec;
    std::filesystem::create_directories(options.screenshotFolder, ec);
    if (ec)
      return {.error = "cannot create the screenshot folder " + options.screenshotFolder + " (" + ec.message() + ")"};
  }
  if (options.offscreen) return Offscreen(options);

  std::string why;
  windowSettings.screenshotEvery = options.screenshotEvery;
  windowSettings.screenshotFolder = options.screenshotFolder;
  auto window = hb::SdlWindowBackend::Open(windowSettings, &why);
  if (window) {
    BackendChoice choice;
    choice.window = window.get();
    choice.backend = std::move(window);
    return choice;
  }
  BackendChoice fallback =
      screenshots ? Offscreen(options) : BackendChoice{.backend = std::make_unique<hb::HeadlessBackend>()};
  // Set even when the offscreen fallback failed, so `note` and `error` can both be filled.
  fallback.note = "no window (" + why + "); running " + (screenshots ? "offscreen" : "headless");
  return fallback;
}

bool WriteLastFrame(hb::Engine& engine, const BackendChoice& choice, const std::string& path, std::string* error) {
  if (choice.offscreen != nullptr) return choice.offscreen->WriteScreenshot(path, error);
  if (choice.window != nullptr) return hb::FrameCapture::WritePng(choice.window->CaptureFrame(engine), path, error);
  if (error != nullptr) *error = "this run has no renderer";
  return false;
}

}  // namespace hb::app
