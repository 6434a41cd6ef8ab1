// The ad provider over the ironSource mediation network (here: the local ad network stand-in).
// Set-up initialises the interstitial, banner and rewarded-video units with the application key;
// interstitials are loaded, then shown when asked (at most three loads per request); every SDK
// callback becomes a "Ads - IronSource ..." log line and one of the provider's events.
#pragma once

#include <string>
#include <vector>

#include "ads/AdsProvider.h"
#include "platform/scene/Event.h"

class AdsIronSource final : public AdsProvider {
 public:
  static constexpr const char* NAME = "IronSource";
  static constexpr int MAX_INTERSTITIAL_ATTEMPTS = 3;

  std::string Name() override { return NAME; }
  hb::Routine Initialize(std::string keyIronsource, ::UserPropertiesTracker* userPropertiesTracker) override;
  void OnApplicationPaused(bool isPaused) override;
  void OnEnabled() override {}
  void ShowInterstitial() override;
  void ShowRewardVideo() override;
  void ShowbannerAds(AdsBannerSize size, AdsBannerPosition position) override;
  void ShowBannerAdsPlacement(AdsBannerSize size, AdsBannerPosition position, std::string placementName) override;
  void HideBannerAds() override;
  void DestroyBannerAds() override;
  bool IsInterstitialReady() override { return initialized; }
  bool IsRewardVideoReady() override { return initialized; }
  bool IsBannerReady() override;  // not implemented: throws std::logic_error; nothing calls it
  bool IsRewardVideoAvailable() override;

  // Load an interstitial; show it once loaded when `thenShow`.
  void RequestInterstial(bool thenShow);
  void ShowReadyInterstitial();

  bool showingInterstitial = false;  // show the interstitial as soon as it has loaded

  // Read-only views of the request state, for diagnostics and tests.
  bool RequestingInterstitial() const { return requestingInterstitial; }
  int InterstitialAttempts() const { return nInterstitialAttempts; }
  bool Initialized() const { return initialized; }

 private:
  void InitInterstitialAds();
  void InitBannerAds();
  void InitRewardVideoAds();

  std::string APP_KEY;
  bool initialized = false;
  int nInterstitialAttempts = 0;
  bool requestingInterstitial = false;
  bool isIniBannerAds = false;
  bool isInitInterstitialAds = false;
  bool isInitRewardVideoAds = false;

  std::vector<hb::EventToken> sdkSubscriptions;
};
