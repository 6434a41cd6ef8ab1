// Interfaces a component implements (besides deriving from Component) to take pointer events
// from the EventSystem. The EventSystem finds, from the raycast target under the pointer upwards,
// the nearest object with a handler of the kind, and calls every such handler on that object.
//
//   class Pager : public hb::Component, public hb::DragHandler { ... };
//
//   PointerDownHandler   OnPointerDown when the pointer goes down on it
//   PointerClickHandler  OnPointerClick when the pointer goes up on the object it went down on,
//                        unless a drag taken by another object began in between
//   DragHandler          OnBeginDrag once the pointer moved past the drag threshold while held,
//                        OnDrag on every move after (and right after the begin), OnEndDrag at release
#pragma once

#include "platform/ui/PointerEventData.h"

namespace hb {

class PointerDownHandler {
 public:
  virtual ~PointerDownHandler() = default;
  virtual void OnPointerDown(const PointerEventData& data) = 0;
};

class PointerClickHandler {
 public:
  virtual ~PointerClickHandler() = default;
  virtual void OnPointerClick(const PointerEventData& data) = 0;
};

class DragHandler {
 public:
  virtual ~DragHandler() = default;
  virtual void OnBeginDrag(const PointerEventData& /*data*/) {}
  virtual void OnDrag(const PointerEventData& /*data*/) {}
  virtual void OnEndDrag(const PointerEventData& /*data*/) {}
};

}  // namespace hb
