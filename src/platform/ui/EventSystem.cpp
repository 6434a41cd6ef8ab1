#include "platform/ui/EventSystem.h"

#include <cmath>

#include "platform/scene/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerHandlers.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"

namespace hb {

namespace {

struct Hit {
  GameObject* object = nullptr;
  int sortingOrder = 0;
};

bool Inside(const Rect& r, Vec2 p) { return p.x >= r.x && p.x <= r.x + r.width && p.y >= r.y && p.y <= r.y + r.height; }

// Depth-first in drawing order: a later hit at the same sorting order is drawn on top of earlier ones.
void RaycastIn(GameObject& object, Vec2 point, int sortingOrder, Hit& best) {
  if (!object.ActiveInHierarchy()) return;
  for (const auto& component : object.Components()) {
    if (auto* canvas = dynamic_cast<Canvas*>(component.get()); canvas && canvas->IsActiveAndEnabled())
      sortingOrder = canvas->SortingOrder();
  }
  for (const auto& component : object.Components()) {
    auto* graphic = dynamic_cast<Graphic*>(component.get());
    if (graphic == nullptr || !graphic->IsActiveAndEnabled() || !graphic->RaycastTarget()) continue;
    if (!graphic->HitTest(point)) continue;
    if (best.object == nullptr || sortingOrder >= best.sortingOrder) best = {&object, sortingOrder};
    break;
  }
  // A mask that leaves the point outside its rectangle hides everything below it from the pointer.
  auto* mask = object.GetComponent<RectMask2D>();
  auto* rect = object.GetComponent<RectTransform>();
  if (mask != nullptr && mask->IsActiveAndEnabled() && rect != nullptr && !Inside(rect->ScreenRect(), point)) return;
  for (int i = 0; i < object.ChildCount(); ++i) RaycastIn(*object.GetChild(i), point, sortingOrder, best);
}

// The nearest object from `from` upwards with a live component implementing `Handler`.
template <typename Handler>
GameObject* FindHandler(GameObject* from) {
  for (GameObject* object = from; object != nullptr; object = object->Parent())
    for (const auto& component : object->Components())
      if (component->IsActiveAndEnabled() && dynamic_cast<Handler*>(component.get()) != nullptr) return object;
  return nullptr;
}

// Calls `call` on every live `Handler` of `object`, safely if a handler destroys things.
template <typename Handler, typename Call>
void EachHandler(const Ref<GameObject>& object, Call call) {
  if (!object) return;
  std::vector<Ref<Component>> components;
  for (const auto& component : object->Components()) components.emplace_back(component.get());
  for (Ref<Component>& component : components) {
    if (!component || !component->IsActiveAndEnabled()) continue;
    if (auto* handler = dynamic_cast<Handler*>(component.Get())) call(*handler);
  }
}

}  // namespace

GameObject* EventSystem::Raycast(Engine& engine, Vec2 point) {
  Hit best;
  // The persistent scene's overlays are drawn after the active scene.
  for (Scene* scene : {&engine.ActiveScene(), &engine.PersistentScene()})
    for (GameObject* root : scene->RootObjects()) RaycastIn(*root, point, 0, best);
  return best.object;
}

void EventSystem::Step(Engine& engine, const InputState& input) {
  Vec2 position = input.PointerPosition();
  if (input.PointerDown()) {
    if (pressed_) Release(engine, data_.position);  // a press whose release was never seen
    Press(engine, position);
    if (input.PointerUp()) Release(engine, position);  // down and up within one frame: a tap
    return;
  }
  if (!pressed_) return;
  if (position.x != data_.position.x || position.y != data_.position.y) Move(position);
  if (input.PointerUp() || !input.PointerHeld()) Release(engine, position);
}

void EventSystem::Press(Engine& engine, Vec2 position) {
  data_ = {};
  data_.position = data_.pressPosition = position;
  data_.pressTime = engine.Clock().UnscaledTime();
  GameObject* hit = Raycast(engine, position);
  pressHitUI_ = hit != nullptr;
  data_.hit = hit;
  data_.pointerPress = FindHandler<PointerClickHandler>(hit);
  data_.pointerDrag = FindHandler<DragHandler>(hit);
  pressed_ = true;
  Ref<GameObject> down(FindHandler<PointerDownHandler>(hit));
  EachHandler<PointerDownHandler>(down, [&](PointerDownHandler& h) { h.OnPointerDown(data_); });
}

void EventSystem::Move(Vec2 position) {
  data_.delta = position - data_.position;
  data_.position = position;
  if (!data_.pointerDrag) return;
  if (!data_.dragging) {
    Vec2 d = position - data_.pressPosition;
    if (std::sqrt(d.x * d.x + d.y * d.y) < dragThreshold_) return;
    data_.dragging = true;
    // Another object took the drag: the press no longer counts as a click.
    if (data_.pointerPress.Get() != data_.pointerDrag.Get()) data_.pointerPress.Reset();
    Ref<GameObject> drag = data_.pointerDrag;
    EachHandler<DragHandler>(drag, [&](DragHandler& h) { h.OnBeginDrag(data_); });
  }
  Ref<GameObject> drag = data_.pointerDrag;
  EachHandler<DragHandler>(drag, [&](DragHandler& h) { h.OnDrag(data_); });
}

void EventSystem::Release(Engine& engine, Vec2 position) {
  pressed_ = false;
  data_.delta = position - data_.position;
  data_.position = position;
  if (data_.dragging) {
    Ref<GameObject> drag = data_.pointerDrag;
    EachHandler<DragHandler>(drag, [&](DragHandler& h) { h.OnEndDrag(data_); });
  }
  Ref<GameObject> press = data_.pointerPress;
  if (press && FindHandler<PointerClickHandler>(Raycast(engine, position)) == press.Get())
    EachHandler<PointerClickHandler>(press, [&](PointerClickHandler& h) { h.OnPointerClick(data_); });
  data_ = {};
}

}  // namespace hb
