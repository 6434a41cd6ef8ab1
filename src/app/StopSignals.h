// SIGINT and SIGTERM as requests to end the run cleanly. While a StopSignals lives, both are blocked
// in every thread (threads started later inherit the mask), so neither can kill the process in the
// middle of a frame or a write; the frame loop collects them between frames with Take() and ends
// the run the ordinary way: the game's quit handlers run, the preference store closes, an asked-for
// screenshot is written, and the exit status is 128 + the signal (130 for SIGINT, 143 for SIGTERM).
//
// A frame loop that does not come round to take a signal within kGraceSeconds (the main thread is
// stuck in a call that does not return) would make the game impossible to stop but by SIGKILL; a
// watcher thread then ends the process at once, with the same status. Every preference write is
// durable when it returns, so only the clean ending's extras (a screenshot) are lost.
//
// Make it first thing in main(), before any thread starts.
#pragma once

#include <condition_variable>
#include <mutex>
#include <thread>

#include <signal.h>

namespace hb::app {

class StopSignals {
 public:
  static constexpr double kGraceSeconds = 5;

  StopSignals();
  ~StopSignals();  // stops the watcher and restores the mask it found
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

  int Take();  // a signal that arrived (consumed), or 0
  static int ExitStatus(int signal) { return 128 + signal; }

 private:
  void Watch();

  sigset_t stops_{};
  sigset_t previous_{};
  std::mutex mutex_;
  std::condition_variable wake_;
  bool ending_ = false;
  std::thread watcher_;
};

}  // namespace hb::app
