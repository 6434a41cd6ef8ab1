#include "platform/ui/KeyboardFocus.h"

#include <algorithm>

#include "platform/scene/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace hb {
namespace {

void CollectButtons(GameObject& object, std::vector<Button*>& out) {
  if (!object.ActiveInHierarchy()) return;
  if (auto* button = object.GetComponent<Button>(); button && button->IsActiveAndEnabled() && button->Interactable())
    out.push_back(button);
  for (int i = 0; i < object.ChildCount(); ++i) CollectButtons(*object.GetChild(i), out);
}

void CollectCanvases(GameObject& object, std::vector<Canvas*>& out) {
  if (!object.ActiveInHierarchy()) return;
  if (auto* canvas = object.GetComponent<Canvas>(); canvas && canvas->Enabled()) {
    out.push_back(canvas);
    return;
  }
  for (int i = 0; i < object.ChildCount(); ++i) CollectCanvases(*object.GetChild(i), out);
}

// A canvas that takes the pointer all over (a graphic on the canvas itself, as a full-screen ad
// has) hides every canvas under it from the keyboard too.
bool Modal(const Canvas& canvas) {
  const auto* graphic = canvas.GetGameObject().GetComponent<Graphic>();
  return graphic != nullptr && graphic->IsActiveAndEnabled() && graphic->RaycastTarget();
}

// The canvases the keyboard can reach, in drawing order: from the topmost modal one up.
std::vector<Canvas*> CanvasesInDrawingOrder(Engine& engine) {
  std::vector<Canvas*> canvases;
  for (Scene* scene : {&engine.ActiveScene(), &engine.PersistentScene()})
    for (GameObject* root : scene->RootObjects()) CollectCanvases(*root, canvases);
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](const Canvas* a, const Canvas* b) { return a->SortingOrder() < b->SortingOrder(); });
  auto modal = std::find_if(canvases.rbegin(), canvases.rend(), [](const Canvas* c) { return Modal(*c); });
  if (modal != canvases.rend()) canvases.erase(canvases.begin(), std::prev(modal.base()));
  return canvases;
}

}  // namespace

std::vector<Button*> KeyboardFocus::Candidates(Engine& engine) {
  std::vector<Button*> buttons;
  for (Canvas* canvas : CanvasesInDrawingOrder(engine)) CollectButtons(canvas->GetGameObject(), buttons);
  return buttons;
}

Button* KeyboardFocus::Focused(Engine& engine) const {
  if (Button* chosen = chosen_.Get(); chosen && chosen->IsActiveAndEnabled() && chosen->Interactable()) return chosen;
  const Vec2 screen = engine.Input().ScreenSize();
  auto coversScreen = [&](const GameObject& object) {
    const auto* rect = object.GetComponent<RectTransform>();
    if (rect == nullptr) return false;
    const Rect r = rect->ScreenRect();
    return r.x <= 0.5f && r.y <= 0.5f && r.x + r.width >= screen.x - 0.5f && r.y + r.height >= screen.y - 0.5f;
  };
  std::vector<Canvas*> canvases = CanvasesInDrawingOrder(engine);
  for (auto canvas = canvases.rbegin(); canvas != canvases.rend(); ++canvas) {
    GameObject& root = (*canvas)->GetGameObject();
    Button* loose = nullptr;  // the topmost button standing alone on the canvas (a corner button)
    for (int i = root.ChildCount() - 1; i >= 0; --i) {
      GameObject& child = *root.GetChild(i);
      std::vector<Button*> panel;
      CollectButtons(child, panel);
      if (panel.empty()) continue;
      if (child.GetComponent<Button>() != nullptr) {
        if (loose == nullptr) loose = panel.front();
        continue;
      }
      // A panel over the whole screen (start, win, lose, continue) is what the player answers,
      // even with a corner button drawn after it; a smaller one (a list) leaves that button the focus.
      return loose != nullptr && !coversScreen(child) ? loose : panel.front();
    }
    if (loose != nullptr) return loose;
    if (Button* own = root.GetComponent<Button>(); own && own->IsActiveAndEnabled() && own->Interactable()) return own;
  }
  return nullptr;
}

void KeyboardFocus::Step(Engine& engine) {
  const InputState& input = engine.Input();
  if (input.KeyDown("tab")) {
    std::vector<Button*> buttons = Candidates(engine);
    if (!buttons.empty()) {
      Button* current = Focused(engine);
      auto at = std::find(buttons.begin(), buttons.end(), current);
      int index = at == buttons.end() ? 0 : static_cast<int>(at - buttons.begin());
      int step = input.KeyHeld("left shift") || input.KeyHeld("right shift") ? -1 : 1;
      // The first Tab shows the focus where it already is; later ones move it.
      if (highlighted_) index = (index + step + static_cast<int>(buttons.size())) % static_cast<int>(buttons.size());
      chosen_ = buttons[index];
      highlighted_ = true;
    }
  }
  if (input.KeyDown("space") || input.KeyDown("return") || input.KeyDown("keypad enter") || input.PadDown("a"))
    if (Button* button = Focused(engine)) button->Press();
}

}  // namespace hb
