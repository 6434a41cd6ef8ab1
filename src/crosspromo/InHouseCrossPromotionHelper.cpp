/*
 * Runs the channel from activation to the answer of each request. Initialize creates the provider
 * and asks for the advertising id; once a non-empty id arrives, the activation string goes to the
 * plug-in, and only then are the events subscribed and provider set-up started. A show request
 * stores its callback in a member and calls the first provider. Reports come back through
 * ReceiveMessage and LogEvent or through provider events, and both ways end in the same handlers,
 * which complete the stored callback.
 */
#include "crosspromo/InHouseCrossPromotionHelper.h"

#include <algorithm>
#include <exception>

#include "crosspromo/IPManager.h"
#include "crosspromo/InHouseCrossPromotionAndroid.h"
#include "crosspromo/InHouseEventCallback.h"
#include "platform/io/Log.h"
#include "platform/io/Text.h"
#include "platform/scene/Application.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SystemInfo.h"
#include "platform/sdk/AdvertisingIdentifier.h"

namespace Velvora::CrossPromotion {
namespace {

const std::string kPrefix = "[CrossPromotion: ] ";

// The system language as the plug-in expects it: the English name without spaces.
std::string LanguageWithoutSpaces() {
  std::string language = hb::Application::SystemLanguage();
  std::erase(language, ' ');
  // An empty language would leave an empty field in the activation string, so it gets a word of
  // its own.
  return language.empty() ? "Unknown" : language;
}

}  // namespace

void InHouseCrossPromotionHelper::Initialize() {
  // The provider has to exist before the id is requested, because the answer uses the provider
  // list.
  ActiveCPro();
  // The answer may come later, so the callback tests this reference before it touches the
  // component.
  hb::Ref<InHouseCrossPromotionHelper> self = this;
  hb::sdk::AdvertisingIdentifier::RequestAdvertisingIdentifierAsync(
      [self](const std::string& id, bool /*trackingEnabled*/, const std::string& /*error*/) {
        if (self) self->OnAdvertisingIdentifier(id);
      });
}

// Fills the map first, then builds the ordered list by looking each configured name up in it. A
// name without a provider is skipped: "Crosspromotion" plus an unknown name gives one entry. The
// key is spelled with a small p, unlike the provider's own NAME, and lookups must use the key's
// spelling.
void InHouseCrossPromotionHelper::ActiveCPro() {
  if (initialized) return;
  initialized = true;
  if (!adsProvidersMap.empty()) return;
  if (std::find(adsProviders.begin(), adsProviders.end(), "Crosspromotion") != adsProviders.end())
    adsProvidersMap["Crosspromotion"] = std::make_shared<InHouseCrossPromotionAndroid>();
  for (const std::string& name : adsProviders)
    if (auto provider = GetAdsProvider(name)) interstitialProviders.push_back(provider);
}

void InHouseCrossPromotionHelper::OnAdvertisingIdentifier(const std::string& id) {
  // Stored before anything else, since the provider's set-up reads it back through GetAdsId.
  advertisingId = id;
  if (advertisingId.empty()) return;  // no identifier: the channel stays inactive

  std::string params;
  try {
    // The order matters to RedactParams, which finds the key by counting fields. Putting a field
    // in front of the key would mask the wrong one in the log.
    const std::string fields[] = {advertisingId,
                                  hb::Application::Identifier(),
                                  hb::Application::Version(),
                                  hb::Application::ProductName(),
                                  GetSecretKey(),
                                  hb::ToText(isShowLog),
                                  hb::SystemInfo::DeviceModel(),
                                  hb::SystemInfo::DeviceName(),
                                  hb::SystemInfo::DeviceType(),
                                  hb::SystemInfo::OperatingSystem(),
                                  LanguageWithoutSpaces(),
                                  IPManager::GetLocalIPAddress()};
    // Each of the twelve fields is closed by a semicolon and two more follow, so the string ends
    // in three.
    for (const std::string& field : fields) params += field + ";";
    params += ";;";
  } catch (const std::exception& error) {
    // No IPv4 address: the channel stays inactive.
    hb::Log::Error(kPrefix + "activation stopped: " + error.what());
    return;
  }
  // The key travels to the plug-in but never into the log.
  hb::Log::Info(kPrefix + "params 2 " + RedactParams(params));
  if (!interstitialProviders.empty()) interstitialProviders.front()->ActiveUnity(params);
  // Comes after ActiveUnity because this starts the provider's set-up, and the plug-in is to be
  // activated before it receives "SetAdsId" and "InitialAds".
  ActiveEventAction();
}

void InHouseCrossPromotionHelper::ActiveEventAction() {
  for (auto& [name, provider] : adsProvidersMap) {
    InHouseCrossPromotionProvider& p = *provider;
    // Adapts a member handler to the event's callback without arguments. The token is kept in the
    // component that the callback captures.
    auto on = [this](hb::Event<>& event, void (InHouseCrossPromotionHelper::*handler)()) {
      subscriptions_.push_back(event.Subscribe([this, handler] { (this->*handler)(); }));
    };
    on(p.OnInitIntertitialAds, &InHouseCrossPromotionHelper::OnInitIntertitialAds);
    on(p.OnInterstitialRequest, &InHouseCrossPromotionHelper::OnInterstitialRequest);
    on(p.OnInterstitialRequestFailed, &InHouseCrossPromotionHelper::OnInterstitialRequestFailed);
    on(p.OnInterstitialRequestSuccess, &InHouseCrossPromotionHelper::OnInterstitialRequestSuccess);
    on(p.OnInterstitialShowSuccess, &InHouseCrossPromotionHelper::OnInterstitialShowSuccess);
    on(p.OnInterstitialClosed, &InHouseCrossPromotionHelper::OnInterstitialClosed);
    on(p.OnInterstitialEnd, &InHouseCrossPromotionHelper::OnInterstitialEnd);
    on(p.OnInterstitialClicked, &InHouseCrossPromotionHelper::OnInterstitialClicked);
    on(p.OnInitRewardAds, &InHouseCrossPromotionHelper::OnInitRewardAds);
    on(p.OnRewardVideoRequest, &InHouseCrossPromotionHelper::OnRewardVideoRequest);
    on(p.OnRewardVideoShowSuccess, &InHouseCrossPromotionHelper::OnRewardVideoShowSuccess);
    on(p.OnRewardVideoClosed, &InHouseCrossPromotionHelper::OnRewardVideoClosed);
    on(p.OnRewardedVideoAdsRequestSuccess, &InHouseCrossPromotionHelper::OnRewardedVideoAdsRequestSuccess);
    on(p.OnRewardedVideoAdEnded, &InHouseCrossPromotionHelper::OnRewardedVideoAdEnded);
    on(p.OnRewardedVideoAdRequestFailed, &InHouseCrossPromotionHelper::OnRewardedVideoAdRequestFailed);
    on(p.OnRewardedVideoAdClicked, &InHouseCrossPromotionHelper::OnRewardedVideoAdClicked);
    // Started after the subscriptions, so a notification raised during set-up already finds its
    // handler.
    StartCoroutine(p.Initialize());
  }
}

// Steps past four semicolons to the start of the fifth field and replaces the text up to the next
// one. For "a;b;c;d;KEY;True;" start is 8 and end is 11, which gives "a;b;c;d;***;True;". A string
// without a closed fifth field comes back unchanged.
std::string InHouseCrossPromotionHelper::RedactParams(const std::string& params) {
  std::size_t start = 0;
  for (int field = 0; field < 4; ++field) {
    start = params.find(';', start);
    if (start == std::string::npos) return params;
    ++start;
  }
  const std::size_t end = params.find(';', start);
  if (end == std::string::npos || end == start) return params;  // an empty key has nothing to hide
  return params.substr(0, start) + "***" + params.substr(end);
}

std::string InHouseCrossPromotionHelper::GetSecretKey() const {
  // Every platform name other than "IPhonePlayer" gets the Android key, desktop included.
  return hb::Application::Platform() == "IPhonePlayer" ? iosSecretKey : androidSecretKey;
}

std::shared_ptr<InHouseCrossPromotionProvider> InHouseCrossPromotionHelper::GetAdsProvider(
    const std::string& name) const {
  auto found = adsProvidersMap.find(name);
  return found == adsProvidersMap.end() ? nullptr : found->second;
}

bool InHouseCrossPromotionHelper::IsAdsProviderInitialized(const std::string& adsProviderName) const {
  auto provider = GetAdsProvider(adsProviderName);
  // An unknown name gives false, as does a provider whose set-up has not run.
  return provider && provider->IsInterstitialReady();
}

// Takes the stored callback by reference, so that completing it also empties the member. When the
// provider call returns normally nothing is completed here; the callback waits for a report from
// the plug-in.
void InHouseCrossPromotionHelper::Show(std::function<void(bool)>& pending,
                                       void (InHouseCrossPromotionProvider::*show)()) {
  if (interstitialProviders.empty()) {
    // Asked before the channel was brought up: say no at once rather than wait for nothing.
    Complete(pending, false);
    return;
  }
  try {
    (interstitialProviders.front().get()->*show)();
  } catch (const std::exception& error) {
    Fail(pending, error.what());
  }
}

void InHouseCrossPromotionHelper::ShowIntertitialAds(std::function<void(bool)> onComplete) {
  // Stored before the call, so a report that arrives during the call finds it. There is one slot
  // for this kind of request, and a new request replaces what it holds.
  OnIntertitialClosedEvent = std::move(onComplete);
  Show(OnIntertitialClosedEvent, &InHouseCrossPromotionProvider::ShowInterstitial);
}

void InHouseCrossPromotionHelper::ShowRewardVideoAds(std::function<void(bool)> onComplete) {
  // Reward videos have their own slot, so one can wait alongside an interstitial.
  OnRewardVideoClosedEvent = std::move(onComplete);
  Show(OnRewardVideoClosedEvent, &InHouseCrossPromotionProvider::ShowRewardVideo);
}

void InHouseCrossPromotionHelper::ShowRewardBannerAds(std::function<void(bool)> onComplete) {
  // The banner's callback is kept but nothing reports a banner's end.
  OnBannerClosedEvent = std::move(onComplete);
  if (interstitialProviders.empty()) return;
  try {
    interstitialProviders.front()->ShowBanner();
  } catch (const std::exception& error) {
    hb::Log::Error("ad request failed to load: " + std::string(error.what()));
  }
}

// Most reports must match exactly, but the two error reports are searched for within the text, so
// they may carry details. "fullads_error: timeout" reaches OnInterstitialError, and the whole text
// becomes the logged message.
void InHouseCrossPromotionHelper::LogEvent(const std::string& eventData) {
  using E = InHouseEventCallback;
  // Every test is made; none ends the sequence.
  if (eventData == E::Cpro_init_fail) OnInitFail();
  if (eventData == E::videoads_init) OnInitRewardAds();
  if (eventData == E::videoads_end) OnRewardedVideoAdEnded();
  if (eventData == E::videoads_close) OnRewardVideoClosed();
  if (eventData.find(E::videoads_error) != std::string::npos) OnRewardVideoError(eventData);
  if (eventData == E::fullads_init) OnInitIntertitialAds();
  if (eventData == E::fullads_end) OnInterstitialEnd();
  if (eventData == E::fullads_close) OnInterstitialClosed();
  if (eventData.find(E::fullads_error) != std::string::npos) OnInterstitialError(eventData);
}

void InHouseCrossPromotionHelper::Complete(std::function<void(bool)>& pending, bool value) {
  if (!pending) return;
  // The slot is emptied before the callback runs, so the callback can start a new request without
  // having it wiped afterwards. It also keeps the answer single: "fullads_end" completes with
  // true, and a "fullads_close" after it finds the slot empty.
  auto callback = std::exchange(pending, {});
  callback(value);
}

void InHouseCrossPromotionHelper::Fail(std::function<void(bool)>& pending, const std::string& message) {
  // With no request waiting, the error is dropped without a log line.
  if (!pending) return;
  hb::Log::Error("ad request failed to load: " + message);
  Complete(pending, false);
}

void InHouseCrossPromotionHelper::OnInitIntertitialAds() {
  // Unlike a completion callback, this hook stays set and runs again on a repeated report.
  if (OnIntertitialInitEvent) OnIntertitialInitEvent();
}
// End and close both count as success; whichever comes first answers the request.
void InHouseCrossPromotionHelper::OnInterstitialClosed() { Complete(OnIntertitialClosedEvent, true); }
void InHouseCrossPromotionHelper::OnInterstitialEnd() { Complete(OnIntertitialClosedEvent, true); }
void InHouseCrossPromotionHelper::OnInterstitialError(const std::string& msg) { Fail(OnIntertitialClosedEvent, msg); }
void InHouseCrossPromotionHelper::OnInitRewardAds() {
  if (OnRewardVideoInitEvent) OnRewardVideoInitEvent();
}
void InHouseCrossPromotionHelper::OnRewardVideoClosed() { Complete(OnRewardVideoClosedEvent, true); }
void InHouseCrossPromotionHelper::OnRewardedVideoAdEnded() { Complete(OnRewardVideoClosedEvent, true); }
void InHouseCrossPromotionHelper::OnRewardVideoError(const std::string& msg) { Fail(OnRewardVideoClosedEvent, msg); }

// Keeps the object through scene changes, so stored callbacks and the receiver of reports outlive
// the scene that started them.
void InHouseCrossPromotionHelper::Start() { GetEngine().DontDestroyOnLoad(GetGameObject()); }

void InHouseCrossPromotionHelper::OnApplicationPause(bool paused) {
  for (auto& [name, provider] : adsProvidersMap) provider->OnApplicationPaused(paused);
}

bool InHouseCrossPromotionHelper::ReceiveMessage(const std::string& method, const std::string& argument) {
  // False tells the sender that the method is not handled here. A "LogEvent" with an unknown text
  // still returns true.
  if (method != "LogEvent") return false;
  LogEvent(argument);
  return true;
}

}  // namespace Velvora::CrossPromotion
