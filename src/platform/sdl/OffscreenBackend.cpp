#include "platform/sdl/OffscreenBackend.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include <SDL.h>
#include <epoxy/gl.h>

#include "platform/io/Log.h"
#include "platform/scene/Engine.h"
#include "platform/sdl/FrameCapture.h"
#include "platform/sdl/GamepadInput.h"

namespace hb {
namespace {

// SDL's video on its "offscreen" driver, whatever SDL_VIDEODRIVER says, unless another backend
// of this process already runs SDL's video (its driver then serves a hidden window as well).
std::unique_ptr<SdlSubsystem> OpenVideo() {
  const bool running = SDL_WasInit(SDL_INIT_VIDEO) != 0;
  if (!running) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
  auto video = std::make_unique<SdlSubsystem>(SdlSubsystem::Kind::Sdl, SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  if (!running) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
  if (!video->Ok()) throw std::runtime_error("offscreen video: " + video->Error());
  return video;
}

}  // namespace

OffscreenBackend::OffscreenBackend(OffscreenSettings settings)
    : settings_(std::move(settings)), clock_(settings_.frameDelta), video_(OpenVideo()) {
  GlContext::PrepareWindow();
  window_.reset(SDL_CreateWindow("Hopbeat offscreen", 0, 0, std::max(settings_.width, 1), std::max(settings_.height, 1),
                                 SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN));
  if (!window_) throw std::runtime_error(std::string("offscreen window: ") + SDL_GetError());
  std::string why;
  gl_ = GlContext::Create(window_.get(), &why);
  if (!gl_) throw std::runtime_error("offscreen renderer: " + why);
  Log::Info("Renderer: " + gl_->Description());
  scene_ = std::make_unique<SceneRenderer>(settings_.screenSize);
  if (settings_.gamepads) {
    // The hidden window never has the focus, and SDL drops a pad's events while no window of the
    // program has it.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    // No event loop here reads a quit event, so SDL must leave Ctrl-C alone.
    gamepads_ = std::make_unique<GamepadInput>(false);
  }
}

// GL objects go while their context is current, the context before its window.
OffscreenBackend::~OffscreenBackend() {
  gl_->MakeCurrent();
  scene_.reset();
  gl_.reset();
  window_.reset();
}

void OffscreenBackend::PollEvents(Engine& engine) {
  InputState& input = engine.Input();
  input.SetScreenSize(settings_.screenSize);
  keyboardPointer_.Step(input, engine.Clock().UnscaledDeltaTime(), engine.Facility<KeyboardPointerTuning>());
  keyboardFocus_.Step(engine);
}

void OffscreenBackend::Render(Engine& engine) {
  if (!drawing_) return;
  gl_->MakeCurrent();
  scene_->Draw(engine,
               {static_cast<float>(std::max(settings_.width, 1)), static_cast<float>(std::max(settings_.height, 1))},
               keyboardFocus_.Highlighted() ? keyboardFocus_.Focused(engine) : nullptr);
  glFlush();  // the frame is drawn while the game goes on; reading it back waits for it
  ++framesDrawn_;
}

void OffscreenBackend::EndFrame(Engine& engine) {
  // As the window reads its events: after the frame, so they reach the very next one.
  if (gamepads_) gamepads_->Pump(engine.Input());
  if (settings_.screenshotEvery <= 0 || settings_.screenshotFolder.empty()) return;
  std::int64_t frame = engine.Clock().FrameCount();
  if (frame % settings_.screenshotEvery != 0) return;
  char name[32];
  std::snprintf(name, sizeof name, "frame-%06lld.png", static_cast<long long>(frame));
  std::string error;
  if (!WriteScreenshot((std::filesystem::path(settings_.screenshotFolder) / name).string(), &error))
    Log::Warning("Screenshot " + std::string(name) + " was not written: " + error);
}

Texture2D OffscreenBackend::LastFrame() const {
  if (framesDrawn_ == 0) return {};
  gl_->MakeCurrent();
  return scene_->ReadPixels();
}

void OffscreenBackend::Finish() const {
  gl_->MakeCurrent();
  glFinish();
}

bool OffscreenBackend::WriteScreenshot(const std::string& path, std::string* error) const {
  return FrameCapture::WritePng(LastFrame(), path, error);
}

}  // namespace hb
