/*
 * Carries coroutines from launch to destruction: Start takes over the frame and resumes it to its
 * first wait, Step resumes those whose predicate holds, and Finish ends them whether they returned
 * or were stopped. Entries are heap-allocated, so references to them survive growth of entries_
 * when a routine starts another. Finished ones leave byId_ at once but stay in entries_ until Step
 * compacts.
 */
#include "platform/scene/RoutineScheduler.h"

#include <algorithm>

#include "platform/io/Log.h"
#include "platform/scene/Component.h"
#include "platform/scene/FrameClock.h"
#include "platform/scene/GameObject.h"

namespace hb {

RoutineScheduler::~RoutineScheduler() {
  for (auto& entry : entries_)
    if (!entry->done && entry->handle) entry->handle.destroy();
}

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
  Routine::Handle handle = routine.Release();
  if (!handle) return {};
  if (!owner.GetGameObject().ActiveInHierarchy()) {
    Log::Warning("Coroutine couldn't be started because the game object '" + owner.GetGameObject().Name() +
                 "' is inactive!");
    handle.destroy();
    return {};
  }
  auto entry = std::make_unique<Entry>();
  entry->handle = handle;
  entry->owner = &owner;
  entry->id = nextId_++;
  handle.promise().scheduler = this;
  handle.promise().id = entry->id;
  Entry& started = *entry;
  byId_[started.id] = &started;
  entries_.push_back(std::move(entry));
  ++owner.runningRoutines_;
  RoutineHandle result{started.id};
  // The routine may end in this call; the returned handle is then nonzero, yet IsRunning answers
  // false.
  Resume(started);
  return result;
}

void RoutineScheduler::Resume(Entry& entry) {
  entry.running = true;
  entry.handle.promise().ready = nullptr;
  entry.handle.resume();
  entry.running = false;
  entry.waitedInFrame = clock_.FrameCount();
  if (entry.handle.done() || entry.stopRequested) Finish(entry);
}

void RoutineScheduler::Finish(Entry& entry) {
  if (entry.done) return;
  // A coroutine must not be destroyed while it executes, so one that stops itself is just flagged,
  // and Resume finishes it after it suspends.
  if (entry.running) {
    entry.stopRequested = true;
    return;
  }
  entry.done = true;
  byId_.erase(entry.id);
  --entry.owner->runningRoutines_;
  // Stopping a waiting routine also stops its child, and so on down the chain; an already finished
  // child is no longer in byId_.
  if (entry.child != 0) Stop(RoutineHandle{entry.child});
  // Destroying the frame runs the routine's local destructors, which may start or stop routines.
  Routine::Handle handle = std::exchange(entry.handle, {});
  handle.destroy();
}

void RoutineScheduler::Stop(RoutineHandle handle) {
  auto it = byId_.find(handle.id);
  if (it != byId_.end()) Finish(*it->second);
}

void RoutineScheduler::StopAll(Component& owner) {
  if (owner.runningRoutines_ == 0) return;
  // Walks by index because destructors run by Finish may start routines and reallocate entries_.
  for (size_t i = 0; i < entries_.size(); ++i)
    if (!entries_[i]->done && entries_[i]->owner == &owner) Finish(*entries_[i]);
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const { return byId_.contains(handle.id); }

void RoutineScheduler::Step() {
  Compact();
  size_t count = entries_.size();
  for (size_t i = 0; i < count; ++i) {
    Entry& entry = *entries_[i];
    // A routine that waited in frame 7 is skipped while the count is 7 and can resume from 8.
    if (entry.done || entry.waitedInFrame >= clock_.FrameCount()) continue;
    const auto& ready = entry.handle.promise().ready;
    if (ready && !ready()) continue;
    Resume(entry);
  }
  Compact();
}

// Finished entries stay in place until here, so nothing up the call stack holds a dangling one.
void RoutineScheduler::Compact() {
  std::erase_if(entries_, [](const std::unique_ptr<Entry>& entry) { return entry->done; });
}

}  // namespace hb
