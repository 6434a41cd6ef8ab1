// A banner of the local network: a strip of the requested size (density-independent pixels, as
// on a phone) centred at the top or bottom edge of the screen, as a scene object with a canvas of
// its own above the game's. A click on it is a click on the banner. Hidden banners are inactive
// objects.
#pragma once

#include <functional>
#include <string>

#include "platform/scene/Component.h"
#include "platform/sdk/IronSourceTypes.h"
#include "platform/ui/PointerHandlers.h"

namespace hb::sdk {

class AdBanner final : public Component, public PointerClickHandler {
 public:
  AdBanner(IronSourceBannerSize size, IronSourceBannerPosition position, std::string placementName,
           std::function<void()> clicked)
      : size_(size), position_(position), placementName_(std::move(placementName)), clicked_(std::move(clicked)) {}

  IronSourceBannerPosition Position() const { return position_; }
  int Width() const { return size_.Width(); }
  int Height() const { return size_.Height(); }
  const std::string& PlacementName() const { return placementName_; }
  void Press() {
    if (clicked_) clicked_();
  }

  void Awake() override;
  void OnPointerClick(const PointerEventData&) override { Press(); }

 private:
  IronSourceBannerSize size_;
  IronSourceBannerPosition position_;
  std::string placementName_;
  std::function<void()> clicked_;
};

}  // namespace hb::sdk
