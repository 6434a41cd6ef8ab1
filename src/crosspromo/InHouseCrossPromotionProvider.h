// The contract of a cross-promotion provider: sixteen notifications the coordinator subscribes to,
// and the operations it calls. The one implementation talks to the maker's plug-in
// (InHouseCrossPromotionAndroid).
#pragma once

#include <string>

#include "platform/scene/Event.h"
#include "platform/scene/Routine.h"

namespace Velvora::CrossPromotion {

class InHouseCrossPromotionProvider {
 public:
  virtual ~InHouseCrossPromotionProvider() = default;

  // Notifications, in the order the coordinator subscribes its handlers.
  hb::Event<> OnInitIntertitialAds;
  hb::Event<> OnInterstitialRequest;
  hb::Event<> OnInterstitialRequestFailed;
  hb::Event<> OnInterstitialRequestSuccess;
  hb::Event<> OnInterstitialShowSuccess;
  hb::Event<> OnInterstitialClosed;
  hb::Event<> OnInterstitialEnd;
  hb::Event<> OnInterstitialClicked;
  hb::Event<> OnInitRewardAds;
  hb::Event<> OnRewardVideoRequest;
  hb::Event<> OnRewardVideoShowSuccess;
  hb::Event<> OnRewardVideoClosed;
  hb::Event<> OnRewardedVideoAdsRequestSuccess;
  hb::Event<> OnRewardedVideoAdEnded;
  hb::Event<> OnRewardedVideoAdRequestFailed;
  hb::Event<> OnRewardedVideoAdClicked;

  virtual std::string Name() = 0;
  virtual void ActiveUnity(const std::string& parmas) = 0;  // hands the activation string to the plug-in
  virtual hb::Routine Initialize() = 0;                     // set-up, run on the coordinator
  virtual void OnApplicationPaused(bool isPaused) = 0;
  virtual void OnEnabled() = 0;
  virtual void ShowInterstitial() = 0;
  virtual void ShowRewardVideo() = 0;
  virtual void ShowBanner() = 0;
  virtual bool IsInterstitialReady() = 0;
  virtual bool IsRewardVideoReady() = 0;

 protected:
  InHouseCrossPromotionProvider() = default;
};

}  // namespace Velvora::CrossPromotion
