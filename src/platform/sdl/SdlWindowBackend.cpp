#include "platform/sdl/SdlWindowBackend.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include <SDL.h>

#include "platform/io/Log.h"
#include "platform/scene/Engine.h"
#include "platform/sdl/FrameCapture.h"
#include "platform/sdl/GamepadInput.h"
#include "platform/sdl/ImGuiSdlBridge.h"
#include "platform/sdl/SdlInputTranslator.h"
#include "platform/ui/ImGuiLayer.h"

namespace hb {
namespace {

bool EnvSet(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && value[0] != '\0';
}

// Without vsync (or when it is not honoured) frames are paced to this rate unless the game sets
// a target frame rate of its own.
constexpr int kDefaultFrameRate = 60;

}  // namespace

bool SdlWindowBackend::DisplayAvailable() {
  return EnvSet("DISPLAY") || EnvSet("WAYLAND_DISPLAY") || EnvSet("SDL_VIDEODRIVER");
}

std::unique_ptr<SdlWindowBackend> SdlWindowBackend::Open(const WindowSettings& settings, std::string* error) {
  auto fail = [&](std::string why) -> std::unique_ptr<SdlWindowBackend> {
    if (error != nullptr) *error = std::move(why);
    return nullptr;
  };
  if (!DisplayAvailable()) return fail("neither DISPLAY nor WAYLAND_DISPLAY is set");
  // Touch arrives as finger events, which the translator reads itself; mouse events made up from
  // touches would press the pointer twice.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  auto video = std::make_unique<SdlSubsystem>(SdlSubsystem::Kind::Sdl, SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  if (!video->Ok()) return fail("SDL video could not start: " + video->Error());

  // A portrait window taller than the screen would open partly off it: shrink it to fit, same shape.
  int width = settings.width, height = settings.height;
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0 && height > usable.h * 9 / 10) {
    width = width * (usable.h * 9 / 10) / height;
    height = usable.h * 9 / 10;
  }
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_OPENGL;
  if (settings.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  GlContext::PrepareWindow();
  WindowHandle window(
      SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags));
  if (!window) return fail(std::string("the window could not be opened: ") + SDL_GetError());
  std::string why;
  std::unique_ptr<GlContext> gl = GlContext::Create(window.get(), &why);
  if (!gl) return fail(why);
  Log::Info("Renderer: " + gl->Description());
  // Swaps wait for the display's refresh when the driver can; with no display to wait for (the
  // offscreen driver) or a refusal, frames are paced here.
  const bool displayed = std::string(SDL_GetCurrentVideoDriver()) != "offscreen";
  bool vsync = settings.vsync && displayed && SDL_GL_SetSwapInterval(1) == 0 && SDL_GL_GetSwapInterval() == 1;
  if (!vsync) SDL_GL_SetSwapInterval(0);
  return std::unique_ptr<SdlWindowBackend>(
      new SdlWindowBackend(settings, std::move(video), std::move(window), std::move(gl), vsync));
}

SdlWindowBackend::SdlWindowBackend(const WindowSettings& settings, std::unique_ptr<SdlSubsystem> video,
                                   WindowHandle window, std::unique_ptr<GlContext> gl, bool vsync)
    : settings_(settings),
      video_(std::move(video)),
      window_(std::move(window)),
      gl_(std::move(gl)),
      scene_(std::make_unique<SceneRenderer>(settings_.screenSize)),
      translator_(std::make_unique<SdlInputTranslator>()),
      gamepads_(std::make_unique<GamepadInput>()),
      vsync_(vsync),
      frequency_(static_cast<double>(SDL_GetPerformanceFrequency())) {
  start_ = lastFrame_ = nextDeadline_ = SDL_GetPerformanceCounter();
  UpdateMapping();
}

// The renderer's GL objects go while their context is current, the context before the window,
// and the window before SDL's video shuts down.
SdlWindowBackend::~SdlWindowBackend() {
  gl_->MakeCurrent();
  scene_.reset();
  gl_.reset();
  window_.reset();
}

Vec2 SdlWindowBackend::OutputSize() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_.get(), &w, &h);
  return {static_cast<float>(std::max(w, 1)), static_cast<float>(std::max(h, 1))};
}

double SdlWindowBackend::NextFrameDelta() {
  std::uint64_t now = SDL_GetPerformanceCounter();
  double delta = static_cast<double>(now - lastFrame_) / frequency_;
  lastFrame_ = now;
  return delta;
}

double SdlWindowBackend::RealTime() const {
  return static_cast<double>(SDL_GetPerformanceCounter() - start_) / frequency_;
}

void SdlWindowBackend::UpdateMapping() {
  int winW = 0, winH = 0;
  SDL_GetWindowSize(window_.get(), &winW, &winH);
  Vec2 output = OutputSize();
  Vec2 perPoint{winW > 0 ? output.x / winW : 1.0f, winH > 0 ? output.y / winH : 1.0f};
  translator_->SetMapping(Letterbox::Fit(output, settings_.screenSize), perPoint, output);
}

// SDL's events are read at the end of the previous frame (see EndFrame); this step only lets the
// keyboard act on the keys the frame's input now holds.
void SdlWindowBackend::PollEvents(Engine& engine) {
  engine.Input().SetScreenSize(settings_.screenSize);
  keyboardPointer_.Step(engine.Input(), engine.Clock().UnscaledDeltaTime(), engine.Facility<KeyboardPointerTuning>());
  keyboardFocus_.Step(engine);
}

void SdlWindowBackend::HandleEvent(const SDL_Event& event, Engine& engine) {
  if (event.type == SDL_QUIT) {
    engine.Quit(0);
    return;
  }
  if (event.type == SDL_WINDOWEVENT) {
    switch (event.window.event) {
      case SDL_WINDOWEVENT_FOCUS_LOST:
        SetFocus(false, engine);
        break;
      case SDL_WINDOWEVENT_FOCUS_GAINED:
        SetFocus(true, engine);
        break;
      case SDL_WINDOWEVENT_CLOSE:
        engine.Quit(0);
        break;
      case SDL_WINDOWEVENT_SIZE_CHANGED:
        UpdateMapping();
        break;
      default:
        break;
    }
    return;
  }
  if (event.type == SDL_APP_DIDENTERBACKGROUND) SetFocus(false, engine);  // phones and tablets
  if (event.type == SDL_APP_DIDENTERFOREGROUND) SetFocus(true, engine);
  if (event.type == SDL_KEYDOWN && event.key.repeat == 0 && event.key.keysym.sym == SDLK_F11) ToggleFullscreen();
  if (gamepads_->Translate(event, engine.Input())) return;
  if (imgui_ != nullptr && imgui_->Offer(event)) return;  // a press the console has taken
  translator_->Translate(event, engine.Input());
}

// Focus and pause travel together on a desktop: a window in the background is a paused game.
void SdlWindowBackend::SetFocus(bool focused, Engine& engine) {
  if (focused == focused_) return;
  focused_ = focused;
  engine.NotifyApplicationFocus(focused);
  engine.NotifyApplicationPause(!focused);
}

bool SdlWindowBackend::Fullscreen() const {
  return (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void SdlWindowBackend::ToggleFullscreen() { SetFullscreen(!Fullscreen()); }

void SdlWindowBackend::SetFullscreen(bool on) {
  if (on == Fullscreen()) return;
  if (SDL_SetWindowFullscreen(window_.get(), on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
    Log::Warning(std::string("Fullscreen could not be switched: ") + SDL_GetError());
  UpdateMapping();
  // What the window really is now, which is what a stored choice should say.
  if (settings_.onFullscreenChanged) settings_.onFullscreenChanged(Fullscreen());
}

namespace {

// The window's connection to the engine's ImGui layer (the developer console). An engine facility
// made after the layer, so it is torn down before the layer and while the window still exists.
struct ImGuiWindowHook {
  std::unique_ptr<ImGuiSdlBridge> bridge;
};

}  // namespace

void SdlWindowBackend::Render(Engine& engine) {
  gl_->MakeCurrent();
  scene_->Draw(engine, OutputSize(), keyboardFocus_.Highlighted() ? keyboardFocus_.Focused(engine) : nullptr);
  // Debug screens draw over the game, before the frame is presented.
  ImGuiLayer& layer = engine.Facility<ImGuiLayer>();
  auto& hook = engine.Facility<ImGuiWindowHook>();
  if (!hook.bridge) hook.bridge = std::make_unique<ImGuiSdlBridge>(layer, window_.get(), gl_->Handle());
  imgui_ = hook.bridge.get();
  imgui_->Draw();
}

void SdlWindowBackend::EndFrame(Engine& engine) {
  if (settings_.screenshotEvery > 0 && !settings_.screenshotFolder.empty() &&
      engine.Clock().FrameCount() % settings_.screenshotEvery == 0) {
    char name[32];
    std::snprintf(name, sizeof name, "frame-%06lld.png", static_cast<long long>(engine.Clock().FrameCount()));
    std::string error;
    if (!FrameCapture::WritePng(scene_->ReadPixels(),
                                (std::filesystem::path(settings_.screenshotFolder) / name).string(), &error))
      Log::Warning("Screenshot " + std::string(name) + " was not written: " + error);
  }
  SDL_GL_SwapWindow(window_.get());
  Pace(engine);
  // Events are read after the wait, right before the next frame starts, so what the player did
  // during the wait reaches the very next frame instead of the one after it.
  UpdateMapping();
  SDL_Event event;
  while (SDL_PollEvent(&event)) HandleEvent(event, engine);
}

// Sleeps until the next frame is due. With vsync and no target rate, presenting already waits.
void SdlWindowBackend::Pace(Engine& engine) {
  int fps = engine.TargetFrameRate() > 0 ? engine.TargetFrameRate() : (vsync_ ? 0 : kDefaultFrameRate);
  if (fps <= 0) return;
  auto period = static_cast<std::uint64_t>(frequency_ / fps);
  std::uint64_t now = SDL_GetPerformanceCounter();
  nextDeadline_ += period;
  // After a stall there is no catching up: the schedule starts again from now.
  if (nextDeadline_ + period < now) nextDeadline_ = now;
  while (now < nextDeadline_) {
    double remainingMs = static_cast<double>(nextDeadline_ - now) * 1000.0 / frequency_;
    if (remainingMs > 2)
      SDL_Delay(static_cast<Uint32>(remainingMs - 1));
    else
      SDL_Delay(0);
    now = SDL_GetPerformanceCounter();
  }
}

Texture2D SdlWindowBackend::CaptureFrame(Engine& engine) {
  Render(engine);
  return scene_->ReadPixels();
}

}  // namespace hb
