// The GL renderer drawing into a hidden window of SDL's "offscreen" video driver (EGL, on Mesa's
// llvmpipe when there is no GPU): a test or a user can render any frame on a machine without a
// screen and write it out as a PNG. Time is fixed like the headless backend's (a frame lasts a
// set delta), so runs are reproducible; there is no audio device, so the engine treats it as
// headless. Construction throws when no OpenGL 3.3 core context can be had.
#pragma once

#include <memory>
#include <string>

#include "platform/scene/Backend.h"
#include "platform/scene/HeadlessBackend.h"
#include "platform/scene/Texture2D.h"
#include "platform/sdl/GlContext.h"
#include "platform/sdl/SceneRenderer.h"
#include "platform/sdl/SdlHandles.h"
#include "platform/sdl/SdlSubsystem.h"
#include "platform/ui/KeyboardFocus.h"
#include "platform/ui/KeyboardPointer.h"

namespace hb {

class GamepadInput;

struct OffscreenSettings {
  int width = 540;  // output pixels
  int height = 960;
  Vec2 screenSize{1080, 1920};  // the screen the game lays out on, letterboxed into the output
  double frameDelta = 1.0 / 60.0;
  int screenshotEvery = 0;  // with a folder: writes every Nth frame there
  std::string screenshotFolder;
  bool gamepads = false;  // read game pads (as the window does)
};

class OffscreenBackend final : public Backend {
 public:
  explicit OffscreenBackend(OffscreenSettings settings = {});
  ~OffscreenBackend() override;

  const char* Name() const override { return "offscreen"; }
  bool IsHeadless() const override { return true; }
  double NextFrameDelta() override { return clock_.NextFrameDelta(); }
  double RealTime() const override { return clock_.RealTime(); }
  void PollEvents(Engine& engine) override;
  void Render(Engine& engine) override;
  void EndFrame(Engine& engine) override;

  void AdvanceRealTime(double seconds) { clock_.AdvanceRealTime(seconds); }
  // Off: frames run (input, keyboard steering, time) without being drawn, so a test can play a
  // whole song quickly and draw only the frames it looks at. LastFrame keeps the last one drawn.
  void SetDrawing(bool on) { drawing_ = on; }
  // The last frame drawn (the whole output, bars included); empty before the first frame.
  Texture2D LastFrame() const;
  bool WriteScreenshot(const std::string& path, std::string* error = nullptr) const;
  // Waits until the GL has finished every frame asked of it (timing the renderer).
  void Finish() const;
  const Letterbox& Box() const { return scene_->Box(); }
  Rect WorldViewport() const { return scene_->WorldViewport(); }
  int FramesDrawn() const { return framesDrawn_; }
  const std::string& RendererDescription() const { return gl_->Description(); }

 private:
  OffscreenSettings settings_;
  HeadlessBackend clock_;
  std::unique_ptr<SdlSubsystem> video_;
  WindowHandle window_;
  std::unique_ptr<GlContext> gl_;
  std::unique_ptr<SceneRenderer> scene_;
  KeyboardPointer keyboardPointer_;
  KeyboardFocus keyboardFocus_;
  std::unique_ptr<GamepadInput> gamepads_;
  int framesDrawn_ = 0;
  bool drawing_ = true;
};

}  // namespace hb
