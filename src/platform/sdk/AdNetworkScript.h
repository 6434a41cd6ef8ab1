// How the local ad network behaves: the timings a player meets by default, and the failures a test
// or the data folder's "ad_network.json" can script (keys are the field names below).
#pragma once

#include <cstdint>
#include <string>

#include "platform/io/JsonMapper.h"

namespace hb::sdk {

struct AdNetworkScript {
  float interstitialLoadSeconds = 0.5f;       // from loadInterstitial() to the ready callback
  float rewardedLoadSeconds = 1.0f;           // from unit init (or the last close) to "available"
  float bannerLoadSeconds = 0.5f;             // from loadBanner() to the strip on screen
  float interstitialCountdownSeconds = 3.0f;  // before the close button appears
  float rewardedCountdownSeconds = 5.0f;      // length of a video; the reward comes at its end

  bool failInit = false;      // init() throws
  bool noFill = false;        // every load fails with NoFill; no video becomes available
  bool neverAnswers = false;  // loads and shows are accepted and never answered
  int failNextLoads = 0;      // that many interstitial loads fail with loadErrorCode
  int loadErrorCode = 510;
  std::string loadErrorDescription = "Load failed";
  int failNextShows = 0;                   // that many interstitial or video shows fail
  float userClosesVideoAfterSeconds = -1;  // >= 0: the user closes each video that far in (no reward)
  // Failures at random, for long runs: each interstitial load, video load and show fails with this
  // chance (0..1), drawn from a stream of its own seeded with failureSeed, so a run repeats.
  float failureChance = 0;
  std::uint32_t failureSeed = 1;

  std::string advertiserId = "00000000-0000-4000-8000-00000000hb01";

  HB_JSON_RECORD(AdNetworkScript, interstitialLoadSeconds, rewardedLoadSeconds, bannerLoadSeconds,
                 interstitialCountdownSeconds, rewardedCountdownSeconds, failInit, noFill, neverAnswers, failNextLoads,
                 loadErrorCode, loadErrorDescription, failNextShows, userClosesVideoAfterSeconds, failureChance,
                 failureSeed, advertiserId)
};

}  // namespace hb::sdk
