/*
 * Turns each co_await into a predicate kept in the waiting coroutine's promise, which the
 * scheduler tests before resuming it. Timed waits compute a deadline when they suspend, and
 * awaiting a routine starts it as a child and waits until it no longer runs. These waits reach the
 * scheduler through the promise, so a routine must be launched by the scheduler, not resumed
 * directly.
 */
#include "platform/scene/Routine.h"

#include <exception>
#include <string>

#include "platform/io/Log.h"
#include "platform/scene/FrameClock.h"
#include "platform/scene/RoutineScheduler.h"

namespace hb {

// Rethrowing gives access to the message. Returning normally takes the coroutine to its final
// suspend point, where the scheduler finds it done.
void Routine::promise_type::unhandled_exception() {
  try {
    std::rethrow_exception(std::current_exception());
  } catch (const std::exception& e) {
    Log::Exception(std::string("Exception in a timed routine: ") + e.what());
  } catch (...) {
    Log::Exception("Exception in a timed routine");
  }
}

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = std::exchange(other.handle_, {});
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

bool Routine::await_suspend(Handle awaiting) {
  RoutineScheduler* scheduler = awaiting.promise().scheduler;
  auto parent = scheduler->byId_.find(awaiting.promise().id);
  if (parent == scheduler->byId_.end()) return false;
  RoutineHandle child = scheduler->Start(*parent->second->owner, std::move(*this));
  if (!scheduler->IsRunning(child)) return false;  // finished without waiting
  parent->second->child = child.id;
  awaiting.promise().ready = [scheduler, child] { return !scheduler->IsRunning(child); };
  return true;
}

void WaitForSeconds::await_suspend(Routine::Handle h) const {
  const FrameClock& clock = h.promise().scheduler->Clock();
  // A 1.5 s wait begun at 10 s ends at 11.5 s of scaled time.
  double until = clock.Time() + seconds;
  // The small tolerance keeps "1.5 s at 60 frames a second" at 90 frames despite rounding.
  h.promise().ready = [&clock, until] { return clock.Time() >= until - 1e-6; };
}

void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const {
  const FrameClock& clock = h.promise().scheduler->Clock();
  double until = clock.RealtimeSinceStartup() + seconds;
  h.promise().ready = [&clock, until] { return clock.RealtimeSinceStartup() >= until - 1e-6; };
}

// An empty predicate counts as ready, leaving the scheduler's frame check as the sole delay.
void NextFrame::await_suspend(Routine::Handle h) const { h.promise().ready = nullptr; }

void WaitUntil::await_suspend(Routine::Handle h) const { h.promise().ready = condition; }

}  // namespace hb
