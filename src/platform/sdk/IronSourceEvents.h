// The callbacks of the local ad network, one multicast event per SDK callback, spelled as the SDK
// spells them. They are raised on the main thread, from the network's own timed routines, never
// from inside the SDK call that caused them.
#pragma once

#include "platform/scene/Event.h"
#include "platform/sdk/IronSourceTypes.h"

namespace hb::sdk {

class IronSourceEvents {
 public:
  // The events of the current engine's network (created on first use).
  static IronSourceEvents& Instance();

  // Interstitial unit.
  Event<> onInterstitialAdReadyEvent;
  Event<IronSourceError> onInterstitialAdLoadFailedEvent;
  Event<> onInterstitialAdShowSucceededEvent;
  Event<IronSourceError> onInterstitialAdShowFailedEvent;
  Event<> onInterstitialAdClickedEvent;
  Event<> onInterstitialAdOpenedEvent;
  Event<> onInterstitialAdClosedEvent;
  Event<> onInterstitialAdRewardedEvent;

  // Banner unit.
  Event<> onBannerAdLoadedEvent;
  Event<> onBannerAdClickedEvent;
  Event<> onBannerAdLeftApplicationEvent;
  Event<> onBannerAdScreenDismissedEvent;
  Event<> onBannerAdScreenPresentedEvent;
  Event<IronSourceError> onBannerAdLoadFailedEvent;

  // Rewarded-video unit.
  Event<> onRewardedVideoAdOpenedEvent;
  Event<> onRewardedVideoAdClosedEvent;
  Event<bool> onRewardedVideoAvailabilityChangedEvent;
  Event<> onRewardedVideoAdStartedEvent;
  Event<> onRewardedVideoAdEndedEvent;
  Event<IronSourcePlacement> onRewardedVideoAdRewardedEvent;
  Event<IronSourceError> onRewardedVideoAdShowFailedEvent;
  Event<IronSourcePlacement> onRewardedVideoAdClickedEvent;
};

}  // namespace hb::sdk
