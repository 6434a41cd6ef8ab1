// SIGINT and SIGTERM as requests to end the run cleanly. While a StopSignals lives, both are blocked
// in every thread (threads started later inherit the mask), so neither can kill the process in the
// middle of a frame or a write; the frame loop collects them between frames with Take() and ends
// the run the ordinary way: the game's quit handlers run, the preference store closes, an asked-for
// screenshot is written, and the exit status is 128 + the signal (130 for SIGINT, 143 for SIGTERM).
//
// Make it first thing in main(), before any thread starts.
#pragma once

#include <signal.h>

namespace App {

class StopSignals {
 public:
  StopSignals();
  ~StopSignals();  // restores the mask it found
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

  int Take();  // a signal that arrived (consumed), or 0
  static int ExitStatus(int signal) { return 128 + signal; }

 private:
  sigset_t stops_{};
  sigset_t previous_{};
};

}  // namespace App
