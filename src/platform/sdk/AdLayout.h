// Building blocks for the local ad network's screens (full-screen ads and banners): plain UI
// widgets hung from a parent, so the window and the offscreen renderer draw them like the game's
// own UI and the pointer and keyboard reach their buttons the same way.
#pragma once

#include <string>

#include "platform/scene/GameObject.h"
#include "platform/scene/Math.h"

namespace hb::sdk {

class AdLayout {
 public:
  // Drawn above every canvas of the game (banners just under the full-screen ads).
  static constexpr int kOverlaySortingOrder = 30000;
  static constexpr int kBannerSortingOrder = 29000;
  // Canvas units per density-independent pixel: the 1080-unit-wide screen of a 360 dp phone.
  static constexpr float kUnitsPerDp = 3;

  // A widget whose pivot sits at `anchor` of its parent, offset by `position`, of `size`.
  static GameObject& Widget(GameObject& parent, const std::string& name, Vec2 anchor, Vec2 position, Vec2 size);
  // A label filling `parent`, text centred.
  static GameObject& Label(GameObject& parent, const std::string& name, const std::string& text, int fontSize);
};

}  // namespace hb::sdk
