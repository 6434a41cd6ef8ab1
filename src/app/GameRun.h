// The frame loop of a `hopbeat` run and when it ends: when the game quits, after --frames frames,
// on SIGINT or SIGTERM, or, for a run that nobody plays and that no --frames bounds (offscreen
// without --song or --songs), a while after it has reached its first scene past the boot scene
// (the menu, or the --scene asked for), so that `--offscreen --screenshot F` ends by itself.
#pragma once

#include <cstdint>
#include <optional>

#include "app/CommandLine.h"

namespace hb {
class Engine;
}

namespace hb::app {

class StopSignals;

struct RunPlan {
  std::optional<std::int64_t> frames;         // at most this many frames
  std::optional<double> secondsInFirstScene;  // end this long (game time) into the first scene past Boot
  StopSignals* signals = nullptr;             // checked between frames, when given
};

inline constexpr double kUnplayedRunSeconds = 10;

// The plan for these options: `offscreen` tells whether the run draws into memory (asked for, or
// because there was no display).
RunPlan PlanRun(const Options& options, bool offscreen);

// Runs frames by the plan; the exit status: the game's own, or 128 + the signal that ended it.
int RunGame(hb::Engine& engine, const RunPlan& plan);

}  // namespace hb::app
