// The desktop stand-in of the maker's cross-promotion plug-in class
// "com.velvora.inhouseads2.InHouseAdsPlugin". It records every static call with its arguments,
// shows its promotions as overlays (the same overlay objects as the ad network's: a countdown,
// then a close button) and reports back with the plug-in's report strings, by sending them to the
// `LogEvent` method of the receiver object:
//
//   "ShowIntertitialAds"  full-screen promotion, 3-s countdown:  "fullads_show", "fullads_end" when
//                         the countdown ends, "fullads_close" on close
//   "ShowRewardAds"       promotional video, 5-s countdown:      "videoads_show", "videoads_end",
//                         "videoads_close"
//   "ShowBannerAds"       a banner strip at the bottom:           "bannerads_show"
//   a scripted failure    "fullads_error <text>" or "videoads_error <text>" instead of showing
//
// Reports arrive on the main thread on a later frame, as the phone's plug-in delivers them.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/sdk/AdOverlay.h"
#include "platform/sdk/AndroidBridge.h"

namespace hb::sdk {

// Behaviour a test or the game's settings can change.
struct HousePromotionScript {
  std::string receiverObject = "[@InHouseCrossPromotionHelper]";  // where reports go
  float fullCountdownSeconds = 3.0f;
  float videoCountdownSeconds = 5.0f;
  int failNextShows = 0;  // that many shows report an error instead
  std::string errorText = "no promotion available";
};

class HousePromotionPlugin final : public AndroidStaticClass {
 public:
  static constexpr const char* kClassName = "com.velvora.inhouseads2.InHouseAdsPlugin";

  struct Call {
    std::string method;
    std::vector<std::string> args;
    friend bool operator==(const Call&, const Call&) = default;
  };

  std::optional<int> CallStatic(const std::string& method, const std::vector<std::string>& args) override;

  const std::vector<Call>& Calls() const { return calls_; }
  HousePromotionScript& Script() { return script_; }
  // The promotion on screen, or null.
  AdOverlay* Overlay() const { return overlay_.Get(); }
  bool BannerShown() const { return bannerShown_; }

  // The plug-in class registered on the current engine.
  static HousePromotionPlugin& Current();

 private:
  void Show(AdOverlayKind kind);
  void Report(const std::string& report);

  std::vector<Call> calls_;
  HousePromotionScript script_;
  Ref<AdOverlay> overlay_;
  bool bannerShown_ = false;
};

}  // namespace hb::sdk
