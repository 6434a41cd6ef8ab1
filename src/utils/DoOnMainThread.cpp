/*
 * Passes work between threads through one locked queue: callers append to it, and Update takes
 * tasks off the front and runs them until it is empty or one fails.
 */
#include "utils/DoOnMainThread.h"

#include <deque>
#include <exception>
#include <mutex>
#include <optional>
#include <string>

#include "platform/io/Log.h"

namespace Velvora::Utils {
namespace {

struct TaskQueue {
  std::mutex lock;
  std::deque<std::function<void()>> tasks;
};

// A function's static is built on first use, and C++ makes that thread-safe, so tasks can be
// queued before any component exists.
TaskQueue& Tasks() {
  static TaskQueue queue;
  return queue;
}

}  // namespace

void DoOnMainThread::QueueOnMainThread(std::function<void()> task) {
  TaskQueue& queue = Tasks();
  std::lock_guard guard(queue.lock);
  queue.tasks.push_back(std::move(task));
}

std::size_t DoOnMainThread::PendingCount() {
  TaskQueue& queue = Tasks();
  std::lock_guard guard(queue.lock);
  return queue.tasks.size();
}

void DoOnMainThread::Start() { GetEngine().DontDestroyOnLoad(GetGameObject()); }

void DoOnMainThread::Update() { HandleTasks(); }

void DoOnMainThread::HandleTasks() {
  TaskQueue& queue = Tasks();
  for (;;) {
    // Declared outside the locked block so the task can run after the lock is released. A task
    // that queues another would otherwise lock the same mutex twice.
    std::optional<std::function<void()>> task;
    {
      std::lock_guard guard(queue.lock);
      if (queue.tasks.empty()) return;
      task = std::move(queue.tasks.front());
      // Removed before it runs, so a task that throws is not repeated in the next frame.
      queue.tasks.pop_front();
    }
    try {
      (*task)();  // an empty task throws std::bad_function_call, like any failing task
    } catch (const std::exception& e) {
      hb::Log::Exception(std::string("DoOnMainThread task failed: ") + e.what());
      return;
    } catch (...) {
      hb::Log::Exception("DoOnMainThread task failed");
      return;
    }
  }
}

}  // namespace Velvora::Utils
