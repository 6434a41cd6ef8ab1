/*
 * Turns the events queued since the last step into this frame's input. BeginFrame clears the
 * one-frame edges and the wheel, then replays the queue in order; held keys and buttons, pad axes
 * and the pointer position carry over until an event changes them.
 */
#include "platform/scene/InputState.h"

namespace hb {

void InputState::BeginFrame() {
  pointerDown_ = pointerUp_ = false;
  keysDown_.clear();
  keysUp_.clear();
  wheel_ = 0;
  padDown_.clear();
  std::vector<Event> events;
  events.swap(queued_);
  for (const Event& event : events) {
    switch (event.kind) {
      case EventKind::PointerDown:
        pointerDown_ = pointerHeld_ = true;
        pointerPosition_ = event.position;
        break;
      case EventKind::PointerMove:
        pointerPosition_ = event.position;
        break;
      case EventKind::PointerUp:
        pointerUp_ = true;
        pointerHeld_ = false;
        pointerPosition_ = event.position;
        break;
      case EventKind::KeyDown:
        // insert reports false for a key already held, so a repeated KeyDown makes no new edge. A
        // press and release in one batch set both edges and leave the key not held.
        if (keysHeld_.insert(event.key).second) keysDown_.insert(event.key);
        break;
      case EventKind::KeyUp:
        if (keysHeld_.erase(event.key) > 0) keysUp_.insert(event.key);
        break;
      case EventKind::Wheel:
        wheel_ += event.value;
        break;
      case EventKind::PadButtonDown:
        if (padHeld_.insert(event.key).second) padDown_.insert(event.key);
        break;
      case EventKind::PadButtonUp:
        padHeld_.erase(event.key);
        break;
      case EventKind::PadAxis:
        padAxes_[event.key] = event.value;
        break;
    }
  }
}

float InputState::PadAxis(const std::string& axis) const {
  auto found = padAxes_.find(axis);
  return found == padAxes_.end() ? 0.0f : found->second;
}

}  // namespace hb
