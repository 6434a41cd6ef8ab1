/*
 * Passes ad requests from the game to the ad providers and turns the providers' events back into
 * one answer for each caller. Initialize creates and subscribes to the providers; when the last
 * one reports in, the ready ones go into two ordered lists, and a request made before that fails
 * for want of a provider. A request goes to the first provider of its list, a failure event moves
 * an index on to the next, and a timed routine covers a provider that stays silent. A rewarded
 * video that cannot open hands its AdAnswer on to the interstitial path, so both settle the same
 * caller.
 */
#include "ads/AdHelper.h"

#include <algorithm>
#include <utility>

#include "ads/AdsBannerSize.h"
#include "ads/AdsIronSource.h"
#include "platform/io/Log.h"
#include "platform/io/Text.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Time.h"
#include "utils/Development.h"

namespace Velvora::Utils {

namespace {

void Info(const std::string& text) { Development::Log(text, hb::LogType::Log); }

}  // namespace

AdHelper::~AdHelper() = default;

// Gives null, after logging an error, until Awake has registered a helper, so callers must check
// the result.
AdHelper* AdHelper::Instance() {
  if (AdHelper* registered = instance.Get()) return registered;
  hb::Log::Error("Adhelper instance is null, is this an error?");
  return nullptr;
}

// The first helper to wake becomes the shared one. A later one destroys itself and leaves the
// registered one in place.
void AdHelper::Awake() {
  if (!instance) {
    instance = this;
  } else if (instance.Get() != this) {
    hb::Destroy(*this);
  }
}

// A name without a provider class gives null. Initialize then leaves it out of the map, so it does
// not count among the providers whose set-up is awaited.
std::unique_ptr<AdsProvider> AdHelper::CreateProvider(const std::string& name) {
  if (name == AdsIronSource::NAME) return std::make_unique<AdsIronSource>();
  return nullptr;
}

// Runs once: the flag is set before any work, so a second call does nothing, even with another
// key.
void AdHelper::Initialize(const std::string& keyIronsource, UserPropertiesTracker* /*userPropertiesTracker*/) {
  if (initialized) return;
  initialized = true;
  if (!adsProvidersMap.empty()) return;

  // The whole map is filled before any set-up starts, because OnAdsProviderInitialized compares
  // its count with the map's size. Were providers added and started one by one, the first of two
  // could report while the size was still 1 and pass for the last.
  for (const std::string& name : adsProviders)
    if (!adsProvidersMap.contains(name))
      if (auto provider = CreateProvider(name)) adsProvidersMap.emplace(name, std::move(provider));

  nInitializedAdsProviders = 0;
  for (auto& [name, provider] : adsProvidersMap) {
    // Subscribed before the set-up starts, so that no event raised during the set-up is missed.
    Subscribe(*provider);
    // The tracker is not passed on: providers run their set-up without one.
    StartCoroutine(provider->Initialize(keyIronsource, nullptr));
  }
  // The video time-out handle starts out naming no routine; stopping it before the first request is
  // a no-op. Interstitial requests carry their own.
  TimeOutRewardAdsCoroutine = {};
}

// Binds each provider event to its handler here. The handlers capture this helper, so the
// subscriptions kept in providerSubscriptions must not outlive it.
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
  // With two providers the first report gives 1 and returns, the second gives 2 and fills the
  // lists, and a third would give 3 and return.
  ++nInitializedAdsProviders;
  if (nInitializedAdsProviders < static_cast<int>(adsProvidersMap.size())) return;
  // Only the last of the providers fills the lists, once; later reports find them filled.
  if (nInitializedAdsProviders > static_cast<int>(adsProvidersMap.size())) return;
  // Walks adsProviders rather than the map, so the order of the names decides which provider is
  // asked first. Readiness is sampled at this moment, separately for each kind of ad, so a
  // provider may end up in one list, both or neither.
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

// The map keeps ownership of the provider returned; an unknown name gives null.
AdsProvider* AdHelper::GetAdsProvider(const std::string& name) const {
  auto found = adsProvidersMap.find(name);
  return found == adsProvidersMap.end() ? nullptr : found->second.get();
}

// Answers by whether the provider has an interstitial ready, not by whether its set-up has
// finished. An unknown name gives false.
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
  // Losing focus counts as a pause. When a pause and a loss of focus arrive together, the state
  // already matches (paused true, focused false) and the providers are not told twice.
  if (providersPaused == !focused) return;
  OnApplicationPause(!focused);
}

// --- Interstitials ---

void AdHelper::ShowInterstitial(Callback successCallback, Callback failCallback, ClickShowAdsType clickType) {
  RequestInterstitial(std::make_shared<AdAnswer>(std::move(successCallback), std::move(failCallback)), clickType);
}

// The common entry for plain interstitials and for those standing in for a rewarded video; the
// latter bring the video's own answer, which may already have been told of a failure.
void AdHelper::RequestInterstitial(std::shared_ptr<AdAnswer> answer, ClickShowAdsType clickType) {
  Info("Ads - Trigger interstitial");
  EventFullAds_Enter();
  clickShowAdsType = clickType;
  if (interstitialProviders.empty()) {
    Info("Ads - There is no interstitial provider");
    answer->Failed();  // nothing could ever show it
    return;
  }
  // Requests are known by id because the vector may grow or shrink while a chain sleeps, which
  // would leave a pointer or reference dangling.
  const int id = ++lastInterstitialRequest;
  interstitialRequests.push_back({.id = id, .answer = std::move(answer), .clickType = clickType});
  // Started before the provider is asked: its answer may come at once and end the chain.
  hb::RoutineHandle chain = StartCoroutine(TimeOutIntertitial(id));
  if (InterstitialRequest* request = FindInterstitialRequest(id)) request->timeOut = chain;
  EventFullAds_Click();
  EventFullAds_Request();
  // Reset before the provider is asked: if it fails at once, OnInterstitialFailed moves on from
  // this index.
  iInterstitalProvider = 0;
  interstitialProviders[0]->ShowInterstitial();
  EventFullAds_User_All_Show();
}

// The pointer holds only until the list next changes, so look the request up again after every
// wait, provider call or callback. Null means that the request has been settled or forgotten.
AdHelper::InterstitialRequest* AdHelper::FindInterstitialRequest(int id) {
  for (InterstitialRequest& request : interstitialRequests)
    if (request.id == id) return &request;
  return nullptr;
}

void AdHelper::RemoveInterstitialRequest(int id) {
  std::erase_if(interstitialRequests, [id](const InterstitialRequest& request) { return request.id == id; });
}

// Shows an interstitial without recording a request, so this call has no time-out chain and no
// caller to answer.
void AdHelper::TestInterstitial() {
  if (interstitialProviders.empty()) {
    Info("Ads - There is no interstitial provider");
    return;
  }
  interstitialProviders[0]->ShowInterstitial();
}

// One request's chain: re-shows from the first provider every 3 s, four times, then gives up with
// the failure answer. It still waits LateShowSeconds for an interstitial that shows late, and then
// forgets the request. A show or a show failure stops it.
hb::Routine AdHelper::TimeOutIntertitial(int requestId) {
  for (int retry = 1;; ++retry) {
    co_await hb::WaitForSeconds{3};
    // The request may have been closed or have failed during the wait; then there is nothing left
    // to re-show.
    if (FindInterstitialRequest(requestId) == nullptr) co_return;
    // Back to the first provider, so that a failure in this round can walk the whole list again.
    iInterstitalProvider = 0;
    interstitialProviders[0]->ShowInterstitial();  // the list never empties once filled
    // Tested after the re-show, so there is one more of them than NumberRetryIntertitial: with 3,
    // they come at 3, 6, 9 and 12 seconds. No wait follows the last one, so the failure answer is
    // given right after it.
    if (retry > NumberRetryIntertitial) break;
  }
  // Looked up again because the re-show just made may have settled the request or brought it on
  // screen.
  InterstitialRequest* request = FindInterstitialRequest(requestId);
  if (request == nullptr || request->onScreen) co_return;
  EventFullAds_Fail_Load();
  IsOpeningIntertitial = false;
  // Holds the answer itself, since the failure callback may add or remove requests and so
  // invalidate the pointer.
  std::shared_ptr<AdAnswer> answer = request->answer;
  answer->Failed();
  co_await hb::WaitForSeconds{LateShowSeconds};
  // A request that came on screen during the wait stays in the list; its close will answer and
  // remove it.
  if (InterstitialRequest* late = FindInterstitialRequest(requestId); late && !late->onScreen)
    RemoveInterstitialRequest(requestId);
}

void AdHelper::OnInterstitialRequest() {
  Info("Ads - OnInterstitialRequest");
  EventFullAds_Request_Fail("Request fail");
}

// A load or open failure concerns the requests waiting for an interstitial; with none waiting it
// was the provider's own background loading, which nobody asked for.
void AdHelper::OnInterstitialFailed() {
  Info("Ads - Cannot open interstitial from ");
  IsOpeningIntertitial = false;
  // The answers are copied out first: asking the next provider may raise events at once, and the
  // callbacks may make new requests, and either can change the list.
  std::vector<std::shared_ptr<AdAnswer>> waiting;
  for (const InterstitialRequest& request : interstitialRequests)
    if (!request.onScreen) waiting.push_back(request.answer);
  if (waiting.empty()) return;
  // Moves on only when someone is waiting, so background failures leave the index alone. With two
  // providers, the first failure gives 1 and asks the second; another gives 2, past the end, and
  // the next provider to be asked is the first again, when a retry resets the index.
  ++iInterstitalProvider;
  if (iInterstitalProvider >= 0 && iInterstitalProvider < static_cast<int>(interstitialProviders.size())) {
    AdsProvider* next = interstitialProviders[iInterstitalProvider];
    Info("Ads - Try to open interstitial from " + next->Name());
    next->ShowInterstitial();
  } else {
    Info("Ads - Opening interstitial completely failed");
  }
  // Each request hears of a failure once; its chain keeps trying, and a later show still pays.
  for (const std::shared_ptr<AdAnswer>& answer : waiting)
    if (answer->Failed()) EventFullAds_Fail_Load();
}

void AdHelper::OnInterstitialRequestSuccess() {
  Info("Ads - OnInterstitialRequestSuccess");
  EventFullAds_Request_Finish();
}

void AdHelper::OnInterstitialShowSuccess() {
  Info("Ads - OnInterstitialShowSuccess");
  // Used when no request is waiting; otherwise the report carries the click type of the oldest
  // waiting request.
  ClickShowAdsType shownFor = clickShowAdsType;
  bool first = true;
  for (InterstitialRequest& request : interstitialRequests) {
    // One show serves every waiting request, while those already on screen belong to an earlier
    // show. The requests stay in the list, marked, until the close answers them.
    if (request.onScreen) continue;
    request.onScreen = true;
    StopCoroutine(request.timeOut);
    if (std::exchange(first, false)) shownFor = request.clickType;
  }
  IsOpeningIntertitial = false;
  EventFullAds_Show(shownFor);
}

// Harsher than a load failure: the waiting requests are dropped along with their chains, with no
// further retry and no wait for a late show. Requests already on screen are left to their close.
void AdHelper::OnInterstitialShowFailed() {
  Info("Ads - OnInterstitialShowFailed");
  std::vector<std::shared_ptr<AdAnswer>> failed;
  for (const InterstitialRequest& request : interstitialRequests) {
    if (request.onScreen) continue;
    StopCoroutine(request.timeOut);
    failed.push_back(request.answer);
  }
  // Erased before the callbacks run, so that a request made from inside a failure callback is not
  // swept away with the old ones.
  std::erase_if(interstitialRequests, [](const InterstitialRequest& request) { return !request.onScreen; });
  IsOpeningIntertitial = false;
  EventFullAds_Fail_Load();
  for (const std::shared_ptr<AdAnswer>& answer : failed) answer->Failed();
}

// The close answers the requests the interstitial showed for; a close that came without a show
// report answers every request there is.
void AdHelper::OnInterstitialClosed() {
  Info("Ads - OnInterstitialClosed");
  const bool anyOnScreen = std::any_of(interstitialRequests.begin(), interstitialRequests.end(),
                                       [](const InterstitialRequest& request) { return request.onScreen; });
  std::vector<std::shared_ptr<AdAnswer>> watched;
  ClickShowAdsType shownFor = clickShowAdsType;
  for (const InterstitialRequest& request : interstitialRequests) {
    // With one request on screen and one waiting, only the first is answered and the second keeps
    // its chain. With two waiting and none on screen, both are answered.
    if (anyOnScreen && !request.onScreen) continue;
    StopCoroutine(request.timeOut);
    if (watched.empty()) shownFor = request.clickType;
    watched.push_back(request.answer);
  }
  // Selects exactly the requests collected above, and does so before the callbacks, which may add
  // new ones.
  std::erase_if(interstitialRequests,
                [anyOnScreen](const InterstitialRequest& request) { return !anyOnScreen || request.onScreen; });
  // Set before the callbacks, so anything they start already sees the time of this close.
  interstitialShownTime = static_cast<float>(hb::Time::RealtimeSinceStartup());
  if (iInterstitalProvider >= 0 && iInterstitalProvider < static_cast<int>(interstitialProviders.size()))
    EventFullAds_Finish(shownFor);
  for (const std::shared_ptr<AdAnswer>& answer : watched) answer->Watched();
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
  auto answer = std::make_shared<AdAnswer>(std::move(onWatched), std::move(onFailed));
  // The running request keeps its answer and reward type, as both are replaced only after this
  // test.
  if (openingRewardVideo) {
    answer->Failed();  // one video at a time: this one is refused, and its caller hears so
    return;
  }
  rewardVideoRequest = answer;
  typeReward = type;
  if (rewardVideoProviders.empty()) {
    Info("Ads - There is no rewarded video provider");
    answer->Failed();
    return;
  }
  // Set before the provider is asked, because the handlers read it: a failure reported at once
  // must find the opening in progress to start the fallback.
  openingRewardVideo = true;
  ShowVideoRewardAdsProgress();
  // The new number tells an older time-out still asleep that it has been superseded.
  ++indexTimeout;
  TimeOutRewardAdsCoroutine = StartCoroutine(TimeOutVideoReward(indexTimeout));
}

bool AdHelper::RewardVideoAvailable() const {
  for (AdsProvider* provider : rewardVideoProviders)
    if (provider->IsRewardVideoAvailable()) return true;
  return false;
}

// Serves both the first attempt and the delayed retry, and starts each from the first provider.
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

// Only a newer request supersedes this time-out, and a newer one is accepted only once the
// opening has ended; so a video that never opens always ends its opening here.
hb::Routine AdHelper::TimeOutVideoReward(int countIndex) {
  indexTimeout = countIndex;
  co_await hb::WaitForSeconds{3};
  if (indexTimeout != countIndex) co_return;
  const bool failureCallback = rewardVideoRequest && rewardVideoRequest->HasFailureCallback();
  Info("Ads - Loading rewarded video time out " + hb::ToText(openingRewardVideo) + " isOpen " +
       hb::ToText(openingRewardVideo) + " callback " + (failureCallback ? "Action" : ""));
  EventFullAds_Request_Fail("Time out");
  // The video was watched, closed or given up during the wait, so its opening needs no ending
  // here.
  if (!openingRewardVideo) co_return;
  // Frees the way for a new video request. If this video still opens late, OnRewardVideoOpened
  // sets the flag again.
  openingRewardVideo = false;
  if (failureCallback) {
    EventVideoAds_Fail_Load();
    RequestInterstitial(rewardVideoRequest, ClickShowAdsType::NoRewardCallIntertitial);
  }
}

void AdHelper::CheckShowIntertitial() {
  // Decides once for each provider in the list, so two ready ones make two requests on one answer;
  // AdAnswer still calls its success callback only once.
  for (AdsProvider* provider : interstitialProviders) {
    if (provider->IsInterstitialReady())
      RequestInterstitial(rewardVideoRequest, ClickShowAdsType::NoRewardCallIntertitial);
    else
      StartCoroutine(TimeLoadingRewardAds(rewardVideoRequest));
  }
}

// Tries the video of `request` again, unless it was watched meanwhile or a newer request took its place.
hb::Routine AdHelper::TimeLoadingRewardAds(std::shared_ptr<AdAnswer> request) {
  co_await hb::WaitForSeconds{10};
  Info("Ads - Loading rewarded video time out 20 ");
  // The retry leaves openingRewardVideo false until the provider reports the video open. A retry
  // that fails therefore does not reach CheckShowIntertitial again, and the attempts end there.
  if (!openingRewardVideo && request == rewardVideoRequest && !request->IsWatched()) ShowVideoRewardAdsProgress();
}

void AdHelper::OnRewardVideoOpened() {
  Info("Ads - OnRewardVideoOpened");
  // Stays set while the video plays, so further requests are refused; with the time-out stopped, a
  // video longer than its 3 seconds is not replaced by an interstitial.
  openingRewardVideo = true;
  StopCoroutine(TimeOutRewardAdsCoroutine);
  EventVideoAds_Show(typeReward, clickShowAdsType);
}

void AdHelper::OnRewardVideoClosed() {
  Info("Ads - OnRewardVideoClosed");
  StopCoroutine(TimeOutRewardAdsCoroutine);
  // Cleared before the answer is given, so that the callback can ask for another video without
  // being refused. If the reward was reported earlier, Watched does nothing here.
  openingRewardVideo = false;
  if (std::shared_ptr<AdAnswer> answer = rewardVideoRequest) answer->Watched();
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
  // Lets a reward through only while a video is open or opening, so a repeated report neither
  // answers nor counts again.
  if (!openingRewardVideo) return;
  openingRewardVideo = false;
  skipNextInterstitial = true;
  if (std::shared_ptr<AdAnswer> answer = rewardVideoRequest) answer->Watched();
  EventVideoAds_Finish(typeReward, clickShowAdsType);
}

void AdHelper::OnRewardedVideoAdShowFailed() {
  // Logged before the index moves, while it still names the provider that failed.
  Info("Ads - Cannot open rewarded video from " + CurrentRewardVideoProviderName());
  ++iRewardVideoProvider;
  if (iRewardVideoProvider >= 0 && iRewardVideoProvider < static_cast<int>(rewardVideoProviders.size())) {
    AdsProvider* next = rewardVideoProviders[iRewardVideoProvider];
    Info("Ads - Try to open rewarded video from " + next->Name());
    next->ShowRewardVideo();
    return;
  }
  // Reached when no provider is left to try. Until then the flag stays set, so the caller's
  // request remains open from one provider to the next.
  if (openingRewardVideo) {
    openingRewardVideo = false;
    EventVideoAds_Fail_Load();
    CheckShowIntertitial();
  }
}

void AdHelper::OnRewardVideoClicked() {
  Info("Ads - OnRewardVideoClicked");
  EventVideoAds_Click(typeReward);
}

// --- Banners: served by the first rewarded-video provider ---

void AdHelper::ShowBannerAds(RewardType /*type*/, AdsBannerPosition position, Callback onWatched, Callback onFailed) {
  // Stored before the provider is asked, so a load failure reported at once reaches this caller
  // and not the one before.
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
                             const Callback& /*onWatched*/, const Callback& /*onFailed*/) {}

void AdHelper::HideBannerAds() {
  if (rewardVideoProviders.empty()) {
    Info("Ads - There is no rewarded video provider");
    return;
  }
  rewardVideoProviders[0]->HideBannerAds();
}

void AdHelper::OnBannerWatched() {
  // Kept after the call, unlike an ad answer: each further report calls it again until another
  // banner request replaces it.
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
