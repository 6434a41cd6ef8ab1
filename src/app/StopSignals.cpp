#include "app/StopSignals.h"

#include <chrono>
#include <ctime>

#include <pthread.h>
#include <unistd.h>

namespace hb::app {

StopSignals::StopSignals() {
  sigemptyset(&stops_);
  sigaddset(&stops_, SIGINT);
  sigaddset(&stops_, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stops_, &previous_);
  watcher_ = std::thread([this] { Watch(); });  // after the mask: it inherits it
}

StopSignals::~StopSignals() {
  {
    std::lock_guard lock(mutex_);
    ending_ = true;
  }
  wake_.notify_all();
  watcher_.join();
  pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
}

int StopSignals::Take() {
  const timespec now{0, 0};
  const int signal = sigtimedwait(&stops_, nullptr, &now);
  return signal > 0 ? signal : 0;
}

// Looks at the pending signals without taking them: Take() stays the only consumer, and a signal
// still pending after the grace time was never taken.
void StopSignals::Watch() {
  using Clock = std::chrono::steady_clock;
  constexpr auto kLookEvery = std::chrono::milliseconds(100);
  int waiting = 0;
  Clock::time_point since;
  std::unique_lock lock(mutex_);
  while (!wake_.wait_for(lock, kLookEvery, [this] { return ending_; })) {
    sigset_t pending;
    sigemptyset(&pending);
    sigpending(&pending);
    const int signal = sigismember(&pending, SIGINT) == 1 ? SIGINT : sigismember(&pending, SIGTERM) == 1 ? SIGTERM : 0;
    if (signal == 0) {
      waiting = 0;
      continue;
    }
    if (signal != waiting) waiting = signal, since = Clock::now();
    if (Clock::now() - since >= std::chrono::duration<double>(kGraceSeconds)) ::_exit(ExitStatus(signal));
  }
}

}  // namespace hb::app
