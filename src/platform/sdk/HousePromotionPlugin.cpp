/*
 * Answers the plug-in's static calls by method name, shows promotions as overlays and sends the
 * outcomes back as report strings. CallStatic records the call and hands the two full-screen kinds
 * to Show, whose overlay handlers later call Report. Report posts through the callback host, so a
 * caller gets its return value before the matching report. One overlay can be up at a time,
 * tracked in overlay_.
 */
#include "platform/sdk/HousePromotionPlugin.h"

#include <memory>
#include <utility>

#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/sdk/PlatformCallbackHost.h"

namespace hb::sdk {
HousePromotionPlugin& HousePromotionPlugin::Current() {
  auto found = Engine::Current().Facility<AndroidClassRegistry>().Find(kClassName);
  auto* plugin = dynamic_cast<HousePromotionPlugin*>(found.get());
  // Thrown both when nothing is registered under the name and when the registered class is of
  // another type.
  if (plugin == nullptr) throw AndroidJavaException(std::string("no desktop stand-in for ") + kClassName);
  return *plugin;
}

std::optional<int> HousePromotionPlugin::CallStatic(const std::string& method, const std::vector<std::string>& args) {
  calls_.push_back({method, args});
  if (method == "ActiveUnity") return 0;
  if (method == "SetAdsId" || method == "InitialAds" || method == "SetCurrentBundleId" ||
      method == "SetCurrentAppName" || method == "SetCurrentVersion")
    return std::nullopt;
  if (method == "ShowIntertitialAds") {
    Show(AdOverlayKind::Interstitial);
    return std::nullopt;
  }
  if (method == "ShowRewardAds") {
    Show(AdOverlayKind::RewardedVideo);
    return std::nullopt;
  }
  if (method == "ShowBannerAds") {
    bannerShown_ = true;
    Report("bannerads_show");
    return std::nullopt;
  }
  // An unknown method is taken off the record again, so Calls() lists accepted calls only.
  calls_.pop_back();
  throw AndroidJavaException(std::string("java.lang.NoSuchMethodError: ") + kClassName + "." + method);
}

void HousePromotionPlugin::Show(AdOverlayKind kind) {
  const bool full = kind == AdOverlayKind::Interstitial;
  const std::string prefix = full ? "fullads_" : "videoads_";
  if (script_.failNextShows > 0 || overlay_) {
    // A show refused because a promotion is already up does not use up a scripted failure.
    if (!overlay_) --script_.failNextShows;
    Report(prefix + "error " + (overlay_ ? "a promotion is already on screen" : script_.errorText));
    return;
  }
  PlatformCallbackHost& host = PlatformCallbackHost::Current();
  AdOverlay::Handlers handlers;
  // The handlers run after Show has returned, so they hold their own copy of the prefix.
  handlers.countdownEnded = [this, prefix] { Report(prefix + "end"); };
  handlers.closed = [this, prefix] {
    overlay_.Reset();
    Report(prefix + "close");
  };
  handlers.clicked = [this, prefix] { Report(prefix + "click"); };
  const float seconds = full ? script_.fullCountdownSeconds : script_.videoCountdownSeconds;
  overlay_ = &host.NewChild(full ? "HousePromotionOverlay" : "HousePromotionVideoOverlay")
                  .AddComponent<AdOverlay>(kind, seconds, -1.0f, std::move(handlers));
  Report(prefix + "show");
}

void HousePromotionPlugin::Report(const std::string& report) {
  // The receiver's name is read when the post runs, so a change to the script before then still
  // applies.
  PlatformCallbackHost::Current().Post(
      0, [this, report] { UnitySendMessage(script_.receiverObject, "LogEvent", report); });
}

}  // namespace hb::sdk
