#include "ads/AdHelper.h"

#include <utility>

#include "ads/AdsBannerSize.h"
#include "ads/AdsIronSource.h"
#include "platform/scene/Engine.h"
#include "platform/io/Log.h"
#include "platform/io/Text.h"
#include "platform/scene/Time.h"
#include "utils/Development.h"

namespace Velvora::Utils {

namespace {

void Info(const std::string& text) { Development::Log(text, hb::LogType::Log); }

}  // namespace

AdHelper::~AdHelper() = default;

AdHelper* AdHelper::Instance() {
  if (AdHelper* registered = instance.Get()) return registered;
  hb::Log::Error("Adhelper instance is null, is this an error?");
  return nullptr;
}

void AdHelper::Awake() {
  if (!instance) {
    instance = this;
  } else if (instance.Get() != this) {
    hb::Destroy(*this);
  }
}

std::unique_ptr<AdsProvider> AdHelper::CreateProvider(const std::string& name) {
  if (name == AdsIronSource::NAME) return std::make_unique<AdsIronSource>();
  return nullptr;
}

void AdHelper::Initialize(std::string keyIronsource, UserPropertiesTracker* /*userPropertiesTracker*/) {
  if (initialized) return;
  initialized = true;
  if (!adsProvidersMap.empty()) return;

  for (const std::string& name : adsProviders)
    if (!adsProvidersMap.contains(name))
      if (auto provider = CreateProvider(name)) adsProvidersMap.emplace(name, std::move(provider));

  nInitializedAdsProviders = 0;
  for (auto& [name, provider] : adsProvidersMap) {
    Subscribe(*provider);
    // The tracker is not passed on: providers run their set-up without one.
    StartCoroutine(provider->Initialize(keyIronsource, nullptr));
  }
  // Both time-out handles start out naming no routine; stopping them before the first request is a no-op.
  TimeOutRewardAdsCoroutine = {};
  TimeOutIntertitialCoroutine = {};
}

void AdHelper::Subscribe(AdsProvider& provider) {
  auto on = [this](hb::Event<>& event, void (AdHelper::*handler)()) {
    providerSubscriptions.push_back(event.Subscribe([this, handler] { (this->*handler)(); }));
  };
  on(provider.OnInitialized, &AdHelper::OnAdsProviderInitialized);
  on(provider.OnInterstitialRequest, &AdHelper::OnInterstitialRequest);
  on(provider.OnInterstitialRequestFailed, &AdHelper::OnInterstitialFailed);
  on(provider.OnInterstitialRequestSuccess, &AdHelper::OnInterstitialRequestSuccess);
  on(provider.OnInterstitialShowSuccess, &AdHelper::OnInterstitialShowSuccess);
  on(provider.OnInterstitialShowFailed, &AdHelper::OnInterstitialShowFailed);
  on(provider.OnInterstitialClosed, &AdHelper::OnInterstitialClosed);
  on(provider.OnInterstitialRewareded, &AdHelper::OnInterstitialRewareded);
  on(provider.OnInterstitialClicked, &AdHelper::OnInterstitialClicked);
  on(provider.OnRewardVideoOpened, &AdHelper::OnRewardVideoOpened);
  on(provider.OnRewardVideoClosed, &AdHelper::OnRewardVideoClosed);
  on(provider.OnRewardedVideoAvailabilityChanged, &AdHelper::OnRewardedVideoAvailabilityChanged);
  on(provider.OnRewardedVideoAdStarted, &AdHelper::OnRewardedVideoAdStarted);
  on(provider.OnRewardedVideoAdEnded, &AdHelper::OnRewardedVideoAdEnded);
  on(provider.OnRewardedVideoAdRewarded, &AdHelper::OnRewardVideoWatched);
  on(provider.OnRewardedVideoAdShowFailed, &AdHelper::OnRewardedVideoAdShowFailed);
  on(provider.OnRewardedVideoAdClicked, &AdHelper::OnRewardVideoClicked);
  on(provider.OnBannerOpen, &AdHelper::OnBannerOpen);
  on(provider.OnBannerWatched, &AdHelper::OnBannerWatched);
  on(provider.OnBannerAdLoaded, &AdHelper::OnBannerAdLoaded);
  on(provider.OnBannerAdClicked, &AdHelper::OnBannerAdClicked);
  on(provider.OnBannerAdLoadFailed, &AdHelper::OnBannerAdLoadFailed);
  on(provider.OnBannerAdLeftApplication, &AdHelper::OnBannerAdLeftAppApplication);
  on(provider.OnBannerAdScreenDismissed, &AdHelper::OnBannerAdScreenDismissed);
  on(provider.OnBannerAdScreenPresented, &AdHelper::OnBannerAdScreenPresented);
}

void AdHelper::OnAdsProviderInitialized() {
  ++nInitializedAdsProviders;
  if (nInitializedAdsProviders < static_cast<int>(adsProvidersMap.size())) return;
  // Only the last of the providers fills the lists, once; later reports find them filled.
  if (nInitializedAdsProviders > static_cast<int>(adsProvidersMap.size())) return;
  for (const std::string& name : adsProviders) {
    auto found = adsProvidersMap.find(name);
    if (found == adsProvidersMap.end()) {
      Info("Ads - Ads provider " + name + " won't be used");
      continue;
    }
    AdsProvider* provider = found->second.get();
    if (provider->IsInterstitialReady()) interstitialProviders.push_back(provider);
    if (provider->IsRewardVideoReady()) rewardVideoProviders.push_back(provider);
  }
}

AdsProvider* AdHelper::GetAdsProvider(const std::string& name) const {
  auto found = adsProvidersMap.find(name);
  return found == adsProvidersMap.end() ? nullptr : found->second.get();
}

bool AdHelper::IsAdsProviderInitialized(const std::string& adsProviderName) const {
  AdsProvider* provider = GetAdsProvider(adsProviderName);
  return provider != nullptr && provider->IsInterstitialReady();
}

bool AdHelper::CanShowInterstitial() {
  Instance();
  return true;
}

void AdHelper::OnApplicationPause(bool paused) {
  providersPaused = paused;
  for (auto& [name, provider] : adsProvidersMap) provider->OnApplicationPaused(paused);
}

void AdHelper::OnApplicationFocus(bool focused) {
  if (providersPaused == !focused) return;
  OnApplicationPause(!focused);
}

// --- Interstitials ---

void AdHelper::ShowInterstitial(Callback successCallback, Callback failCallback, ClickShowAdsType clickType) {
  Info("Ads - Trigger interstitial");
  EventFullAds_Enter();
  clickShowAdsType = clickType;
  onIntertitialFailed = std::move(failCallback);
  onIntertitialWatched = std::move(successCallback);
  indexIntertitialAdsRetry = 0;
  // An earlier request's chain that is still waiting keeps running.
  TimeOutIntertitialCoroutine = StartCoroutine(TimeOutIntertitial());
  if (interstitialProviders.empty()) {
    Info("Ads - There is no interstitial provider");
    return;
  }
  EventFullAds_Click();
  EventFullAds_Request();
  iInterstitalProvider = 0;
  interstitialProviders[0]->ShowInterstitial();
  EventFullAds_User_All_Show();
}

void AdHelper::TestInterstitial() {
  if (interstitialProviders.empty()) {
    Info("Ads - There is no interstitial provider");
    return;
  }
  interstitialProviders[0]->ShowInterstitial();
}

hb::Routine AdHelper::TimeOutIntertitial() {
  co_await hb::WaitForSeconds{3};
  ++indexIntertitialAdsRetry;
  iInterstitalProvider = 0;
  // With no provider there is nothing to re-show and nothing was asked of a network: the chain
  // ends quietly, like the request itself did.
  if (interstitialProviders.empty()) {
    Info("Ads - There is no interstitial provider");
    indexIntertitialAdsRetry = 0;
    co_return;
  }
  interstitialProviders[0]->ShowInterstitial();
  if (indexIntertitialAdsRetry <= NumberRetryIntertitial) {
    TimeOutIntertitialCoroutine = StartCoroutine(TimeOutIntertitial());
  } else {
    EventFullAds_Fail_Load();
    IsOpeningIntertitial = false;
    indexIntertitialAdsRetry = 0;
    StopCoroutine(TimeOutIntertitialCoroutine);
    if (onIntertitialFailed) onIntertitialFailed();
  }
}

void AdHelper::OnInterstitialRequest() {
  Info("Ads - OnInterstitialRequest");
  EventFullAds_Request_Fail("Request fail");
}

void AdHelper::OnInterstitialFailed() {
  Info("Ads - Cannot open interstitial from ");
  IsOpeningIntertitial = false;
  indexTimeout = 0;
  StopCoroutine(TimeOutRewardAdsCoroutine);
  ++iInterstitalProvider;
  if (iInterstitalProvider >= 0 && iInterstitalProvider < static_cast<int>(interstitialProviders.size())) {
    AdsProvider* next = interstitialProviders[iInterstitalProvider];
    Info("Ads - Try to open interstitial from " + next->Name());
    next->ShowInterstitial();
  } else {
    Info("Ads - Opening interstitial completely failed");
  }
  if (onIntertitialFailed) {
    onIntertitialFailed();
    EventFullAds_Fail_Load();
  }
}

void AdHelper::OnInterstitialRequestSuccess() {
  Info("Ads - OnInterstitialRequestSuccess");
  EventFullAds_Request_Finish();
}

void AdHelper::OnInterstitialShowSuccess() {
  Info("Ads - OnInterstitialShowSuccess");
  StopCoroutine(TimeOutIntertitialCoroutine);
  IsOpeningIntertitial = false;
  EventFullAds_Show(clickShowAdsType);
}

void AdHelper::OnInterstitialShowFailed() {
  Info("Ads - OnInterstitialShowFailed");
  StopCoroutine(TimeOutIntertitialCoroutine);
  IsOpeningIntertitial = false;
  EventFullAds_Fail_Load();
}

void AdHelper::OnInterstitialClosed() {
  Info("Ads - OnInterstitialClosed");
  StopCoroutine(TimeOutIntertitialCoroutine);
  interstitialShownTime = static_cast<float>(hb::Time::RealtimeSinceStartup());
  if (iInterstitalProvider >= 0 && iInterstitalProvider < static_cast<int>(interstitialProviders.size()))
    EventFullAds_Finish(clickShowAdsType);
  if (onIntertitialWatched) onIntertitialWatched();
}

void AdHelper::OnInterstitialRewareded() {
  Info("Ads - OnInterstitialRewareded");
  IsOpeningIntertitial = false;
}

void AdHelper::OnInterstitialClicked() { Info("Ads - OnInterstitialClicked"); }

// --- Rewarded videos ---

void AdHelper::ShowRewardVideo(RewardType type, Callback onWatched, Callback onFailed) {
  clickShowAdsType = ClickShowAdsType::RewardVideoAds;
  EventVideoAds_Enter();
  if (openingRewardVideo) return;  // the new callbacks are dropped
  onRewardVideoFailed = std::move(onFailed);
  onRewardVideoWatched = std::move(onWatched);
  typeReward = type;
  if (rewardVideoProviders.empty()) {
    Info("Ads - There is no rewarded video provider");
    return;
  }
  openingRewardVideo = true;
  ShowVideoRewardAdsProgress();
  ++indexTimeout;
  TimeOutRewardAdsCoroutine = StartCoroutine(TimeOutVideoReward(indexTimeout));
}

bool AdHelper::RewardVideoAvailable() const {
  for (AdsProvider* provider : rewardVideoProviders)
    if (provider->IsRewardVideoAvailable()) return true;
  return false;
}

void AdHelper::ShowVideoRewardAdsProgress() {
  EventVideoAds_Click(typeReward);
  // The loading retry can get here after the list turned out empty; treat it as "no provider".
  if (rewardVideoProviders.empty()) {
    Info("Ads - There is no rewarded video provider");
    return;
  }
  Info("Ads - Opening rewarded video from " + rewardVideoProviders[0]->Name());
  iRewardVideoProvider = 0;
  rewardVideoProviders[0]->ShowRewardVideo();
}

std::string AdHelper::CurrentRewardVideoProviderName() const {
  // The index moves past the end on every failure until the next opening step resets it.
  if (iRewardVideoProvider >= 0 && iRewardVideoProvider < static_cast<int>(rewardVideoProviders.size()))
    return rewardVideoProviders[iRewardVideoProvider]->Name();
  return {};
}

hb::Routine AdHelper::TimeOutVideoReward(int countIndex) {
  indexTimeout = countIndex;
  co_await hb::WaitForSeconds{3};
  if (indexTimeout != countIndex) co_return;
  Info("Ads - Loading rewarded video time out " + hb::ToText(openingRewardVideo) + " isOpen " +
       hb::ToText(openingRewardVideo) + " callback " + (onRewardVideoFailed ? "Action" : ""));
  EventFullAds_Request_Fail("Time out");
  if (!openingRewardVideo) co_return;
  if (onRewardVideoFailed) {
    EventVideoAds_Fail_Load();
    ShowInterstitial(onRewardVideoWatched, onRewardVideoFailed, ClickShowAdsType::NoRewardCallIntertitial);
  }
  openingRewardVideo = false;
}

void AdHelper::CheckShowIntertitial() {
  for (AdsProvider* provider : interstitialProviders) {
    if (provider->IsInterstitialReady())
      ShowInterstitial(onRewardVideoWatched, onRewardVideoFailed, ClickShowAdsType::NoRewardCallIntertitial);
    else
      StartCoroutine(TimeLoadingRewardAds());
  }
}

hb::Routine AdHelper::TimeLoadingRewardAds() {
  co_await hb::WaitForSeconds{10};
  Info("Ads - Loading rewarded video time out 20 ");
  if (!openingRewardVideo) ShowVideoRewardAdsProgress();
}

void AdHelper::OnRewardVideoOpened() {
  Info("Ads - OnRewardVideoOpened");
  openingRewardVideo = true;
  StopCoroutine(TimeOutRewardAdsCoroutine);
  EventVideoAds_Show(typeReward, clickShowAdsType);
}

void AdHelper::OnRewardVideoClosed() {
  Info("Ads - OnRewardVideoClosed");
  StopCoroutine(TimeOutRewardAdsCoroutine);
  if (onRewardVideoWatched) {
    Callback watched = std::exchange(onRewardVideoWatched, {});
    watched();
  }
  openingRewardVideo = false;
}

void AdHelper::OnRewardedVideoAvailabilityChanged() { Info("Ads - OnRewardedVideoAvailabilityChanged"); }

void AdHelper::OnRewardedVideoAdStarted() {
  Info("Ads - OnRewardedVideoAdStarted");
  EventVideoAds_Show(typeReward, clickShowAdsType);
}

void AdHelper::OnRewardedVideoAdEnded() {
  Info("Ads - OnRewardedVideoAdEnded");
  StopCoroutine(TimeOutRewardAdsCoroutine);
  EventVideoAds_End();
}

void AdHelper::OnRewardVideoWatched() {
  Info("Ads - on reward video watched " + CurrentRewardVideoProviderName());
  StopCoroutine(TimeOutRewardAdsCoroutine);
  if (!openingRewardVideo) return;
  openingRewardVideo = false;
  skipNextInterstitial = true;
  if (onRewardVideoWatched) {
    Callback watched = std::exchange(onRewardVideoWatched, {});
    watched();
  }
  EventVideoAds_Finish(typeReward, clickShowAdsType);
}

void AdHelper::OnRewardedVideoAdShowFailed() {
  Info("Ads - Cannot open rewarded video from " + CurrentRewardVideoProviderName());
  ++iRewardVideoProvider;
  if (iRewardVideoProvider >= 0 && iRewardVideoProvider < static_cast<int>(rewardVideoProviders.size())) {
    AdsProvider* next = rewardVideoProviders[iRewardVideoProvider];
    Info("Ads - Try to open rewarded video from " + next->Name());
    next->ShowRewardVideo();
    return;
  }
  if (openingRewardVideo) {
    EventVideoAds_Fail_Load();
    CheckShowIntertitial();
    openingRewardVideo = false;
  }
}

void AdHelper::OnRewardVideoClicked() {
  Info("Ads - OnRewardVideoClicked");
  EventVideoAds_Click(typeReward);
}

// --- Banners: served by the first rewarded-video provider ---

void AdHelper::ShowBannerAds(RewardType /*type*/, AdsBannerPosition position, Callback onWatched, Callback onFailed) {
  onBannerWatched = std::move(onWatched);
  onBannerFailed = std::move(onFailed);
  iRewardVideoProvider = 0;
  if (rewardVideoProviders.empty()) {
    Info("Ads - There is no rewarded video provider");
    return;
  }
  rewardVideoProviders[0]->ShowbannerAds(AdsBannerSize(350, 100), position);
}

void AdHelper::ShowBannerAdsPlacement(RewardType /*type*/, AdsBannerPosition position, std::string placement,
                                      Callback onWatched, Callback onFailed) {
  onBannerWatched = std::move(onWatched);
  onBannerFailed = std::move(onFailed);
  iRewardVideoProvider = 0;
  if (rewardVideoProviders.empty()) {
    Info("Ads - There is no rewarded video provider");
    return;
  }
  rewardVideoProviders[0]->ShowBannerAdsPlacement(AdsBannerSize(350, 100), position, std::move(placement));
}

void AdHelper::ShowBannerAds(RewardType /*type*/, hb::sdk::IronSourceBannerPosition /*position*/,
                             Callback /*onWatched*/, Callback /*onFailed*/) {}

void AdHelper::HideBannerAds() {
  if (rewardVideoProviders.empty()) {
    Info("Ads - There is no rewarded video provider");
    return;
  }
  rewardVideoProviders[0]->HideBannerAds();
}

void AdHelper::OnBannerWatched() {
  if (onBannerWatched) onBannerWatched();
}

void AdHelper::OnBannerAdLoaded() { EventBannerAds_Show(); }

void AdHelper::OnBannerAdClicked() {
  Info("Ads - OnBannerAdClicked");
  EventBannerAds_Click();
}

void AdHelper::OnBannerAdLoadFailed() {
  if (onBannerFailed) onBannerFailed();
}

}  // namespace Velvora::Utils
