// The contract between the ad coordinator (AdHelper) and one ad network. A provider wraps the
// network's SDK, raises the notification events below, and serves show and hide requests.
//
// Calling order: the coordinator subscribes to all events, then runs Initialize's routine on its
// own component; that routine raises OnInitialized exactly once, also when set-up fails. Show and
// hide requests come only after that; OnApplicationPaused may come at any time. Events run their
// handlers in subscription order; raising an event without subscribers does nothing.
#pragma once

#include <string>

#include "ads/AdsBannerPosition.h"
#include "ads/AdsBannerSize.h"
#include "platform/scene/Event.h"
#include "platform/scene/Routine.h"

// The tracker lives in the global namespace with the other game services.
class UserPropertiesTracker;

class AdsProvider {
 public:
  virtual ~AdsProvider() = default;
  AdsProvider(const AdsProvider&) = delete;
  AdsProvider& operator=(const AdsProvider&) = delete;

  hb::Event<> OnInitialized;                       // set-up finished, successfully or not
  hb::Event<> OnInterstitialRequest;               // an interstitial request started
  hb::Event<> OnInterstitialRequestFailed;         // an interstitial could not be loaded or opened
  hb::Event<> OnInterstitialRequestSuccess;        // an interstitial finished loading
  hb::Event<> OnInterstitialShowSuccess;           // an interstitial is on screen
  hb::Event<> OnInterstitialShowFailed;            // an interstitial failed to show
  hb::Event<> OnInterstitialClosed;                // the user closed the interstitial
  hb::Event<> OnInterstitialRewareded;             // the network rewards an interstitial
  hb::Event<> OnInterstitialClicked;               // the interstitial was clicked
  hb::Event<> OnRewardVideoOpened;                 // a rewarded video opened
  hb::Event<> OnRewardVideoClosed;                 // a rewarded video closed
  hb::Event<> OnRewardedVideoAvailabilityChanged;  // the network's video availability changed
  hb::Event<> OnRewardedVideoAdStarted;            // playback started
  hb::Event<> OnRewardedVideoAdEnded;              // playback ended
  hb::Event<> OnRewardedVideoAdRewarded;           // the network grants the video's reward
  hb::Event<> OnRewardedVideoAdShowFailed;         // no video could be shown
  hb::Event<> OnRewardedVideoAdClicked;            // the video was clicked
  hb::Event<> OnBannerOpen;                        // a banner opened
  hb::Event<> OnBannerWatched;                     // a banner was watched
  hb::Event<> OnBannerAdLoaded;                    // a banner finished loading
  hb::Event<> OnBannerAdClicked;                   // a banner was clicked
  hb::Event<> OnBannerAdLoadFailed;                // a banner could not be loaded
  hb::Event<> OnBannerAdLeftApplication;           // a banner click left the application
  hb::Event<> OnBannerAdScreenDismissed;           // a full-screen view opened from a banner was dismissed
  hb::Event<> OnBannerAdScreenPresented;           // a full-screen view was presented from a banner

  virtual std::string Name() = 0;  // fixed provider name, used in log lines
  // The set-up routine; `userPropertiesTracker` may be null.
  virtual hb::Routine Initialize(std::string keyIronsource, ::UserPropertiesTracker* userPropertiesTracker) = 0;
  virtual void OnApplicationPaused(bool isPaused) = 0;
  virtual void OnEnabled() = 0;  // end of a successful set-up
  virtual void ShowInterstitial() = 0;
  virtual void ShowRewardVideo() = 0;  // raises OnRewardedVideoAdShowFailed when none can be shown
  virtual void ShowbannerAds(AdsBannerSize size, AdsBannerPosition position) = 0;
  virtual void ShowBannerAdsPlacement(AdsBannerSize size, AdsBannerPosition position, std::string placementName) = 0;
  virtual void HideBannerAds() = 0;
  virtual void DestroyBannerAds() = 0;
  virtual bool IsInterstitialReady() = 0;  // can take interstitial requests
  virtual bool IsRewardVideoReady() = 0;   // can take rewarded-video requests
  virtual bool IsBannerReady() = 0;
  virtual bool IsRewardVideoAvailable() = 0;  // a video could be shown right now

 protected:
  AdsProvider() = default;
};
