// The desktop backend: a resizable SDL2 window drawn by the GL renderer (OpenGL 3.3 core), real
// time, frames paced by vsync or the target frame rate, mouse/touch/keyboard and game-pad input,
// F11 for fullscreen. Losing the window's focus tells
// every component (OnApplicationFocus(false), OnApplicationPause(true)), as a phone does when the
// game goes to the background; closing the window quits the game.
//
//   std::string why;
//   auto window = SdlWindowBackend::Open({}, &why);   // null when there is no display
//
// Whoever keeps the player's choice of fullscreen hands it in as `fullscreen` and hears of every
// change (F11 included) through `onFullscreenChanged`; the backend itself stores nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/scene/Backend.h"
#include "platform/scene/Texture2D.h"
#include "platform/sdl/GlContext.h"
#include "platform/sdl/SceneRenderer.h"
#include "platform/sdl/SdlHandles.h"
#include "platform/sdl/SdlSubsystem.h"
#include "platform/ui/KeyboardFocus.h"
#include "platform/ui/KeyboardPointer.h"

typedef union SDL_Event SDL_Event;  // as SDL declares it: this header needs no SDL header

namespace hb {

class GamepadInput;
class ImGuiSdlBridge;
class SdlInputTranslator;

struct WindowSettings {
  std::string title = "Hopbeat";
  int width = 540;  // window size in points at start-up
  int height = 960;
  Vec2 screenSize{1080, 1920};  // the screen the game lays out on, letterboxed into the window
  bool fullscreen = false;
  std::function<void(bool fullscreen)> onFullscreenChanged;  // after a switch, with the new state
  bool vsync = true;
  int screenshotEvery = 0;  // with a folder: writes every Nth frame there
  std::string screenshotFolder;
};

class SdlWindowBackend final : public Backend {
 public:
  // True when the environment names a display (X11 or Wayland), or names an SDL video driver.
  static bool DisplayAvailable();
  // Opens the window; null (and the reason in `error`) when there is no display, no OpenGL 3.3
  // core context, or SDL fails.
  static std::unique_ptr<SdlWindowBackend> Open(const WindowSettings& settings, std::string* error = nullptr);
  ~SdlWindowBackend() override;

  const char* Name() const override { return "window"; }
  bool IsHeadless() const override { return false; }
  double NextFrameDelta() override;
  double RealTime() const override;
  void PollEvents(Engine& engine) override;
  void Render(Engine& engine) override;
  void EndFrame(Engine& engine) override;

  // Handles one SDL event (EndFrame feeds every pending event here, after presenting).
  void HandleEvent(const SDL_Event& event, Engine& engine);
  void ToggleFullscreen();
  bool Fullscreen() const override;
  void SetFullscreen(bool on) override;
  bool Focused() const { return focused_; }
  // Draws the engine's current state once more and reads it back (a window's presented frame
  // cannot be read, so a screenshot redraws it).
  Texture2D CaptureFrame(Engine& engine);
  const Letterbox& Box() const { return scene_->Box(); }

 private:
  SdlWindowBackend(const WindowSettings& settings, std::unique_ptr<SdlSubsystem> video, WindowHandle window,
                   std::unique_ptr<GlContext> gl, bool vsync);
  Vec2 OutputSize() const;  // drawable pixels
  void UpdateMapping();
  void Pace(Engine& engine);
  void SetFocus(bool focused, Engine& engine);

  WindowSettings settings_;
  std::unique_ptr<SdlSubsystem> video_;
  WindowHandle window_;
  std::unique_ptr<GlContext> gl_;
  std::unique_ptr<SceneRenderer> scene_;
  std::unique_ptr<SdlInputTranslator> translator_;
  KeyboardPointer keyboardPointer_;
  KeyboardFocus keyboardFocus_;
  std::unique_ptr<GamepadInput> gamepads_;
  bool vsync_;
  ImGuiSdlBridge* imgui_ = nullptr;  // the console's connection, once the first frame has made it
  bool focused_ = true;
  std::uint64_t start_ = 0;
  std::uint64_t lastFrame_ = 0;
  std::uint64_t nextDeadline_ = 0;
  double frequency_ = 1;
};

}  // namespace hb
