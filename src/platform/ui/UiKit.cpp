/*
 * Builds child objects ready for use on a screen. Widget and FullScreen make the object and its
 * rectangle, one fixed in size and the other stretched; the label and button functions add their
 * components on top of these.
 */
#include "platform/ui/UiKit.h"

#include <utility>

#include "platform/scene/Scene.h"
#include "platform/scene/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"

namespace hb::kit {

GameObject& Widget(GameObject& parent, WidgetDef def) {
  GameObject& widget = parent.GetScene().CreateObject(std::move(def.name), &parent);
  auto& rect = widget.AddComponent<RectTransform>();
  // With both anchors on one point nothing stretches, so the size delta is the widget's full size.
  rect.SetAnchors(def.anchor, def.anchor);
  rect.SetAnchoredPosition(def.position);
  rect.SetSizeDelta(def.size);
  return widget;
}

GameObject& FullScreen(GameObject& parent, std::string name) {
  GameObject& widget = parent.GetScene().CreateObject(std::move(name), &parent);
  auto& rect = widget.AddComponent<RectTransform>();
  rect.SetAnchors({0, 0}, {1, 1});
  // The anchors span the parent, so a zero delta means exactly its size.
  rect.SetSizeDelta({0, 0});
  return widget;
}

namespace {

TextLabel& AddLabel(GameObject& widget, std::string text, int fontSize) {
  auto& label = widget.AddComponent<TextLabel>(std::move(text));
  label.SetFontSize(fontSize);
  // Lets a press on a button's text reach the button's image underneath.
  label.SetRaycastTarget(false);
  return label;
}

}  // namespace

TextLabel& Label(GameObject& parent, WidgetDef def, std::string text, int fontSize) {
  return AddLabel(Widget(parent, std::move(def)), std::move(text), fontSize);
}

TextLabel& FillLabel(GameObject& parent, std::string name, std::string text, int fontSize) {
  return AddLabel(FullScreen(parent, std::move(name)), std::move(text), fontSize);
}

GameObject& Button(GameObject& parent, WidgetDef def, std::shared_ptr<Sprite> sprite,
                   std::function<void(GameObject&)> onClick) {
  GameObject& button = Widget(parent, std::move(def));
  button.AddComponent<Image>(std::move(sprite));
  // The qualifier is needed because Button alone names this function here.
  button.AddComponent<hb::Button>().AddListener(std::move(onClick));
  return button;
}

}  // namespace hb::kit
