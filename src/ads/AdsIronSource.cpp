/*
 * Adapts the ironSource SDK to the provider interface: calls go down to the SDK's agent, and SDK
 * events come back up as the provider's own events. Initialize must run first, since it stores the
 * app key and runs the unit set-ups that subscribe the handlers. Two flags steer interstitials:
 * requestingInterstitial marks a running load, and showingInterstitial tells the ready handler to
 * show the ad as soon as it arrives. A close or a failed show starts the next load in the
 * background.
 */
#include "ads/AdsIronSource.h"

#include <stdexcept>

#include "ads/AdHelper.h"
#include "platform/io/Log.h"
#include "platform/io/Text.h"
#include "platform/sdk/IronSourceAgent.h"
#include "services/GameInitialManager.h"
#include "services/InitialSettingData.h"
#include "services/UserPropertiesTracker.h"
#include "utils/Development.h"

using hb::sdk::IronSource;
using hb::sdk::IronSourceAdUnits;
using hb::sdk::IronSourceBannerPosition;
using hb::sdk::IronSourceBannerSize;
using hb::sdk::IronSourceConfig;
using hb::sdk::IronSourceError;
using hb::sdk::IronSourceEvents;
using hb::sdk::IronSourcePlacement;
using Velvora::Utils::AdHelper;
using Velvora::Utils::Development;

namespace {

void Info(const std::string& text) { Development::Log(text, hb::LogType::Log); }

// The service settings; set-up without them fails like any other set-up error.
const Velvora::Utils::InitialSettingData& Settings() {
  // Initialize first calls this after InitInterstitialAds, so when the settings are null the
  // interstitial unit is already subscribed although `initialized` stays false.
  const Velvora::Utils::InitialSettingData* settings = GameInitialManager::Instance()->InitSettingData();
  if (settings == nullptr) throw std::runtime_error("no service settings");
  return *settings;
}

// Code 7 with the text "no fill" becomes "7, description : no fill".
std::string ErrorText(const IronSourceError& error) {
  return hb::ToText(error.getCode()) + ", description : " + error.getDescription();
}

// Only TOP maps to the top edge; BOTTOM and any other value go to the bottom.
IronSourceBannerPosition ToSdkPosition(AdsBannerPosition position) {
  return position == AdsBannerPosition::TOP ? IronSourceBannerPosition::TOP : IronSourceBannerPosition::BOTTOM;
}

}  // namespace

// Runs as a routine: set-up happens before the first wait, loading after it. The key is taken by
// value because a routine's reference parameter could dangle once the routine is suspended.
hb::Routine AdsIronSource::Initialize(std::string keyIronsource, ::UserPropertiesTracker* userPropertiesTracker) {
  APP_KEY = keyIronsource;
  Development::Log("Ads - Initializing IronSource:", hb::LogType::Warning);
  // Cleared before the try block, so a throw at any step up to the assignment below leaves it
  // false.
  initialized = false;
  try {
    auto& agent = IronSource::Agent();
    IronSourceConfig::Instance().setClientSideCallbacks(true);
    std::string advertiserId = agent.getAdvertiserId();
    Info("Ads - IronSource Advertiser Id : " + advertiserId);
    Info("Ads - IronSource validateIntegration");
    agent.validateIntegration();
    Info("Ads - IronSource plugin version : " + IronSource::pluginVersion());
    Info("Ads - IronSource Init");
    // The user id and the client-side callback switch are both set before InitInterstitialAds
    // makes the first init call.
    agent.setUserId(advertiserId);
    InitInterstitialAds();
    if (Settings().is_banner_active) InitBannerAds();
    // This setting only delays rewarded videos. When it is off they are set up here at once; when
    // it is on, that happens after the two one-second waits below, about 2 s later.
    if (Settings().is_intertitial_reward_active)
      hb::Log::Info("Ads init notthing");
    else
      InitRewardVideoAds();
    OnEnabled();
    initialized = true;
    if (userPropertiesTracker != nullptr)
      if (UserPropertiesTracker* tracker = UserPropertiesTracker::Instance()) tracker->SetUID(advertiserId);
  } catch (...) {
    // A failed set-up leaves `initialized` clear; the coordinator then keeps this provider off its lists.
  }
  // Raised after success and failure alike, once `initialized` holds the result, so a listener
  // must read that flag and not take the event itself as success.
  OnInitialized.Invoke();

  co_await hb::WaitForSeconds{1};
  try {
    // Loads the first interstitial in the background, so that a later ShowInterstitial can find
    // one ready. An exception here is dropped to let the routine go on to the rewarded videos.
    RequestInterstial(false);
  } catch (...) {
  }
  // Reads the settings with a null check instead of through Settings(), whose throw would leave
  // the routine from here, outside any try block.
  const Velvora::Utils::InitialSettingData* settings = GameInitialManager::Instance()->InitSettingData();
  if (settings != nullptr && settings->is_intertitial_reward_active) {
    co_await hb::WaitForSeconds{1};
    InitRewardVideoAds();
  }
}

void AdsIronSource::OnApplicationPaused(bool isPaused) {
  try {
    IronSource::Agent().onApplicationPause(isPaused);
  } catch (...) {
  }
}

bool AdsIronSource::IsBannerReady() { throw std::logic_error("AdsIronSource::IsBannerReady is not implemented"); }

bool AdsIronSource::IsRewardVideoAvailable() { return IronSource::Agent().isRewardedVideoAvailable(); }

// --- Interstitials ---

void AdsIronSource::ShowInterstitial() {
  // A call during a load returns without raising an event, and it does not turn a background load
  // into one that shows. The ad then appears only if ShowInterstitial is called again, as the
  // coordinator's re-shows do.
  if (showingInterstitial || requestingInterstitial) return;
  if (IronSource::Agent().isInterstitialReady()) {
    showingInterstitial = false;
    ShowReadyInterstitial();
  } else {
    RequestInterstial(true);
  }
}

// Starts a new series of load attempts, with the failure count back at zero. `thenShow` decides
// whether the ad is shown on arrival or kept until asked for. The flags are set before the load
// call, so an event raised from inside it already finds them in place.
void AdsIronSource::RequestInterstial(bool thenShow) {
  nInterstitialAttempts = 0;
  showingInterstitial = thenShow;
  requestingInterstitial = true;
  IronSource::Agent().loadInterstitial();
}

void AdsIronSource::ShowReadyInterstitial() {
  // Cleared first, so that the ready event of a later background load does not put an ad on screen
  // unasked.
  showingInterstitial = false;
  try {
    // The throw only jumps to the catch below, which gives a missing coordinator the same failure
    // event as an SDK exception.
    if (AdHelper::Instance() == nullptr) throw std::runtime_error("no ad coordinator");
    IronSource::Agent().showInterstitial();
    // Every show call that returns normally is followed by a click report.
    OnInterstitialClicked.Invoke();
  } catch (...) {
    OnInterstitialRequestFailed.Invoke();
  }
}

// --- Rewarded videos ---

void AdsIronSource::ShowRewardVideo() {
  // A successful call returns from inside the block. An unavailable video and an exception both
  // fall out of it to the single failure event at the end, so the coordinator can move on to its
  // next provider.
  try {
    auto& agent = IronSource::Agent();
    if (agent.isRewardedVideoAvailable()) {
      agent.showRewardedVideo();
      return;
    }
  } catch (...) {
  }
  OnRewardedVideoAdShowFailed.Invoke();
}

// --- Banners ---

void AdsIronSource::ShowbannerAds(AdsBannerSize size, AdsBannerPosition position) {
  Info("[AdsIronSource] show banner");
  try {
    // A missing coordinator and a throwing SDK both end in OnBannerAdLoadFailed. A normal return
    // only means the load was asked for; its result arrives through the handlers set up in
    // InitBannerAds.
    if (AdHelper::Instance() == nullptr) throw std::runtime_error("no ad coordinator");
    IronSource::Agent().loadBanner(IronSourceBannerSize(size.Width(), size.Height()), ToSdkPosition(position));
  } catch (...) {
    OnBannerAdLoadFailed.Invoke();
  }
}

void AdsIronSource::ShowBannerAdsPlacement(AdsBannerSize size, AdsBannerPosition position, std::string placementName) {
  Info("[AdsIronSource] show banner");
  try {
    if (AdHelper::Instance() == nullptr) throw std::runtime_error("no ad coordinator");
    IronSource::Agent().loadBanner(IronSourceBannerSize(size.Width(), size.Height()), ToSdkPosition(position),
                                   placementName);
  } catch (...) {
    OnBannerAdLoadFailed.Invoke();
  }
}

void AdsIronSource::HideBannerAds() {
  // Without a coordinator the call is dropped with no event, unlike the show calls, which report a
  // failure.
  if (AdHelper::Instance() == nullptr) return;
  IronSource::Agent().hideBanner();
}

void AdsIronSource::DestroyBannerAds() {
  if (AdHelper::Instance() == nullptr) return;
  IronSource::Agent().destroyBanner();
}

// --- Unit initialisation: each runs once, and subscribes after its init call ---

void AdsIronSource::InitInterstitialAds() {
  // Keeps a repeated Initialize from subscribing a second set of handlers, which would report each
  // ad event twice.
  if (isInitInterstitialAds) return;
  isInitInterstitialAds = true;
  IronSource::Agent().init(APP_KEY, {IronSourceAdUnits::INTERSTITIAL});
  IronSourceEvents& events = IronSourceEvents::Instance();
  // The handlers capture `this`, so none of them may stay subscribed after the provider is
  // destroyed; their tokens are collected in sdkSubscriptions.
  sdkSubscriptions.push_back(events.onInterstitialAdReadyEvent.Subscribe([this] {
    Info("Ads - IronSource interstitial ready");
    // The load is marked as finished before the show and before listeners run, so a
    // ShowInterstitial call made from a listener is not turned away as still loading.
    requestingInterstitial = false;
    if (showingInterstitial) ShowReadyInterstitial();
    OnInterstitialRequestSuccess.Invoke();
  }));
  sdkSubscriptions.push_back(events.onInterstitialAdLoadFailedEvent.Subscribe([this](const IronSourceError& error) {
    Info("Ads - IronSource interstitial not loaded, code: " + ErrorText(error));
    ++nInterstitialAttempts;
    // Retries at once until the limit, then clears both flags so that ShowInterstitial can start a
    // new series. With a limit of 3, failures 1 and 2 load again and failure 3 stops. Each failure
    // is reported below, even when a retry is under way.
    if (nInterstitialAttempts >= MAX_INTERSTITIAL_ATTEMPTS) {
      showingInterstitial = false;
      requestingInterstitial = false;
    } else {
      IronSource::Agent().loadInterstitial();
    }
    OnInterstitialRequestFailed.Invoke();
  }));
  sdkSubscriptions.push_back(events.onInterstitialAdShowSucceededEvent.Subscribe([this] {
    Info("Ads - IronSource interstitial shown");
    OnInterstitialShowSuccess.Invoke();
  }));
  sdkSubscriptions.push_back(events.onInterstitialAdShowFailedEvent.Subscribe([this](const IronSourceError& error) {
    Info("Ads - IronSource interstitial not shown, code :  " + ErrorText(error));
    if (OnInterstitialShowFailed.HandlerCount() > 0) OnInterstitialRequestFailed.Invoke();
    // Loads a replacement without showing it; the next ShowInterstitial call decides when it
    // appears.
    RequestInterstial(false);
  }));
  sdkSubscriptions.push_back(events.onInterstitialAdClickedEvent.Subscribe([this] {
    Info("Ads - IronSource interstitial clicked");
    OnInterstitialClicked.Invoke();
  }));
  sdkSubscriptions.push_back(
      events.onInterstitialAdOpenedEvent.Subscribe([] { Info("Ads - IronSource interstitial opened"); }));
  sdkSubscriptions.push_back(events.onInterstitialAdClosedEvent.Subscribe([this] {
    Info("Ads - IronSource interstitial closed");
    OnInterstitialClosed.Invoke();
    // The next ad is fetched once the current one has closed, and passing false keeps it from
    // opening by itself.
    RequestInterstial(false);
  }));
  sdkSubscriptions.push_back(events.onInterstitialAdRewardedEvent.Subscribe([this] {
    Info("Ads - IronSource interstitial rewarded");
    OnInterstitialRewareded.Invoke();
  }));
}

void AdsIronSource::InitBannerAds() {
  if (isIniBannerAds) return;
  isIniBannerAds = true;
  IronSource::Agent().init(APP_KEY, {IronSourceAdUnits::BANNER});
  IronSourceEvents& events = IronSourceEvents::Instance();
  // Links an SDK event without arguments to one of this provider's events. The inner handler
  // outlives this function, which works because `raise` refers to a member and `line` points to a
  // string literal.
  auto forward = [this](hb::Event<>& event, hb::Event<>& raise, const char* line) {
    sdkSubscriptions.push_back(event.Subscribe([&raise, line] {
      Info(line);
      raise.Invoke();
    }));
  };
  forward(events.onBannerAdLoadedEvent, OnBannerAdLoaded, "Ads - IronSource banner loaded");
  forward(events.onBannerAdClickedEvent, OnBannerAdClicked, "Ads - IronSource banner click");
  forward(events.onBannerAdLeftApplicationEvent, OnBannerAdLeftApplication, "Ads - IronSource banner left");
  forward(events.onBannerAdScreenDismissedEvent, OnBannerAdScreenDismissed, "Ads - IronSource banner dissmiss");
  forward(events.onBannerAdScreenPresentedEvent, OnBannerAdScreenPresented, "Ads - IronSource banner present");
  // Subscribed separately because this event carries an error argument and so does not fit
  // `forward`.
  sdkSubscriptions.push_back(events.onBannerAdLoadFailedEvent.Subscribe([this](const IronSourceError&) {
    Info("Ads - IronSource banner loaded fail");
    OnBannerAdLoadFailed.Invoke();
  }));
}

void AdsIronSource::InitRewardVideoAds() {
  // Initialize can reach this set-up from two places, before its first wait or after its second;
  // the flag lets only the first call through.
  if (isInitRewardVideoAds) return;
  isInitRewardVideoAds = true;
  IronSource::Agent().init(APP_KEY, {IronSourceAdUnits::REWARDED_VIDEO});
  IronSourceEvents& events = IronSourceEvents::Instance();
  sdkSubscriptions.push_back(events.onRewardedVideoAdOpenedEvent.Subscribe([this] {
    Info("Ads - IronSource rewarded video opened");
    OnRewardVideoOpened.Invoke();
  }));
  sdkSubscriptions.push_back(events.onRewardedVideoAdClosedEvent.Subscribe([this] {
    Info("Ads - IronSource rewarded video closed");
    OnRewardVideoClosed.Invoke();
  }));
  sdkSubscriptions.push_back(events.onRewardedVideoAvailabilityChangedEvent.Subscribe([this](bool available) {
    Info("Ads - IronSource rewarded video ready = " + hb::ToText(available));
    // The new state goes only to the log. Listeners get no argument and have to ask
    // IsRewardVideoAvailable.
    OnRewardedVideoAvailabilityChanged.Invoke();
  }));
  sdkSubscriptions.push_back(events.onRewardedVideoAdStartedEvent.Subscribe([this] {
    Info("Ads - IronSource rewarded video started");
    OnRewardedVideoAdStarted.Invoke();
  }));
  sdkSubscriptions.push_back(events.onRewardedVideoAdEndedEvent.Subscribe([this] {
    Info("Ads - IronSource rewarded video ended");
    OnRewardedVideoAdEnded.Invoke();
  }));
  sdkSubscriptions.push_back(
      events.onRewardedVideoAdRewardedEvent.Subscribe([this](const IronSourcePlacement& placement) {
        Info("Ads - IronSource rewarded video rewarded: amount = " + hb::ToText(placement.getRewardAmount()) +
             " name = " + placement.getRewardName());
        // The placement's amount and name are logged but not passed on, so what the player
        // receives is settled by whoever handles the event.
        OnRewardedVideoAdRewarded.Invoke();
      }));
  sdkSubscriptions.push_back(events.onRewardedVideoAdShowFailedEvent.Subscribe([this](const IronSourceError& error) {
    Info("Ads - IronSource rewarded video failed, code :  " + ErrorText(error));
    // The same event that ShowRewardVideo raises when it cannot start a video, so listeners handle
    // early and late failures in one place.
    OnRewardedVideoAdShowFailed.Invoke();
  }));
  sdkSubscriptions.push_back(events.onRewardedVideoAdClickedEvent.Subscribe([this](const IronSourcePlacement&) {
    Info("Ads - IronSource rewarded video clicked");
    OnRewardedVideoAdClicked.Invoke();
  }));
}
