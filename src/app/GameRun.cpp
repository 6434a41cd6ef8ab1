/*
 * Runs the engine frame by frame until something asks it to quit or the plan's frame or time limit
 * is reached, and returns the engine's exit code.
 */
#include "app/GameRun.h"

#include "app/StopSignals.h"
#include "platform/scene/Engine.h"

namespace hb::app {

RunPlan PlanRun(const Options& options, bool offscreen) {
  RunPlan plan;
  plan.frames = options.frames;
  // Nobody can play an offscreen run without the autoplay driver, so it would run for ever.
  if (offscreen && !options.frames && !options.song && !options.songs) plan.secondsInFirstScene = kUnplayedRunSeconds;
  return plan;
}

int RunGame(hb::Engine& engine, const RunPlan& plan) {
  std::optional<double> endAt;
  for (std::int64_t frame = 0; !engine.QuitRequested() && (!plan.frames || frame < *plan.frames); ++frame) {
    engine.Frame();
    if (plan.signals != nullptr) {
      // Taken between frames, so the current frame is always completed.
      if (int signal = plan.signals->Take(); signal != 0) engine.Quit(StopSignals::ExitStatus(signal));
    }
    // `endAt` is set once; later scene changes do not restart the countdown.
    if (plan.secondsInFirstScene && !endAt && engine.ActiveScene().Name() != "Boot" &&
        engine.ActiveScene().Name() != "Untitled")
      endAt = engine.Clock().UnscaledTime() + *plan.secondsInFirstScene;
    // The small slack keeps rounding in the summed clock from costing an extra frame.
    if (endAt && engine.Clock().UnscaledTime() >= *endAt - 1e-9) engine.Quit(0);
  }
  return engine.ExitCode();
}

}  // namespace hb::app
