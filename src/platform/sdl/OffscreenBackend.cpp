#include "platform/sdl/OffscreenBackend.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <stdexcept>

#include "platform/scene/Engine.h"
#include "platform/io/Log.h"
#include "platform/sdl/FrameCapture.h"

namespace hb {
namespace {

SurfaceHandle MakeSurface(const OffscreenSettings& settings) {
  SurfaceHandle surface(SDL_CreateRGBSurfaceWithFormat(0, std::max(settings.width, 1), std::max(settings.height, 1), 32,
                                                       SDL_PIXELFORMAT_RGBA32));
  if (!surface) throw std::runtime_error(std::string("offscreen surface: ") + SDL_GetError());
  return surface;
}

RendererHandle MakeRenderer(SDL_Surface* surface) {
  RendererHandle renderer(SDL_CreateSoftwareRenderer(surface));
  if (!renderer) throw std::runtime_error(std::string("offscreen renderer: ") + SDL_GetError());
  return renderer;
}

}  // namespace

OffscreenBackend::OffscreenBackend(OffscreenSettings settings)
    : settings_(std::move(settings)),
      clock_(settings_.frameDelta),
      surface_(MakeSurface(settings_)),
      renderer_(MakeRenderer(surface_.get())),
      scene_(renderer_.get(), settings_.screenSize) {
  // No event loop here reads a quit event, so SDL must leave Ctrl-C alone.
  if (settings_.gamepads) gamepads_ = std::make_unique<GamepadInput>(false);
}

void OffscreenBackend::PollEvents(Engine& engine) {
  InputState& input = engine.Input();
  input.SetScreenSize(settings_.screenSize);
  keyboardPointer_.Step(input, engine.Clock().UnscaledDeltaTime(), engine.Facility<KeyboardPointerTuning>());
  keyboardFocus_.Step(engine);
}

void OffscreenBackend::Render(Engine& engine) {
  if (!drawing_) return;
  scene_.Draw(engine, keyboardFocus_.Highlighted() ? keyboardFocus_.Focused(engine) : nullptr);
  SDL_RenderPresent(renderer_.get());  // the software renderer finishes its queued drawing here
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
  Texture2D frame;
  if (framesDrawn_ == 0) return frame;
  SDL_Surface* s = surface_.get();
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(s->w) * s->h * 4);
  SDL_LockSurface(s);
  for (int y = 0; y < s->h; ++y)
    std::memcpy(&pixels[static_cast<std::size_t>(y) * s->w * 4], static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch,
                static_cast<std::size_t>(s->w) * 4);
  SDL_UnlockSurface(s);
  frame.SetPixels(s->w, s->h, std::move(pixels));
  return frame;
}

bool OffscreenBackend::WriteScreenshot(const std::string& path, std::string* error) const {
  return FrameCapture::WritePng(LastFrame(), path, error);
}

}  // namespace hb
