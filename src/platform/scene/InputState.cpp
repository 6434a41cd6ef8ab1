#include "platform/scene/InputState.h"

namespace hb {

void InputState::BeginFrame() {
  pointerDown_ = pointerUp_ = false;
  keysDown_.clear();
  keysUp_.clear();
  std::vector<Event> events;
  events.swap(queued_);
  for (const Event& event : events) {
    switch (event.kind) {
      case EventKind::PointerDown:
        pointerDown_ = pointerHeld_ = true;
        pointerPosition_ = event.position;
        break;
      case EventKind::PointerMove: pointerPosition_ = event.position; break;
      case EventKind::PointerUp:
        pointerUp_ = true;
        pointerHeld_ = false;
        pointerPosition_ = event.position;
        break;
      case EventKind::KeyDown:
        if (keysHeld_.insert(event.key).second) keysDown_.insert(event.key);
        break;
      case EventKind::KeyUp:
        if (keysHeld_.erase(event.key) > 0) keysUp_.insert(event.key);
        break;
    }
  }
}

}  // namespace hb
