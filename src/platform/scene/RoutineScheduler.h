// Owns every running routine and resumes them in the engine's routine step. Routines belong to a
// component; the engine stops a component's routines when its object is deactivated or destroyed.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/scene/Routine.h"

namespace hb {

class Component;
class FrameClock;

class RoutineScheduler {
 public:
  explicit RoutineScheduler(const FrameClock& clock) : clock_(clock) {}
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  RoutineHandle Start(Component& owner, Routine routine);  // runs it up to its first wait
  void Stop(RoutineHandle handle);
  void StopAll(Component& owner);
  bool IsRunning(RoutineHandle handle) const;
  int RunningCount() const { return static_cast<int>(byId_.size()); }

  // Resumes every routine whose wait is over, in the order they were started. Routines started
  // during the step first run at once, up to their first wait, and are not resumed again here.
  void Step();

  const FrameClock& Clock() const { return clock_; }

 private:
  struct Entry {
    Routine::Handle handle;
    Component* owner = nullptr;
    int id = 0;
    int child = 0;  // the routine this one awaits, if any
    std::int64_t waitedInFrame = 0;
    bool running = false;        // being resumed right now
    bool stopRequested = false;  // stopped while running: destroyed once it suspends
    bool done = false;
  };

  friend class Routine;
  void Resume(Entry& entry);
  void Finish(Entry& entry);
  void Compact();

  const FrameClock& clock_;
  std::vector<std::unique_ptr<Entry>> entries_;
  std::unordered_map<int, Entry*> byId_;
  int nextId_ = 1;
};

}  // namespace hb
