// What the player did this frame: the primary pointer (mouse or first touch), keys, screen size.
// Backends and tests feed it events; each frame the engine applies the queued events at once, so
// "down this frame" and "up this frame" are exact and a run can be replayed from its events.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "platform/scene/Math.h"

namespace hb {

class InputState {
 public:
  enum class EventKind { PointerDown, PointerMove, PointerUp, KeyDown, KeyUp };
  struct Event {
    EventKind kind;
    Vec2 position;     // pointer events, in screen pixels, origin bottom left
    std::string key;   // key events: "left", "right", "space", "return", "escape", "f11", "`", ...
  };

  // Queues an event for the next frame's input step (backends and injected play both use this).
  void Inject(Event event) { queued_.push_back(std::move(event)); }
  void InjectPointerDown(Vec2 position) { Inject({EventKind::PointerDown, position, {}}); }
  void InjectPointerMove(Vec2 position) { Inject({EventKind::PointerMove, position, {}}); }
  void InjectPointerUp(Vec2 position) { Inject({EventKind::PointerUp, position, {}}); }
  void InjectKeyDown(std::string key) { Inject({EventKind::KeyDown, {}, std::move(key)}); }
  void InjectKeyUp(std::string key) { Inject({EventKind::KeyUp, {}, std::move(key)}); }

  // The engine's input step: forgets last frame's edges and applies the queued events.
  void BeginFrame();

  bool PointerDown() const { return pointerDown_; }  // pressed this frame
  bool PointerUp() const { return pointerUp_; }      // released this frame
  bool PointerHeld() const { return pointerHeld_; }
  Vec2 PointerPosition() const { return pointerPosition_; }
  bool KeyHeld(const std::string& key) const { return keysHeld_.contains(key); }
  bool KeyDown(const std::string& key) const { return keysDown_.contains(key); }
  bool KeyUp(const std::string& key) const { return keysUp_.contains(key); }

  Vec2 ScreenSize() const { return screenSize_; }
  void SetScreenSize(Vec2 size) { screenSize_ = size; }
  bool MultiTouchEnabled() const { return multiTouchEnabled_; }
  void SetMultiTouchEnabled(bool enabled) { multiTouchEnabled_ = enabled; }

 private:
  std::vector<Event> queued_;
  bool pointerDown_ = false;
  bool pointerUp_ = false;
  bool pointerHeld_ = false;
  Vec2 pointerPosition_;
  std::set<std::string> keysHeld_, keysDown_, keysUp_;
  Vec2 screenSize_{1080, 1920};
  bool multiTouchEnabled_ = true;
};

}  // namespace hb
