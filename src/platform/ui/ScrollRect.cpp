/*
 * Moves a content rectangle behind its viewport by dragging, from code, and by a glide after
 * release. The pointer handlers place the content relative to where the drag began; Update only
 * measures the speed that results, and once the drag is over uses that speed to carry on.
 * Positions are worked out in the units of the content's parent, and Clamp limits them with the
 * ends that ContentRange computes from the current rectangles. dragging_ switches between the two
 * phases, so OnDrag and OnEndDrag do nothing until OnBeginDrag has accepted the gesture.
 */
#include "platform/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace hb {

RectTransform* ScrollRect::Viewport() const { return GetGameObject().GetComponent<RectTransform>(); }

namespace {

// The space the content's anchoredPosition lives in: its parent rectangle (or the viewport).
const RectTransform* ContentSpace(const RectTransform& content, const RectTransform* viewport) {
  const RectTransform* parent = content.ParentRect();
  return parent != nullptr ? parent : viewport;
}

}  // namespace

// For each axis, the content positions between "content's low edge on the viewport's low edge"
// (min) and "content's high edge on the viewport's high edge" (max). Content smaller than the
// viewport gets the same two ends, which then keep it inside instead.
ScrollRect::Range ScrollRect::ContentRange() const {
  const RectTransform* content = content_.Get();
  const RectTransform* viewport = Viewport();
  if (content == nullptr || viewport == nullptr) return {};
  Rect c = content->ScreenRect(), v = viewport->ScreenRect();
  const RectTransform* space = ContentSpace(*content, viewport);
  // Both rectangles are in screen units while anchoredPosition is in the parent's, so the shifts
  // below are divided by the parent's scale. A scale of zero is replaced by 1 to keep the division
  // finite.
  float k = space != nullptr ? space->ScreenScale() : 1.0f;
  if (k == 0) k = 1;
  Vec2 at = content->AnchoredPosition();
  // Example for x: viewport 0 to 400, content 0 to 1000, scale 2, position 0. The low shift is 0
  // and the high shift is (400 - 1000) / 2 = -300, so for content larger than the viewport min is
  // greater than max.
  Vec2 lowShift{(v.x - c.x) / k, (v.y - c.y) / k};
  Vec2 highShift{(v.x + v.width - (c.x + c.width)) / k, (v.y + v.height - (c.y + c.height)) / k};
  return {at + lowShift, at + highShift};
}

Vec2 ScrollRect::Clamp(Vec2 position) const {
  if (movement_ == MovementType::Unrestricted) return position;
  Range range = ContentRange();
  // std::clamp needs its low bound first, and the two ends come in reverse order when the content
  // is larger than the viewport.
  auto clampAxis = [](float value, float a, float b) { return std::clamp(value, std::min(a, b), std::max(a, b)); };
  // An axis that does not scroll is left where it is authored.
  return {horizontal_ ? clampAxis(position.x, range.min.x, range.max.x) : position.x,
          vertical_ ? clampAxis(position.y, range.min.y, range.max.y) : position.y};
}

Vec2 ScrollRect::NormalizedPosition() const {
  const RectTransform* content = content_.Get();
  if (content == nullptr) return {};
  Range range = ContentRange();
  Vec2 at = content->AnchoredPosition();
  auto axis = [](float value, float lo, float hi) {
    float span = hi - lo;
    // The signs cancel when the span is negative: with ends 0 and -300, position -150 gives 0.5.
    // Content as large as the viewport has no span, and reports 0 instead of dividing by it.
    return std::fabs(span) < 1e-4f ? 0.0f : (value - lo) / span;
  };
  return {axis(at.x, range.min.x, range.max.x), axis(at.y, range.min.y, range.max.y)};
}

void ScrollRect::SetNormalizedPosition(Vec2 n) {
  RectTransform* content = content_.Get();
  if (content == nullptr) return;
  Range range = ContentRange();
  Vec2 at = content->AnchoredPosition();
  // The inverse of NormalizedPosition: with ends 0 and -300, 0.5 gives -150. A locked axis keeps
  // its position.
  if (horizontal_) at.x = range.min.x + (range.max.x - range.min.x) * n.x;
  if (vertical_) at.y = range.min.y + (range.max.y - range.min.y) * n.y;
  content->SetAnchoredPosition(at);
}

void ScrollRect::ScrollBy(Vec2 delta) {
  RectTransform* content = content_.Get();
  if (content == nullptr) return;
  // Without this, a glide under way would go on moving the content from the new position in the
  // next Update.
  velocity_ = {};
  Vec2 at = content->AnchoredPosition();
  if (horizontal_) at.x += delta.x;
  if (vertical_) at.y += delta.y;
  content->SetAnchoredPosition(movement_ == MovementType::Clamped ? Clamp(at) : at);
}

Vec2 ScrollRect::ViewSize() const {
  const RectTransform* content = content_.Get();
  const RectTransform* viewport = Viewport();
  if (content == nullptr || viewport == nullptr) return {};
  const RectTransform* space = ContentSpace(*content, viewport);
  float k = space != nullptr ? space->ScreenScale() : 1.0f;
  if (k == 0) k = 1;
  const Rect v = viewport->ScreenRect();
  // Screen size back to content units: 800 wide on screen at scale 2 is a page of 400.
  return {v.width / k, v.height / k};
}

void ScrollRect::OnBeginDrag(const PointerEventData& data) {
  RectTransform* content = content_.Get();
  // When this returns early dragging_ stays false, so the rest of the gesture is ignored and its
  // events are not raised.
  if (!IsActiveAndEnabled() || content == nullptr) return;
  const RectTransform* space = ContentSpace(*content, Viewport());
  dragging_ = true;
  velocity_ = {};
  // From where the pointer went down, so the content stays under the finger through the threshold.
  pointerStart_ = space != nullptr ? space->ScreenToLocal(data.pressPosition) : data.pressPosition;
  contentStart_ = content->AnchoredPosition();
  onBeginDrag_.Invoke(data);
}

void ScrollRect::OnDrag(const PointerEventData& data) {
  RectTransform* content = content_.Get();
  if (!dragging_ || content == nullptr) return;
  const RectTransform* space = ContentSpace(*content, Viewport());
  Vec2 pointer = space != nullptr ? space->ScreenToLocal(data.position) : data.position;
  // Measured from the start of the drag, not from the last event, so clamping loses nothing. With
  // ends 0 and -300 and a start at -100, moving 150 asks for 50 and stops at 0; coming back to 120
  // still asks for 20, so the content leaves the edge only once the pointer is back within 100.
  Vec2 moved = pointer - pointerStart_;
  Vec2 target = contentStart_;
  if (horizontal_) target.x += moved.x;
  if (vertical_) target.y += moved.y;
  content->SetAnchoredPosition(Clamp(target));
  onDrag_.Invoke(data);
}

void ScrollRect::OnEndDrag(const PointerEventData& data) {
  // The content is not checked here, so a drag ends properly even if its content has gone in the
  // meantime.
  if (!dragging_) return;
  dragging_ = false;
  onEndDrag_.Invoke(data);
}

// Runs on unscaled time, so a scroll view still moves while the game is paused.
void ScrollRect::Update() {
  RectTransform* content = content_.Get();
  if (content == nullptr) return;
  const float dt = GetEngine().Clock().UnscaledDeltaTime();
  Vec2 position = content->AnchoredPosition();
  if (dt > 0) {
    if (dragging_) {
      if (havePrevious_) {
        Vec2 measured = (position - previousPosition_) * (1.0f / dt);
        // Smooths the measured speed so that one jerky frame does not decide the glide. At dt 0.02
        // the blend is 0.2, so from rest a measured 500 gives 100; from dt 0.1 upwards the
        // measurement is taken whole.
        float blend = std::min(dt * 10.0f, 1.0f);
        velocity_ = velocity_ + (measured - velocity_) * blend;
      }
    } else if (inertia_ && (velocity_.x != 0 || velocity_.y != 0)) {
      // The power makes the slowdown independent of frame rate: at rate 0.135 one step of a second
      // keeps 0.135, and two steps of half a second keep about 0.367 each, which multiplies to the
      // same.
      float keep = std::pow(decelerationRate_, dt);
      velocity_ = velocity_ * keep;
      // Decay alone only approaches zero, so speeds below one unit per second are cut off to end
      // the glide.
      if (std::fabs(velocity_.x) < 1) velocity_.x = 0;
      if (std::fabs(velocity_.y) < 1) velocity_.y = 0;
      if (!horizontal_) velocity_.x = 0;
      if (!vertical_) velocity_.y = 0;
      Vec2 wanted = position + velocity_ * dt;
      Vec2 clamped = Clamp(wanted);
      // Each axis is checked by itself, so content that hits a side edge can still glide
      // vertically.
      if (clamped.x != wanted.x) velocity_.x = 0;  // stopped by an edge
      if (clamped.y != wanted.y) velocity_.y = 0;
      position = clamped;
      content->SetAnchoredPosition(position);
    } else if (!inertia_) {
      velocity_ = {};
    }
  }
  // Recorded while idle too, so the first Update of a drag has a position to measure from.
  previousPosition_ = position;
  havePrevious_ = true;
}

}  // namespace hb
