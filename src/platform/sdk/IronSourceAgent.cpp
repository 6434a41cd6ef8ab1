/*
 * Simulates an ad network inside the engine: loads become timed posts, shows create overlay
 * objects, and outcomes are raised as SDK events. SDK calls are first noted in calls_, then
 * checked against the script and the state of the ad unit. Answers go through Post, a coroutine on
 * this component, instead of being raised directly in the call. The caller loads interstitials
 * itself, while rewarded videos load on their own after init and after a close. Both kinds share
 * overlay_, so one full-screen ad is up at a time; the banner is tracked separately.
 */
#include "platform/sdk/IronSourceAgent.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/io/LocalFile.h"
#include "platform/io/Log.h"
#include "platform/io/Text.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Routine.h"

namespace hb::sdk {

namespace {

// The script is a handful of keys.
constexpr std::uint64_t kMaxScriptBytes = 64 * 1024;

// Both parameters are taken by value so that they live in the coroutine frame; a reference could
// dangle once the caller has returned and the wait is still running.
Routine After(float seconds, std::function<void()> action) {
  co_await WaitForSecondsRealtime{seconds};
  action();
}

const char* PositionName(IronSourceBannerPosition position) {
  return position == IronSourceBannerPosition::TOP ? "TOP" : "BOTTOM";
}

}  // namespace

IronSourceAgent& IronSourceAgent::Current() {
  Engine& engine = Engine::Current();
  // An agent already on a root object of the persistent scene is reused; otherwise one is created
  // on first use. IronSourceEvents and IronSourceConfig come through here too, so asking for
  // either can create the agent.
  for (GameObject* root : engine.PersistentScene().RootObjects())
    if (auto* agent = root->GetComponent<IronSourceAgent>()) return *agent;
  GameObject& object = engine.PersistentScene().CreateObject("IronSource");
  return object.AddComponent<IronSourceAgent>();
}

IronSourceEvents& IronSourceEvents::Instance() { return IronSourceAgent::Current().Events(); }

IronSourceConfig& IronSourceConfig::Instance() { return IronSourceAgent::Current().Config(); }

void IronSourceAgent::Awake() {
  const std::string& dataDir = GetEngine().PersistentDataPath();
  if (dataDir.empty()) return;
  std::filesystem::path file = std::filesystem::path(dataDir) / "ad_network.json";
  std::string text, why;
  // On failure `text` holds the reason instead of the content. An empty reason keeps the default
  // behaviour without a warning.
  if (!LocalFile::ReadText(file, kMaxScriptBytes, text)) {
    if (!text.empty())
      Log::Warning("Local ad network: " + file.string() + " is refused (" + text + "); default behaviour");
    return;
  }
  if (auto script = JsonMapper::FromJson<AdNetworkScript>(text, &why)) {
    SetScript(*script);
    Log::Info("Local ad network: behaviour read from " + file.string());
  } else {
    Log::Warning("Local ad network: " + file.string() + " is refused (" + why + "); default behaviour");
  }
}

void IronSourceAgent::Post(float seconds, std::function<void()> action) {
  StartCoroutine(After(seconds, std::move(action)));
}

// With a chance of 0 no random value is drawn at all. With 0.25 a draw below 0.25 is a failure.
bool IronSourceAgent::FailsAtRandom() { return script_.failureChance > 0 && failures_.Value() < script_.failureChance; }

GameObject& IronSourceAgent::NewChild(const char* name) {
  return GetGameObject().GetScene().CreateObject(name, &GetGameObject());
}

std::string IronSourceAgent::getAdvertiserId() {
  calls_.push_back("getAdvertiserId");
  return script_.advertiserId;
}

void IronSourceAgent::validateIntegration() {
  calls_.push_back("validateIntegration");
  Log::Info("Local ad network: integration is valid (units: interstitial, rewarded video, banner)");
}

void IronSourceAgent::setUserId(const std::string& userId) {
  calls_.push_back("setUserId");
  userId_ = userId;
}

void IronSourceAgent::init(const std::string& appKey, const std::vector<std::string>& adUnits) {
  std::string units;
  for (const std::string& unit : adUnits) units += (units.empty() ? "" : ",") + unit;
  // The units are joined with commas, so units "a" and "b" are noted as "init:a,b". The note
  // precedes the scripted failure, which throws before the key or a unit is stored.
  calls_.push_back("init:" + units);
  if (script_.failInit) throw std::runtime_error("Local ad network: init failed (scripted)");
  appKey_ = appKey;
  for (const std::string& unit : adUnits) {
    // A unit that is already initialised is skipped, so a repeated init does not ask for another
    // rewarded load.
    if (!units_.insert(unit).second) continue;
    if (unit == IronSourceAdUnits::REWARDED_VIDEO) ScheduleRewardedLoad();
  }
}

// Moves the interstitial from Idle to Loading and, when the delay is over, to Ready or back to
// Idle. Each outcome raises one event, ready or load failed, and a load that failed can simply be
// requested again.
void IronSourceAgent::loadInterstitial() {
  calls_.push_back("loadInterstitial");
  if (!IsUnitInitialized(IronSourceAdUnits::INTERSTITIAL)) {
    Post(0, [this] {
      events_.onInterstitialAdLoadFailedEvent.Invoke(
          IronSourceError(IronSourceErrorCode::NotInitialized, "Interstitial unit not initialised"));
    });
    return;
  }
  if (interstitial_ == LoadState::Loading) return;  // the pending load answers
  if (interstitial_ == LoadState::Ready) {
    // An ad that is already loaded is announced again, so a caller waiting for the ready event is
    // not left hanging.
    Post(0, [this] { events_.onInterstitialAdReadyEvent.Invoke(); });
    return;
  }
  interstitial_ = LoadState::Loading;
  // The state is already Loading here, so a repeated request also goes unanswered, through the
  // check above.
  if (script_.neverAnswers) return;
  Post(script_.interstitialLoadSeconds, [this] {
    if (interstitial_ != LoadState::Loading) return;
    if (script_.failNextLoads > 0 || FailsAtRandom()) {
      // Scripted failures are used up before chance is consulted, and a purely random failure
      // leaves the count alone. Both win over noFill.
      if (script_.failNextLoads > 0) --script_.failNextLoads;
      interstitial_ = LoadState::Idle;
      events_.onInterstitialAdLoadFailedEvent.Invoke(
          IronSourceError(script_.loadErrorCode, script_.loadErrorDescription));
    } else if (script_.noFill) {
      interstitial_ = LoadState::Idle;
      events_.onInterstitialAdLoadFailedEvent.Invoke(IronSourceError(IronSourceErrorCode::NoFill, "No fill"));
    } else {
      interstitial_ = LoadState::Ready;
      events_.onInterstitialAdReadyEvent.Invoke();
    }
  });
}

void IronSourceAgent::showInterstitial() {
  calls_.push_back("showInterstitial");
  if (script_.neverAnswers) return;
  // With another ad on screen the call fails, but a loaded interstitial stays Ready for a later
  // attempt because its state has not been touched yet.
  if (interstitial_ != LoadState::Ready || overlay_) {
    Post(0, [this] {
      events_.onInterstitialAdShowFailedEvent.Invoke(
          IronSourceError(IronSourceErrorCode::NoAdsToShow, "No interstitial to show"));
    });
    return;
  }
  interstitial_ = LoadState::Idle;  // a shown (or failed) ad is used up
  if (script_.failNextShows > 0 || FailsAtRandom()) {
    if (script_.failNextShows > 0) --script_.failNextShows;
    Post(0, [this] {
      events_.onInterstitialAdShowFailedEvent.Invoke(
          IronSourceError(IronSourceErrorCode::ShowFailed, "Interstitial show failed"));
    });
    return;
  }
  AdOverlay::Handlers handlers;
  handlers.closed = [this] {
    // Cleared before the closed event is posted, so a listener that shows the next ad from that
    // event does not find the old overlay in its way.
    overlay_.Reset();
    Post(0, [this] { events_.onInterstitialAdClosedEvent.Invoke(); });
  };
  handlers.clicked = [this] { Post(0, [this] { events_.onInterstitialAdClickedEvent.Invoke(); }); };
  ++interstitialsShown_;
  overlay_ = &NewChild("InterstitialOverlay")
                  .AddComponent<AdOverlay>(AdOverlayKind::Interstitial, script_.interstitialCountdownSeconds, -1.0f,
                                           std::move(handlers));
  Post(0, [this] {
    events_.onInterstitialAdOpenedEvent.Invoke();
    // Opened and then succeeded are raised from one post, which fixes their order.
    events_.onInterstitialAdShowSucceededEvent.Invoke();
  });
}

// Starts a rewarded load unless a video is available, a load is already running or the script
// rules one out. The guard keeps init, a close and a retry from running two loads side by side.
void IronSourceAgent::ScheduleRewardedLoad() {
  if (rewardedAvailable_ || rewardedLoading_ || script_.noFill || script_.neverAnswers) return;
  rewardedLoading_ = true;
  Post(script_.rewardedLoadSeconds, [this] {
    // Has to be cleared before the retry below, whose guard would otherwise return at once and end
    // the loading for good.
    rewardedLoading_ = false;
    // The script can change during the delay, so noFill is tested again before the video becomes
    // available.
    if (rewardedAvailable_ || script_.noFill) return;
    if (FailsAtRandom()) return ScheduleRewardedLoad();  // the network tries again, as after a close
    rewardedAvailable_ = true;
    events_.onRewardedVideoAvailabilityChangedEvent.Invoke(true);
  });
}

void IronSourceAgent::showRewardedVideo() {
  calls_.push_back("showRewardedVideo");
  if (script_.neverAnswers) return;
  if (!rewardedAvailable_ || overlay_) {
    Post(0, [this] {
      events_.onRewardedVideoAdShowFailedEvent.Invoke(
          IronSourceError(IronSourceErrorCode::NoAdsToShow, "No rewarded video to show"));
    });
    return;
  }
  // Unlike an interstitial, a rewarded video whose show fails stays available, since the flag is
  // cleared only further down.
  if (script_.failNextShows > 0 || FailsAtRandom()) {
    if (script_.failNextShows > 0) --script_.failNextShows;
    Post(0, [this] {
      events_.onRewardedVideoAdShowFailedEvent.Invoke(
          IronSourceError(IronSourceErrorCode::ShowFailed, "Rewarded video show failed"));
    });
    return;
  }
  rewardedAvailable_ = false;
  ++rewardedVideosShown_;
  const IronSourcePlacement placement("DefaultRewardedVideo", "Virtual Item", 1);
  AdOverlay::Handlers handlers;
  // The reward depends on the countdown ending, not on the close, and it follows the ended event
  // in the same post. The placement is captured by value because it is a local of this call.
  handlers.countdownEnded = [this, placement] {
    Post(0, [this, placement] {
      events_.onRewardedVideoAdEndedEvent.Invoke();
      events_.onRewardedVideoAdRewardedEvent.Invoke(placement);
    });
  };
  handlers.closed = [this] {
    overlay_.Reset();
    Post(0, [this] { events_.onRewardedVideoAdClosedEvent.Invoke(); });
    // The next video starts loading at the close, so availability turns true again after
    // rewardedLoadSeconds unless the script prevents it.
    ScheduleRewardedLoad();
  };
  handlers.clicked = [this, placement] {
    Post(0, [this, placement] { events_.onRewardedVideoAdClickedEvent.Invoke(placement); });
  };
  overlay_ = &NewChild("RewardedVideoOverlay")
                  .AddComponent<AdOverlay>(AdOverlayKind::RewardedVideo, script_.rewardedCountdownSeconds,
                                           script_.userClosesVideoAfterSeconds, std::move(handlers));
  Post(0, [this] {
    // Listeners learn that no further video is available before they hear that this one has opened
    // and started.
    events_.onRewardedVideoAvailabilityChangedEvent.Invoke(false);
    events_.onRewardedVideoAdOpenedEvent.Invoke();
    events_.onRewardedVideoAdStartedEvent.Invoke();
  });
}

void IronSourceAgent::loadBanner(IronSourceBannerSize size, IronSourceBannerPosition position) {
  // Noted in the form "loadBanner:BOTTOM:320x50"; the overload with a placement adds ":" and its
  // name.
  calls_.push_back("loadBanner:" + std::string(PositionName(position)) + ":" + ToText(size.Width()) + "x" +
                   ToText(size.Height()));
  LoadBannerNow(size, position, "");
}

void IronSourceAgent::loadBanner(IronSourceBannerSize size, IronSourceBannerPosition position,
                                 const std::string& placementName) {
  calls_.push_back("loadBanner:" + std::string(PositionName(position)) + ":" + ToText(size.Width()) + "x" +
                   ToText(size.Height()) + ":" + placementName);
  LoadBannerNow(size, position, placementName);
}

void IronSourceAgent::LoadBannerNow(IronSourceBannerSize size, IronSourceBannerPosition position,
                                    const std::string& placementName) {
  if (!IsUnitInitialized(IronSourceAdUnits::BANNER) || script_.noFill) {
    // With noFill set, that error is reported even when the unit was never initialised. Both
    // failures are answered ahead of the neverAnswers check, so they arrive in that mode too.
    IronSourceError error = script_.noFill
                                ? IronSourceError(IronSourceErrorCode::NoFill, "No fill")
                                : IronSourceError(IronSourceErrorCode::NotInitialized, "Banner unit not initialised");
    Post(0, [this, error] { events_.onBannerAdLoadFailedEvent.Invoke(error); });
    return;
  }
  if (script_.neverAnswers) return;
  Post(script_.bannerLoadSeconds, [this, size, position, placementName] {
    // The old banner stays up until its replacement is loaded and is then removed at once, so the
    // two are not in the scene together.
    if (AdBanner* old = banner_.Get()) GetEngine().DestroyImmediate(old->GetGameObject());
    banner_ = &NewChild("Banner").AddComponent<AdBanner>(size, position, placementName, [this] {
      Post(0, [this] {
        events_.onBannerAdClickedEvent.Invoke();
        events_.onBannerAdLeftApplicationEvent.Invoke();
      });
    });
    events_.onBannerAdLoadedEvent.Invoke();
  });
}

bool IronSourceAgent::BannerVisible() const {
  AdBanner* banner = banner_.Get();
  // Reads the banner object's own active flag, the one hideBanner switches off; a hidden banner
  // still exists but does not count as visible.
  return banner != nullptr && banner->GetGameObject().ActiveSelf();
}

void IronSourceAgent::hideBanner() {
  calls_.push_back("hideBanner");
  if (AdBanner* banner = banner_.Get()) banner->GetGameObject().SetActive(false);
}

void IronSourceAgent::destroyBanner() {
  calls_.push_back("destroyBanner");
  if (AdBanner* banner = banner_.Get()) GetEngine().Destroy(banner->GetGameObject());
  // The reference is dropped right away, so BannerVisible turns false without depending on when
  // the engine removes the object.
  banner_.Reset();
}

void IronSourceAgent::onApplicationPause(bool paused) {  // NOLINT(bugprone-virtual-near-miss): the SDK's call
  calls_.push_back(std::string("onApplicationPause:") + ToText(paused));
  // The flag is only stored here; loads and countdowns already under way are not touched by this
  // call.
  paused_ = paused;
}

}  // namespace hb::sdk
