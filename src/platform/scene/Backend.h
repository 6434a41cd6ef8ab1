// The seam between the engine and the machine it runs on: clock, events, drawing, frame pacing.
// Headless (tests, CI, autoplay), window and offscreen backends implement it.
#pragma once

namespace hb {

class Engine;

class Backend {
 public:
  virtual ~Backend() = default;
  virtual const char* Name() const = 0;
  virtual bool IsHeadless() const = 0;

  // Seconds since the previous frame began; called once at the start of every frame.
  virtual double NextFrameDelta() = 0;
  // Seconds of real time since start-up, read live.
  virtual double RealTime() const = 0;

  virtual void PollEvents(Engine& /*engine*/) {}  // platform events into the input state
  virtual void Render(Engine& /*engine*/) {}
  virtual void EndFrame(Engine& /*engine*/) {}  // presents and paces to the target frame rate

  // Fullscreen, for a backend with a window; the others are never fullscreen and ignore requests.
  virtual bool Fullscreen() const { return false; }
  virtual void SetFullscreen(bool /*on*/) {}
};

}  // namespace hb
