// The cross-promotion provider that calls the maker's plug-in class by its static methods and
// turns the plug-in's reports into the provider notifications.
//
//   plug-in calls, in order:  "ActiveUnity"(params)  -> set-up: "SetAdsId"(id), "InitialAds"(key)
//                             -> per request: "ShowIntertitialAds" / "ShowRewardAds" / "ShowBannerAds"
#pragma once

#include <optional>
#include <string>

#include "crosspromo/InHouseCrossPromotionProvider.h"
#include "platform/sdk/AndroidBridge.h"

namespace Velvora::CrossPromotion {

class InHouseCrossPromotionAndroid : public InHouseCrossPromotionProvider {
 public:
  static inline const std::string NAME = "CrossPromotion";
  static inline const std::string PackageClassName = "com.velvora.inhouseads2.InHouseAdsPlugin";

  std::string Name() override { return NAME; }
  void ActiveUnity(const std::string& parmas) override;
  hb::Routine Initialize() override;
  void OnApplicationPaused(bool) override {}
  void OnEnabled() override {}
  void ShowInterstitial() override;
  void ShowRewardVideo() override;
  void ShowBanner() override;
  bool IsInterstitialReady() override { return initialized; }
  bool IsRewardVideoReady() override { return initialized; }

  // Reports from a plug-in that answers the provider instead of the coordinator.
  void LogEvent(const std::string& eventData);
  void OnRewardVideoEndedJni();
  void OnRewardVideoClosedJni();
  void OnIntertitialEndJni();
  void OnIntertitialClosedJni();

  // Operations nothing in the game calls; kept for the plug-in's other hosts.
  void SetCurrentBundleId();
  void SetCurrentAppName();
  void SetCurrentVersion();
  void ActiveLog(bool isShow);

  bool Initialized() const { return initialized; }

 private:
  void Call(const char* method, const std::vector<std::string>& args = {});

  bool initialized = false;
  std::optional<hb::sdk::AndroidJavaClass> javaClass;
};

}  // namespace Velvora::CrossPromotion
