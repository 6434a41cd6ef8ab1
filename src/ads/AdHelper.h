// The ad coordinator: the one place where the game asks for ads. It creates the ad providers,
// wires their events to its handlers, runs their set-up, and serves interstitials (with a time-out
// chain that re-shows at 3, 6, 9 and 12 s), rewarded videos (3-s open time-out, fall-through to the
// next provider, fallback to an interstitial, 10-s loading retry) and banners. Every step goes to
// analytics through the Event... operations and most to the development log ("Ads - ...").
//
// Each request keeps its own callbacks (an AdAnswer) and is answered once: the failure callback at
// most once, the success callback at most once and also after a failure, when the ad shows late.
// Provider events answer only the requests waiting for them; a provider's background loading
// answers nobody. Overlapping interstitial requests each run their own time-out chain, and one
// interstitial on screen answers every request that was waiting when it showed. A rewarded video
// and its fallback interstitials share one answer. A request that cannot be served (no provider,
// or a video while another is opening) is answered with its failure at once.
//
// It does not pace interstitials: it shows one whenever asked. Timed routines run on this component.
//
//   AdHelper::Instance()->Initialize(key, tracker)     once; later calls do nothing
//   ShowInterstitial(onClosed, onFailed, ClickShowAdsType::IntertitialAds)
//   ShowRewardVideo(RewardType::Ruby, onWatched, onFailed)
//   ShowBannerAds(RewardType::Ruby, AdsBannerPosition::BOTTOM, onWatched, onFailed)
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ads/AdAnswer.h"
#include "ads/AdsBannerPosition.h"
#include "ads/AdsProvider.h"
#include "ads/ClickShowAdsType.h"
#include "ads/RewardType.h"
#include "platform/scene/Component.h"
#include "platform/scene/Event.h"
#include "platform/scene/Object.h"
#include "platform/scene/Routine.h"
#include "platform/scene/Value.h"
#include "platform/sdk/IronSourceTypes.h"

class UserPropertiesTracker;

namespace Velvora::Utils {

class AdHelper : public hb::Component {
 public:
  using Callback = std::function<void()>;

  static constexpr int NumberRetryIntertitial = 3;
  // How long an interstitial request that gave up still takes an interstitial that shows late (the
  // provider may still be loading the one its last re-show asked for).
  static constexpr float LateShowSeconds = 30;

  // Set in the scene: provider names in priority order, and the (unread) ads switch.
  std::vector<std::string> adsProviders{"IronSource"};
  bool adsEnabled = false;

  AdHelper() = default;
  ~AdHelper() override;

  // The registered coordinator; null (with an error line in the engine log) when there is none.
  static AdHelper* Instance();

  // --- Set-up and interstitials ---
  void Initialize(const std::string& keyIronsource, UserPropertiesTracker* userPropertiesTracker);
  bool isAdsEnabled() const { return adsEnabled; }
  void isAdsEnabled(bool enabled) { adsEnabled = enabled; }
  void SetNoAds(bool isNoAds) { adsEnabled = !isNoAds; }
  AdsProvider* GetAdsProvider(const std::string& name) const;
  bool IsAdsProviderInitialized(const std::string& adsProviderName) const;
  void ShowInterstitial(Callback successCallback, Callback failCallback, ClickShowAdsType clickShowAdsType);
  void TestInterstitial();
  void SkipNextInterstitialTrigger() { skipNextInterstitial = true; }
  static bool CanShowInterstitial();
  void OnInterstitialShowSuccess();
  void OnInterstitialShowFailed();

  // --- Rewarded videos and banners ---
  void ShowRewardVideo(RewardType type, Callback onWatched, Callback onFailed);
  bool RewardVideoAvailable() const;
  bool LoadingRewardVideo() const { return openingRewardVideo; }
  int RewardVideoProviderCount() const { return static_cast<int>(rewardVideoProviders.size()); }
  void OnRewardVideoClicked();
  bool IsBannerReady() const { return true; }
  void ShowBannerAds(RewardType type, AdsBannerPosition position, Callback onWatched, Callback onFailed);
  void ShowBannerAdsPlacement(RewardType type, AdsBannerPosition position, std::string placement, Callback onWatched,
                              Callback onFailed);
  // Takes the network SDK's own position type. It shows nothing and calls neither callback: the
  // level set-up calls it and ignores the outcome, and banners are asked for through the overload
  // above (which the developer console uses).
  void ShowBannerAds(RewardType type, hb::sdk::IronSourceBannerPosition position, const Callback& onWatched,
                     const Callback& onFailed);
  void HideBannerAds();
  void DestroyBannerAds() {}

  // --- Analytics reports ---
  void EventFullAds_Enter();
  void EventFullAds_Click();
  void EventFullAds_Request();
  void EventFullAds_User_All_Show();
  void EventFullAds_Request_Finish();
  void EventFullAds_Request_Fail(const std::string& error);
  void EventFullAds_Show(ClickShowAdsType clickShowAdsType);
  void EventFullAds_Finish(ClickShowAdsType clickShowAdsType);
  void EventFullAds_Fail_Load();
  void EventVideoAds_Enter();
  void EventVideoAds_Click(RewardType rewardType);
  void EventVideoAds_Show(RewardType rewardType, ClickShowAdsType clickShowAdsType);
  void EventVideoAds_End();
  void EventVideoAds_Finish(RewardType rewardType, ClickShowAdsType clickShowAdsType);
  void EventVideoAds_Fail_Load();
  void EventBannerAds_Show();
  void EventBannerAds_Click();
  static std::string ConvertTypeReward(RewardType rewardType);
  static std::string ConvertTypeClick(ClickShowAdsType clickShowAdsType);

  void Awake() override;
  void OnApplicationPause(bool paused) override;
  // On the desktop a window that loses focus is a paused application: the change goes to the
  // providers as a pause or resume, unless it repeats the state they were last given.
  void OnApplicationFocus(bool focused) override;

 protected:
  // Makes the provider registered under `name`; null for names that have no provider ("IronSource"
  // is the only one). Tests override it to stand other providers in.
  virtual std::unique_ptr<AdsProvider> CreateProvider(const std::string& name);

 private:
  // One interstitial request: whom to answer, why it was asked, and its own time-out chain.
  struct InterstitialRequest {
    int id = 0;
    std::shared_ptr<AdAnswer> answer;
    ClickShowAdsType clickType = ClickShowAdsType::IntertitialAds;
    hb::RoutineHandle timeOut;
    bool onScreen = false;  // an interstitial showed while it waited; its close answers it
  };

  void Subscribe(AdsProvider& provider);
  void OnAdsProviderInitialized();
  void RequestInterstitial(std::shared_ptr<AdAnswer> answer, ClickShowAdsType clickType);
  InterstitialRequest* FindInterstitialRequest(int id);
  void RemoveInterstitialRequest(int id);
  hb::Routine TimeOutIntertitial(int requestId);
  hb::Routine TimeOutVideoReward(int countIndex);
  hb::Routine TimeLoadingRewardAds(std::shared_ptr<AdAnswer> request);
  void ShowVideoRewardAdsProgress();
  void CheckShowIntertitial();
  std::string CurrentRewardVideoProviderName() const;

  // Provider event handlers.
  void OnInterstitialRequest();
  void OnInterstitialFailed();
  void OnInterstitialRequestSuccess();
  void OnInterstitialClosed();
  void OnInterstitialRewareded();
  void OnInterstitialClicked();
  void OnRewardVideoOpened();
  void OnRewardVideoClosed();
  void OnRewardedVideoAvailabilityChanged();
  void OnRewardedVideoAdStarted();
  void OnRewardedVideoAdEnded();
  void OnRewardVideoWatched();
  void OnRewardedVideoAdShowFailed();
  void OnBannerOpen() {}
  void OnBannerWatched();
  void OnBannerAdLoaded();
  void OnBannerAdClicked();
  void OnBannerAdLoadFailed();
  void OnBannerAdLeftAppApplication() {}
  void OnBannerAdScreenDismissed() {}
  void OnBannerAdScreenPresented() {}

  // Sends one event to every analytics back-end but attribution; `parameters` may be null.
  void Report(const std::string& eventName, const hb::ValueMap* parameters);

  std::map<std::string, std::unique_ptr<AdsProvider>> adsProvidersMap;
  int nInitializedAdsProviders = 0;
  std::vector<AdsProvider*> interstitialProviders;  // owned by adsProvidersMap
  int iInterstitalProvider = 0;
  float interstitialShownTime = 0;
  std::vector<AdsProvider*> rewardVideoProviders;  // owned by adsProvidersMap
  int iRewardVideoProvider = 0;
  RewardType typeReward = RewardType::Ruby;
  bool openingRewardVideo = false;
  int indexTimeout = 0;
  ClickShowAdsType clickShowAdsType = ClickShowAdsType::RewardVideoAds;
  bool IsOpeningIntertitial = false;
  Callback onBannerFailed;
  Callback onBannerWatched;
  bool skipNextInterstitial = false;
  hb::RoutineHandle TimeOutRewardAdsCoroutine;
  static inline hb::Ref<AdHelper> instance;
  bool initialized = false;
  std::vector<InterstitialRequest> interstitialRequests;  // oldest first
  int lastInterstitialRequest = 0;
  std::shared_ptr<AdAnswer> rewardVideoRequest;  // the answer of the latest accepted video request
  hb::ValueMap allParamsDics;                    // reused by the two-parameter video reports
  std::vector<hb::EventToken> providerSubscriptions;
  bool providersPaused = false;  // the last pause state handed to the providers
};

}  // namespace Velvora::Utils
