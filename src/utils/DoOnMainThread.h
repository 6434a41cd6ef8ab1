// Runs on the main thread the actions that other threads hand in.
//
//   DoOnMainThread::Instance()->Initial();            on the main thread, at start-up: makes the component
//   DoOnMainThread::QueueOnMainThread(task);          from any thread; runs during the next frame
//
// The queue is one static first-in-first-out list shared by every instance, guarded by its own
// lock; it outlives any instance. Each frame the component works the queue off: tasks run outside
// the lock, in the order they were queued, and a task queued meanwhile runs in the same frame. A
// task that throws (or an empty one) ends that frame's work-off after it is logged; the rest wait
// for the next frame.
//
// QueueOnMainThread is static here, so worker threads never need the scene-object accessor (which
// would have to find or create an object); calling it through an instance works as well.
#pragma once

#include <cstddef>
#include <functional>

#include "utils/SingletonMono.h"

namespace Velvora::Utils {

class DoOnMainThread : public SingletonMono<DoOnMainThread> {
 public:
  static void QueueOnMainThread(std::function<void()> task);
  void Initial() {}

  static std::size_t PendingCount();  // tasks waiting; any thread

  void Start() override;   // survives scene loads
  void Update() override;  // HandleTasks

 private:
  void HandleTasks();
};

}  // namespace Velvora::Utils
