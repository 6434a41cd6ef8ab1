// Buttons from the keyboard: Space or Return (or a game pad's A) presses the focused button, Tab
// (Shift+Tab) moves the focus through the visible buttons in drawing order. Until Tab picks one,
// the focus is the first button of the panel drawn on top — the last child of the topmost canvas
// that holds an interactable button — so a panel that pops up (win, lose, continue) is answered
// by Return. A lone button on the canvas (a corner button) drawn after a panel keeps the focus,
// unless that panel covers the whole screen. A canvas that takes the pointer all over (a
// full-screen ad) hides the canvases under it from the keyboard.
// It reads this frame's keys and presses at once, before the UI and Update see the frame.
#pragma once

#include <vector>

#include "platform/scene/Object.h"

namespace hb {

class Button;
class Engine;

class KeyboardFocus {
 public:
  void Step(Engine& engine);
  // The button Space/Return would press now, or null when no button is visible.
  Button* Focused(Engine& engine) const;
  bool Highlighted() const { return highlighted_; }  // Tab has been used: show where focus is

  // Visible, interactable buttons in drawing order (canvases by sorting order, then hierarchy).
  static std::vector<Button*> Candidates(Engine& engine);

 private:
  Ref<Button> chosen_;
  bool highlighted_ = false;
};

}  // namespace hb
