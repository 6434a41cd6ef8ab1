// The window's renderer drawing into a software surface with no display: a test or a user can
// render any frame on a machine without a screen and write it out as a PNG. Time is fixed like
// the headless backend's (a frame lasts a set delta), so runs are reproducible; there is no
// audio device, so the engine treats it as headless.
#pragma once

#include <memory>
#include <string>

#include "platform/scene/Backend.h"
#include "platform/scene/HeadlessBackend.h"
#include "platform/scene/Texture2D.h"
#include "platform/ui/KeyboardFocus.h"
#include "platform/ui/KeyboardPointer.h"
#include "platform/sdl/GamepadInput.h"
#include "platform/sdl/SceneRenderer.h"
#include "platform/sdl/SdlHandles.h"

namespace hb {

struct OffscreenSettings {
  int width = 540;                 // output pixels
  int height = 960;
  Vec2 screenSize{1080, 1920};     // the screen the game lays out on, letterboxed into the output
  double frameDelta = 1.0 / 60.0;
  int screenshotEvery = 0;         // with a folder: writes every Nth frame there
  std::string screenshotFolder;
  bool gamepads = false;           // read game pads (as the window does)
};

class OffscreenBackend final : public Backend {
 public:
  explicit OffscreenBackend(OffscreenSettings settings = {});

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
  const Letterbox& Box() const { return scene_.Box(); }
  int FramesDrawn() const { return framesDrawn_; }

 private:
  OffscreenSettings settings_;
  HeadlessBackend clock_;
  SurfaceHandle surface_;
  RendererHandle renderer_;
  SceneRenderer scene_;
  KeyboardPointer keyboardPointer_;
  KeyboardFocus keyboardFocus_;
  std::unique_ptr<GamepadInput> gamepads_;
  int framesDrawn_ = 0;
  bool drawing_ = true;
};

}  // namespace hb
