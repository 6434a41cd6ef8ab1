// Turns the primary pointer of the input state into UI events, once a frame right after input:
// the press goes to the topmost raycast-target graphic under the pointer (highest canvas sorting
// order, then later in the hierarchy = drawn on top), and from there up to the nearest object
// with a PointerDownHandler / PointerClickHandler / DragHandler (see PointerHandlers.h). Moving the
// held pointer `DragThreshold()` pixels or more begins a drag; a drag taken by an object other
// than the pressed one cancels the click. Injected pointer input drives it exactly like a real one.
// ButtonPressed() tells of every button press in the engine (a click, a key, a driver), before the
// button's own handlers run: the place for what every press does alike, such as its sound.
#pragma once

#include "platform/scene/Event.h"
#include "platform/scene/Math.h"
#include "platform/ui/PointerEventData.h"

namespace hb {

class Button;
class Engine;
class GameObject;
class Graphic;
class InputState;

class EventSystem {
 public:
  void Step(Engine& engine, const InputState& input);

  float DragThreshold() const { return dragThreshold_; }
  void SetDragThreshold(float pixels) { dragThreshold_ = pixels; }

  // The topmost raycast-target graphic's object at a screen point in the engine's scenes, or null.
  static GameObject* Raycast(Engine& engine, Vec2 screenPoint);
  bool LastPressHitUI() const { return pressHitUI_; }  // the latest press landed on a widget
  Event<Button&>& ButtonPressed() { return buttonPressed_; }

 private:
  void Press(Engine& engine, Vec2 position);
  void Move(Vec2 position);
  void Release(Engine& engine, Vec2 position);

  float dragThreshold_ = 10;
  bool pressed_ = false;
  bool pressHitUI_ = false;
  PointerEventData data_;
  Event<Button&> buttonPressed_;
};

}  // namespace hb
