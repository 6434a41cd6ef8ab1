// Runs developer-console lines at start-up with no window (`--console-command "TEXT"`): once the
// boot services have started (0.1 s after the bootstrap starts, when the scenes have one) or at
// once otherwise, each line runs in order; a result's text goes to the output stream, an error to
// the error stream as "hopbeat: console: ...". The game then runs on, so later log lines of the
// commands (an ad's outcome) still appear.
//
// Two lines are the runner's own, for scripted screenshots and checks: "wait SECONDS" holds the
// lines after it back for that many seconds of the game's unscaled clock (a fixed number of
// frames offscreen), and "press NAME" presses the button of the active object named NAME as a
// click would (an error when there is none).
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "devtools/DeveloperConsole.h"
#include "platform/scene/Component.h"
#include "platform/scene/Routine.h"

namespace hb::app {

class ConsoleCommandRunner : public hb::Component {
 public:
  std::vector<std::string> commands;
  std::FILE* out = stdout;
  std::FILE* err = stderr;

  void Start() override;
  bool Done() const { return done_; }
  int Failures() const { return failures_; }

 private:
  hb::Routine Run();
  hb::devtools::CommandResult Press(const std::string& name);

  hb::devtools::DeveloperConsole console_;
  bool done_ = false;
  int failures_ = 0;
};

}  // namespace hb::app
