// A scroll view: its own RectTransform is the viewport; dragging moves the content RectTransform
// (its anchoredPosition) along the allowed axes, and after release the content glides on with its
// drag velocity, slowing by `decelerationRate` per second (0.135: to 13.5 % after one second).
// With MovementType::Clamped (the default) the content never leaves the viewport's edges: it
// stops at the edge it reaches. Other components on the same object that implement DragHandler
// (a pager, say) get the same drag events. Give the viewport a RectMask2D so that content outside
// it is neither drawn nor clicked.
//
//   scroll.SetContent(&contentRect); scroll.SetHorizontal(true); scroll.SetVertical(false);
//   scroll.NormalizedPosition()   (0,0) = content at its left/bottom edge, (1,1) = right/top
//   scroll.ScrollBy({0, 180})     one row further down a vertical list, stopping at its end
//   scroll.OnBeginDragEvent() / OnDragEvent() / OnEndDragEvent()   multicast, with the pointer data
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Event.h"
#include "platform/scene/Object.h"
#include "platform/ui/PointerHandlers.h"

namespace hb {

class RectTransform;

enum class MovementType { Unrestricted, Clamped };

class ScrollRect : public Component, public DragHandler {
 public:
  RectTransform* Content() const { return content_.Get(); }
  void SetContent(RectTransform* content) { content_ = content; }
  bool Horizontal() const { return horizontal_; }
  void SetHorizontal(bool on) { horizontal_ = on; }
  bool Vertical() const { return vertical_; }
  void SetVertical(bool on) { vertical_ = on; }
  MovementType Movement() const { return movement_; }
  void SetMovement(MovementType type) { movement_ = type; }
  bool Inertia() const { return inertia_; }
  void SetInertia(bool on) { inertia_ = on; }
  float DecelerationRate() const { return decelerationRate_; }
  void SetDecelerationRate(float rate) { decelerationRate_ = rate; }

  Vec2 Velocity() const { return velocity_; }  // canvas units per second
  void SetVelocity(Vec2 velocity) { velocity_ = velocity; }
  bool Dragging() const { return dragging_; }
  void StopMovement() { velocity_ = {}; }

  Vec2 NormalizedPosition() const;
  void SetNormalizedPosition(Vec2 position);
  // Moves the content by `delta` in its own units along the allowed axes, stopping at the edges
  // (a wheel or a key scrolling the view); a glide under way stops.
  void ScrollBy(Vec2 delta);
  // The viewport's size in the content's units (a page).
  Vec2 ViewSize() const;

  Event<const PointerEventData&>& OnBeginDragEvent() { return onBeginDrag_; }
  Event<const PointerEventData&>& OnDragEvent() { return onDrag_; }
  Event<const PointerEventData&>& OnEndDragEvent() { return onEndDrag_; }

  void OnBeginDrag(const PointerEventData& data) override;
  void OnDrag(const PointerEventData& data) override;
  void OnEndDrag(const PointerEventData& data) override;
  void Update() override;  // velocity while dragging, inertia after

 private:
  struct Range {
    Vec2 min, max;  // allowed content anchoredPosition on each axis
  };
  Range ContentRange() const;
  Vec2 Clamp(Vec2 position) const;
  RectTransform* Viewport() const;

  Ref<RectTransform> content_;
  bool horizontal_ = true;
  bool vertical_ = true;
  MovementType movement_ = MovementType::Clamped;
  bool inertia_ = true;
  float decelerationRate_ = 0.135f;

  Vec2 velocity_;
  bool dragging_ = false;
  Vec2 pointerStart_;  // in the viewport's own units
  Vec2 contentStart_;
  Vec2 previousPosition_;
  bool havePrevious_ = false;

  Event<const PointerEventData&> onBeginDrag_, onDrag_, onEndDrag_;
};

}  // namespace hb
