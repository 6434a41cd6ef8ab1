// A push button: a click on it (pointer down and up on it, see PointerHandlers.h) runs its onClick
// handlers with the button's own object, while it is interactable. Press() does the same from code
// (drivers, tests, keyboard).
//
//   button.AddListener([](GameObject& pressed) { ... });            // for the button's whole life
//   hb::EventToken t = button.OnClick().Subscribe([](GameObject&) {});  // until `t` goes
#pragma once

#include <functional>

#include "platform/scene/Component.h"
#include "platform/scene/Event.h"
#include "platform/ui/PointerHandlers.h"

namespace hb {

class Button : public Component, public PointerClickHandler {
 public:
  bool Interactable() const { return interactable_; }
  void SetInteractable(bool on) { interactable_ = on; }

  Event<GameObject&>& OnClick() { return onClick_; }
  void AddListener(std::function<void(GameObject&)> handler) { onClick_.Subscribe(std::move(handler)).Release(); }

  // Runs the handlers when active, enabled and interactable; false otherwise.
  bool Press();
  int ClickCount() const { return clicks_; }  // clicks delivered so far

  void OnPointerClick(const PointerEventData& data) override;

 private:
  bool interactable_ = true;
  int clicks_ = 0;
  Event<GameObject&> onClick_;
};

}  // namespace hb
