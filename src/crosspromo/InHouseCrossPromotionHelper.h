// The cross-promotion coordinator: creates the channel's provider, activates the maker's plug-in
// with a description of the device and the app, forwards show requests and turns the plug-in's
// reports into one completion callback per request (true when the promotion ended or was closed,
// false on an error).
//
//   coordinator->Initialize();                          provider made, advertising id requested;
//                                                       the answer activates the plug-in
//   coordinator->ShowIntertitialAds([](bool ok) {...}); one of three request kinds
//   coordinator->LogEvent("fullads_close");             a report from the plug-in
//
// The keys and switches are set where the coordinator is placed (SetKeys, SetShowLog,
// SetAdsProviders). Main thread only.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "crosspromo/InHouseCrossPromotionProvider.h"
#include "platform/scene/Event.h"
#include "utils/SingletonMono.h"

namespace Velvora::CrossPromotion {

class InHouseCrossPromotionHelper : public Utils::SingletonMono<InHouseCrossPromotionHelper> {
 public:
  // Set where the coordinator is placed.
  void SetKeys(std::string iosKey, std::string androidKey) {
    iosSecretKey = std::move(iosKey);
    androidSecretKey = std::move(androidKey);
  }
  void SetShowLog(bool show) { isShowLog = show; }
  void SetAdsProviders(std::vector<std::string> names) { adsProviders = std::move(names); }

  void Initialize();
  void ShowIntertitialAds(std::function<void(bool)> onComplete);
  void ShowRewardVideoAds(std::function<void(bool)> onComplete);
  void ShowRewardBannerAds(std::function<void(bool)> onComplete);
  void LogEvent(const std::string& eventData);  // a report from the plug-in

  std::string GetAdsId() const { return advertisingId; }
  std::string GetSecretKey() const;
  std::shared_ptr<InHouseCrossPromotionProvider> GetAdsProvider(const std::string& name) const;
  bool IsAdsProviderInitialized(const std::string& adsProviderName) const;

  // The activation string with its key field (the fifth) shown as "***", for the log.
  static std::string RedactParams(const std::string& params);

  // Handlers of the provider's notifications (those with an empty body have no effect).
  void OnInitIntertitialAds();
  void OnInterstitialRequest() {}
  void OnInterstitialRequestFailed() {}
  void OnInterstitialRequestSuccess() {}
  void OnInterstitialShowSuccess() {}
  void OnInterstitialClosed();
  void OnInterstitialEnd();
  void OnInterstitialError(const std::string& msg);
  void OnInterstitialClicked() {}
  void OnInitFail() {}
  void OnInitRewardAds();
  void OnRewardVideoRequest() {}
  void OnRewardVideoShowSuccess() {}
  void OnRewardVideoClosed();
  void OnRewardedVideoAdsRequestSuccess() {}
  void OnRewardedVideoAdRequestFailed() {}
  void OnRewardedVideoAdEnded();
  void OnRewardVideoError(const std::string& msg);
  void OnRewardedVideoAdClicked() {}

  std::function<void()> OnIntertitialInitEvent;
  std::function<void()> OnIntertitialEndEvent;
  std::function<void(bool)> OnIntertitialClosedEvent;
  std::function<void()> OnRewardVideoInitEvent;
  std::function<void()> OnRewardVideoEndedEvent;
  std::function<void(bool)> OnRewardVideoClosedEvent;
  std::function<void()> OnBannerEndedEvent;
  std::function<void(bool)> OnBannerClosedEvent;

  void Start() override;
  void OnApplicationPause(bool paused) override;
  bool ReceiveMessage(const std::string& method, const std::string& argument) override;

 private:
  void ActiveCPro();
  void ActiveEventAction();
  void OnAdvertisingIdentifier(const std::string& id);
  // Sends a show request to the first provider; completes `pending` with false when there is none
  // yet or the plug-in call fails, so the caller always hears back.
  void Show(std::function<void(bool)>& pending, void (InHouseCrossPromotionProvider::*show)());
  static void Complete(std::function<void(bool)>& pending, bool value);
  static void Fail(std::function<void(bool)>& pending, const std::string& message);

  bool isShowLog = true;
  std::string iosSecretKey;
  std::string androidSecretKey;
  bool initialized = false;
  std::string advertisingId;
  std::vector<std::string> adsProviders{"Crosspromotion"};
  std::map<std::string, std::shared_ptr<InHouseCrossPromotionProvider>> adsProvidersMap;
  std::vector<std::shared_ptr<InHouseCrossPromotionProvider>> interstitialProviders;
  std::vector<hb::EventToken> subscriptions_;
};

}  // namespace Velvora::CrossPromotion
