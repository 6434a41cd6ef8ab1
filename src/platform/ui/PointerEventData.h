// What a UI handler is told about the primary pointer: where it is, where it went down, how far it
// moved since the last event, and which objects took the press and the drag. Screen pixels,
// origin bottom-left. Handed to handlers for the length of the call; do not keep.
#pragma once

#include "platform/scene/Math.h"
#include "platform/scene/Object.h"

namespace hb {

class GameObject;

struct PointerEventData {
  Vec2 position;
  Vec2 pressPosition;
  Vec2 delta;                    // since the previous pointer event
  Ref<GameObject> pointerPress;  // the object that handles the press (click), if any
  Ref<GameObject> pointerDrag;   // the object that handles the drag, if any
  Ref<GameObject> hit;           // the raycast target under the pointer at the press
  bool dragging = false;
  double pressTime = 0;  // unscaled engine time of the press
};

}  // namespace hb
