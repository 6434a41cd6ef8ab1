// Where the local ad network's screens (full-screen ads and banners) sit. They are built from the
// UI kit's plain widgets (platform/ui/UiKit.h), so the window and the offscreen renderer draw them
// like the game's own UI and the pointer and keyboard reach their buttons the same way.
#pragma once

namespace hb::sdk {

class AdLayout {
 public:
  // Drawn above every canvas of the game (banners just under the full-screen ads).
  static constexpr int kOverlaySortingOrder = 30000;
  static constexpr int kBannerSortingOrder = 29000;
  // Canvas units per density-independent pixel: the 1080-unit-wide screen of a 360 dp phone.
  static constexpr float kUnitsPerDp = 3;
};

}  // namespace hb::sdk
