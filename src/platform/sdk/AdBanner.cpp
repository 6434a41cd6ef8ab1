/*
 * Builds the banner's widgets when the component wakes: a canvas on its own object, a coloured
 * strip at the chosen edge, and a label that adds the placement name unless it is empty.
 */
#include "platform/sdk/AdBanner.h"

#include <algorithm>

#include "platform/sdk/AdLayout.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiKit.h"

namespace hb::sdk {

void AdBanner::Awake() {
  GameObject& root = GetGameObject();
  root.AddComponent<Canvas>().SetSortingOrder(AdLayout::kBannerSortingOrder);
  root.AddComponent<RectTransform>();
  const bool top = position_ == IronSourceBannerPosition::TOP;
  // 320 dp becomes 960 units; 728 dp would be 2184 and is cut to 1080. Height has no such cap.
  const Vec2 size{std::min(1080.0f, Width() * AdLayout::kUnitsPerDp), Height() * AdLayout::kUnitsPerDp};
  GameObject& strip =
      kit::Widget(root, {"Strip", {0.5f, top ? 1.0f : 0.0f}, {0, top ? -size.y / 2 : size.y / 2}, size});
  strip.AddComponent<Image>().SetColor({0.95f, 0.95f, 0.85f, 1});
  std::string text = "Ad - local ad network";
  if (!placementName_.empty()) text += " (" + placementName_ + ")";
  kit::FillLabel(strip, "Text", text, 36).SetColor({0.15f, 0.15f, 0.2f, 1});
}

}  // namespace hb::sdk
