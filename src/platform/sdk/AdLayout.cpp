/*
 * Creates child UI objects under a parent: a box of given size pinned to one anchor point, and a
 * centred text that fills its parent.
 */
#include "platform/sdk/AdLayout.h"

#include "platform/ui/RectTransform.h"
#include "platform/scene/Scene.h"
#include "platform/ui/TextLabel.h"

namespace hb::sdk {

GameObject& AdLayout::Widget(GameObject& parent, const std::string& name, Vec2 anchor, Vec2 position, Vec2 size) {
  GameObject& widget = parent.GetScene().CreateObject(name, &parent);
  auto& rect = widget.AddComponent<RectTransform>();
  rect.SetAnchors(anchor, anchor);
  rect.SetAnchoredPosition(position);
  rect.SetSizeDelta(size);
  return widget;
}

GameObject& AdLayout::Label(GameObject& parent, const std::string& name, const std::string& text, int fontSize) {
  GameObject& label = parent.GetScene().CreateObject(name, &parent);
  auto& rect = label.AddComponent<RectTransform>();
  // Anchors at opposite corners with a zero size delta make the label follow its parent's size.
  rect.SetAnchors({0, 0}, {1, 1});
  rect.SetSizeDelta({0, 0});
  auto& content = label.AddComponent<TextLabel>(text);
  content.SetFontSize(fontSize);
  content.SetAlignment(TextAlignment::MiddleCenter);
  // The text must not take the pointer, so a click on it reaches what lies behind.
  content.SetRaycastTarget(false);
  return label;
}

}  // namespace hb::sdk
