// The local ad network: a desktop stand-in for the ironSource mediation SDK with the behaviour a
// player meets on a phone. It lives on a scene object "IronSource" in the persistent scene,
// created on first use, so each engine run has a fresh network.
//
// Default behaviour: init succeeds for any key; an interstitial loads 0.5 s after loadInterstitial()
// and, when shown, is an overlay with a 3-s countdown and then a close button; a rewarded video
// becomes available 1 s after its unit's init (and again after each close), plays as an overlay for
// 5 s, rewards at its end and closes on the close button; a banner is a strip at the chosen edge.
// Every callback arrives on the main thread from the network's own routines, at the earliest on the
// next frame. AdNetworkScript scripts failures (no fill, load and show failures with codes, a network
// that never answers, a user who closes videos early, a failing init).
//
// SDK calls keep the SDK's spelling (`loadInterstitial()`); the stand-in's own controls and state are
// UpperCamelCase. Calls() is a journal of the SDK calls received, in order, for tests.
#pragma once

#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/scene/RandomStream.h"
#include "platform/sdk/AdBanner.h"
#include "platform/sdk/AdNetworkScript.h"
#include "platform/sdk/AdOverlay.h"
#include "platform/sdk/IronSourceConfig.h"
#include "platform/sdk/IronSourceEvents.h"
#include "platform/sdk/IronSourceTypes.h"

namespace hb::sdk {

class IronSourceAgent final : public Component {
 public:
  // The network of the current engine; creates it on first use.
  static IronSourceAgent& Current();

  // --- SDK calls ---
  std::string getAdvertiserId();
  void validateIntegration();
  void setUserId(const std::string& userId);
  void init(const std::string& appKey, const std::vector<std::string>& adUnits);  // throws when scripted to fail
  void loadInterstitial();
  bool isInterstitialReady() const { return interstitial_ == LoadState::Ready; }
  void showInterstitial();
  bool isRewardedVideoAvailable() const { return rewardedAvailable_; }
  void showRewardedVideo();
  void loadBanner(IronSourceBannerSize size, IronSourceBannerPosition position);
  void loadBanner(IronSourceBannerSize size, IronSourceBannerPosition position, const std::string& placementName);
  void hideBanner();
  void destroyBanner();
  // The SDK's own call, which the ad provider makes; not the engine's OnApplicationPause notification.
  void onApplicationPause(bool paused);  // NOLINT(bugprone-virtual-near-miss)

  // --- The stand-in's controls and state ---
  AdNetworkScript& Script() { return script_; }
  void SetScript(AdNetworkScript script) {
    script_ = std::move(script);
    failures_.InitState(script_.failureSeed);
  }
  IronSourceEvents& Events() { return events_; }
  IronSourceConfig& Config() { return config_; }
  AdOverlay* Overlay() const { return overlay_.Get(); }  // the full-screen ad on screen, or null
  AdBanner* Banner() const { return banner_.Get(); }     // the loaded banner (maybe hidden), or null
  bool BannerVisible() const;
  bool IsUnitInitialized(std::string_view unit) const { return units_.contains(std::string(unit)); }
  bool IsPaused() const { return paused_; }
  const std::string& UserId() const { return userId_; }
  const std::string& AppKey() const { return appKey_; }
  const std::vector<std::string>& Calls() const { return calls_; }
  // Full-screen ads that went on screen in this run (shows that failed are not counted).
  int InterstitialsShown() const { return interstitialsShown_; }
  int RewardedVideosShown() const { return rewardedVideosShown_; }

  void Awake() override;  // reads "ad_network.json" from the data folder when there is one

 private:
  enum class LoadState { Idle, Loading, Ready };

  // Runs `action` after `seconds` of real time (at the earliest on the next frame).
  void Post(float seconds, std::function<void()> action);
  void ScheduleRewardedLoad();
  void LoadBannerNow(IronSourceBannerSize size, IronSourceBannerPosition position, const std::string& placementName);
  GameObject& NewChild(const char* name);
  bool FailsAtRandom();  // one draw against the script's failureChance

  AdNetworkScript script_;
  IronSourceEvents events_;
  IronSourceConfig config_;
  std::set<std::string> units_;
  std::string appKey_;  // kept for the unit inits; never logged
  std::string userId_;
  bool paused_ = false;
  LoadState interstitial_ = LoadState::Idle;
  bool rewardedAvailable_ = false;
  bool rewardedLoading_ = false;
  Ref<AdOverlay> overlay_;
  Ref<AdBanner> banner_;
  std::vector<std::string> calls_;
  RandomStream failures_{1};
  int interstitialsShown_ = 0;
  int rewardedVideosShown_ = 0;
};

// The SDK's static entry points.
class IronSource {
 public:
  static IronSourceAgent& Agent() { return IronSourceAgent::Current(); }
  static std::string pluginVersion() { return "1.0.0-local"; }
};

}  // namespace hb::sdk
