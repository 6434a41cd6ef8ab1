// The ad coordinator over scripted providers, with engine time advanced frame by frame:
// interstitial time-outs and fall-through, rewarded-video time-out, fallback and retry, banners,
// and the cases where no provider is there to ask.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ScriptedProvider.h"
#include "platform/io/Log.h"
#include "platform/scene/Engine.h"

namespace {

using Velvora::Utils::AdHelper;
using Velvora::Utils::ClickShowAdsType;
using Velvora::Utils::RewardType;

// Turns engine times into seconds after start, because a test's first request need not fall at
// time zero: set-up comes before it.
std::vector<double> Since(const std::vector<double>& times, double start) {
  std::vector<double> out;
  out.reserve(times.size());
  for (double t : times) out.push_back(t - start);
  return out;
}

// Compares call times with a tolerance of one and a half frames, since engine time moves in whole
// frames and a 3-second wait ends on a frame near 3. A wrong number of calls ends this helper
// before the loop can index past the shorter list, but the calling test goes on.
void ExpectTimes(const std::vector<double>& actual, const std::vector<double>& expected) {
  ASSERT_EQ(actual.size(), expected.size());
  for (size_t i = 0; i < actual.size(); ++i) EXPECT_NEAR(actual[i], expected[i], 1.5 * kFrame) << "call " << i;
}

// With no answer from the provider, the request is shown at once and then again every 3 seconds.
// The fourth re-show and the failure callback both fall at 12 seconds, and the rest of the 20
// seconds proves that nothing follows.
TEST(AdHelperInterstitial, UnansweredRequestIsReshownAt3_6_9_12SecondsThenFails) {
  Coordinator c({"P"});
  c.SetUp();
  Calls watched, failed;
  const double start = hb::Time::Now();
  c.ads->ShowInterstitial(watched.Fn(), failed.Fn(), ClickShowAdsType::IntertitialAds);
  c.engine.RunFor(20);
  ExpectTimes(Since(c.P("P").interstitialShows, start), {0, 3, 6, 9, 12});
  ExpectTimes(Since(failed.at, start), {12});
  EXPECT_EQ(watched.Count(), 0);
}

// The show arrives at 4 seconds, between the re-show at 3 and the one due at 6. Running on to 19
// seconds passes the remaining steps and the give-up time, so a chain left running would add shows
// or a failure.
TEST(AdHelperInterstitial, ShowSuccessEndsTheTimeOutChainAndCloseCallsSuccess) {
  Coordinator c({"P"});
  c.SetUp();
  Calls watched, failed;
  const double start = hb::Time::Now();
  c.ads->ShowInterstitial(watched.Fn(), failed.Fn(), ClickShowAdsType::IntertitialAds);
  c.engine.RunFor(4);  // one re-show at 3 s
  c.P("P").OnInterstitialShowSuccess.Invoke();
  c.engine.RunFor(15);
  ExpectTimes(Since(c.P("P").interstitialShows, start), {0, 3});
  EXPECT_EQ(failed.Count(), 0);
  c.P("P").OnInterstitialClosed.Invoke();
  // The first close used up the stored success callback, so this one must not pay a second time.
  c.P("P").OnInterstitialClosed.Invoke();  // a later close answers nobody
  EXPECT_EQ(watched.Count(), 1);
}

// A load failure moves on to the next provider within the same call, without waiting for the
// 3-second step. The caller's failure callback runs although B is still being tried, so a caller
// can hear a failure first and a success later.
TEST(AdHelperInterstitial, LoadFailureFallsThroughToTheNextProvider) {
  Coordinator c({"A", "B"});
  c.SetUp();
  Calls watched, failed;
  c.ads->ShowInterstitial(watched.Fn(), failed.Fn(), ClickShowAdsType::IntertitialAds);
  ASSERT_EQ(c.P("A").interstitialShows.size(), 1u);
  EXPECT_TRUE(c.P("B").interstitialShows.empty());
  c.P("A").OnInterstitialRequestFailed.Invoke();
  EXPECT_EQ(c.P("B").interstitialShows.size(), 1u);
  EXPECT_EQ(failed.Count(), 1) << "every provider failure reaches the caller";
  c.P("B").OnInterstitialShowSuccess.Invoke();
  c.P("B").OnInterstitialClosed.Invoke();
  EXPECT_EQ(watched.Count(), 1);
  // Passes the 3-second step at which an unanswered request would be shown again; A still has its
  // single show.
  c.engine.RunFor(5);
  EXPECT_EQ(c.P("A").interstitialShows.size(), 1u) << "the chain ended with the show";
  auto lines = c.AdsLines();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Ads - Try to open interstitial from B"), lines.end());
  EXPECT_EQ(c.CountLines("Ads - Opening interstitial completely failed"), 0);
}

// Both failures write the same pair of log lines, but the failure callback is used up by the
// first. The provider part of the "Cannot open" line is empty here, so the expected text ends in a
// space.
TEST(AdHelperInterstitial, EachFailureOfASingleProviderIsLoggedAndTheCallerHearsOfItOnce) {
  Coordinator c({"P"});
  c.SetUp();
  Calls failed;
  c.ads->ShowInterstitial({}, failed.Fn(), ClickShowAdsType::IntertitialAds);
  c.log.Clear();
  c.P("P").OnInterstitialRequestFailed.Invoke();
  c.P("P").OnInterstitialRequestFailed.Invoke();
  EXPECT_EQ(failed.Count(), 1);
  EXPECT_EQ(c.AdsLines(), (std::vector<std::string>{
                              "Ads - Cannot open interstitial from ", "Ads - Opening interstitial completely failed",
                              "Ads - Cannot open interstitial from ", "Ads - Opening interstitial completely failed"}));
}

TEST(AdHelperSetUp, InitializeRunsOnceAndKeepsFailedOrUnknownProvidersOffTheLists) {
  Coordinator c({"A", "Unknown", "Broken"}, {"Broken"});
  // Without a scripted entry the coordinator cannot make this provider. Broken does have one but
  // fails its set-up, so the two names leave the lists in different ways.
  c.ads->scripted.erase("Unknown");
  c.SetUp("first");
  // Ignored because set-up has already run: A's list of keys still holds just "first".
  c.ads->Initialize("second", nullptr);
  c.engine.Frame();
  EXPECT_EQ(c.P("A").keys, std::vector<std::string>{"first"});
  EXPECT_EQ(c.CountLines("Ads - Ads provider Unknown won't be used"), 1);
  EXPECT_EQ(c.ads->RewardVideoProviderCount(), 1);
  EXPECT_TRUE(c.ads->IsAdsProviderInitialized("A"));
  EXPECT_FALSE(c.ads->IsAdsProviderInitialized("Broken"));
  EXPECT_FALSE(c.ads->IsAdsProviderInitialized("Unknown"));
  EXPECT_EQ(c.ads->GetAdsProvider("Unknown"), nullptr);
  // The flag changes what isAdsEnabled reports; the interstitial request that follows still
  // reaches A.
  c.ads->SetNoAds(true);
  EXPECT_FALSE(c.ads->isAdsEnabled());
  c.ads->ShowInterstitial({}, {}, ClickShowAdsType::IntertitialAds);
  EXPECT_EQ(c.P("A").interstitialShows.size(), 1u) << "the no-ads flag does not stop interstitials";
  EXPECT_TRUE(c.P("Broken").interstitialShows.empty());
}

// The one provider fails its set-up, so every kind of request runs against empty lists. Each must
// log and return without touching the failed provider.
TEST(AdHelperSetUp, WithNoProviderEveryRequestLogsAndNothingBreaks) {
  Coordinator c({"Broken"}, {"Broken"});
  c.SetUp();
  Calls watched, failed;
  c.ads->ShowInterstitial(watched.Fn(), failed.Fn(), ClickShowAdsType::IntertitialAds);
  c.ads->TestInterstitial();
  c.ads->ShowRewardVideo(RewardType::Ruby, watched.Fn(), failed.Fn());
  c.ads->ShowBannerAds(RewardType::Ruby, AdsBannerPosition::BOTTOM, watched.Fn(), failed.Fn());
  c.ads->ShowBannerAdsPlacement(RewardType::Ruby, AdsBannerPosition::TOP, "Menu", watched.Fn(), failed.Fn());
  c.ads->HideBannerAds();
  EXPECT_FALSE(c.ads->RewardVideoAvailable());
  EXPECT_FALSE(c.ads->LoadingRewardVideo());
  c.engine.RunFor(20);
  // One line from ShowInterstitial and one from TestInterstitial.
  EXPECT_EQ(c.CountLines("Ads - There is no interstitial provider"), 2);
  EXPECT_EQ(c.CountLines("Ads - There is no rewarded video provider"), 4);
  EXPECT_EQ(watched.Count(), 0);
  // The two banner requests were given the same failure callback but do not call it, so the count
  // is 2 and not 4.
  EXPECT_EQ(failed.Count(), 2) << "the interstitial and the video request are refused at once";
  EXPECT_TRUE(c.P("Broken").interstitialShows.empty());
  EXPECT_EQ(c.P("Broken").videoShows, 0);
  // This stays true with no provider on the lists, so it does not tell a caller that an
  // interstitial can be served.
  EXPECT_TRUE(AdHelper::CanShowInterstitial());
}

// Covers the time before a coordinator exists, a second coordinator, and pause messages during and
// after set-up.
TEST(AdHelperSetUp, InstanceIsTheFirstCoordinatorAndPauseReachesItsProviders) {
  hb::LogCapture log;
  hb::Engine engine;
  EXPECT_EQ(AdHelper::Instance(), nullptr);
  // Without a coordinator the answer defaults to true. This call and the Instance() call before it
  // each write the error line, which gives the two expected below.
  EXPECT_TRUE(AdHelper::CanShowInterstitial());
  EXPECT_EQ(log.Lines(hb::LogType::Error), (std::vector<std::string>{"Adhelper instance is null, is this an error?",
                                                                     "Adhelper instance is null, is this an error?"}));
  auto& first = hb::GameObject::Create("Ads").AddComponent<TestAdHelper>();
  hb::GameObject& other = hb::GameObject::Create("MoreAds");
  // Held as a weak handle because the component is about to be destroyed; a plain pointer could
  // not be tested afterwards.
  hb::Ref<TestAdHelper> second = &other.AddComponent<TestAdHelper>();
  EXPECT_EQ(AdHelper::Instance(), &first);
  // Destruction takes effect at the end of the frame, so the second coordinator can be checked as
  // gone only after this.
  engine.Frame();
  EXPECT_FALSE(second) << "a second coordinator removes itself";
  EXPECT_EQ(other.GetComponent<TestAdHelper>(), nullptr);

  first.adsProviders = {"P"};
  first.scripted = {"P"};
  first.Initialize("key", nullptr);
  // P must still get this message as its first call, although its set-up has not finished when the
  // message arrives.
  engine.NotifyApplicationPause(true);  // while set-up still runs
  engine.Frame();
  engine.NotifyApplicationPause(false);
  engine.NotifyApplicationFocus(false);
  engine.NotifyApplicationPause(true);  // the platform may report both for one switch away
  engine.NotifyApplicationFocus(true);
  // Five notifications give five calls in the same order. Losing focus is passed on as paused and
  // regaining it as resumed, and repeats are not merged: focus lost followed by pause gives True
  // twice.
  EXPECT_EQ(
      first.made.at("P")->calls,
      (std::vector<std::string>{"OnApplicationPaused:True", "OnApplicationPaused:False", "OnApplicationPaused:True",
                                "OnApplicationPaused:True", "OnApplicationPaused:False"}));
}

// --- Rewarded videos ---

TEST(AdHelperRewardVideo, NoVideoFallsBackToAnInterstitialWhoseCloseRewards) {
  // P has no video available, so the request goes straight to an interstitial, and closing that
  // pays the video's success callback.
  Coordinator c({"P"});
  c.SetUp();
  Calls watched, failed;
  c.ads->ShowRewardVideo(RewardType::Ruby, watched.Fn(), failed.Fn());
  EXPECT_EQ(c.AdsLines(),
            (std::vector<std::string>{"Ads - Opening rewarded video from P", "Ads - Cannot open rewarded video from P",
                                      "Ads - Trigger interstitial"}));
  ASSERT_EQ(c.P("P").interstitialShows.size(), 1u);
  // The opening ended when the fallback took over, so a new video request would not be refused as
  // a second one.
  EXPECT_FALSE(c.ads->LoadingRewardVideo());
  c.P("P").OnInterstitialShowSuccess.Invoke();
  c.P("P").OnInterstitialClosed.Invoke();
  EXPECT_EQ(watched.Count(), 1);
  c.log.Clear();
  // The 3-second check still runs after the fallback and logs its line, but both flags read False,
  // so it asks for no further interstitial and reports no failure.
  c.engine.RunFor(3.1);
  EXPECT_EQ(c.AdsLines(),
            std::vector<std::string>{"Ads - Loading rewarded video time out False isOpen False callback Action"});
  EXPECT_EQ(c.P("P").interstitialShows.size(), 1u);
  EXPECT_EQ(failed.Count(), 0);
}

// One row of the open time-out test. The expected line ends in "callback Action" when a failure
// callback was given and in "callback " when none was, so that text depends on
// withFailureCallback.
struct OpenCase {
  const char* name;
  bool opensAfterOneSecond;
  bool withFailureCallback;
  const char* timeOutLine;  // empty: none
  size_t fallbackInterstitials;
};

class AdHelperRewardVideoOpen : public testing::TestWithParam<OpenCase> {};

// The video is available but opens only if the test says so. The two runs add up to 3.5 seconds,
// half a second past the time-out, with the opening placed at 1 second.
TEST_P(AdHelperRewardVideoOpen, ThreeSecondOpenTimeOut) {
  const OpenCase& k = GetParam();
  Coordinator c({"P"});
  c.SetUp();
  c.P("P").videoAvailable = true;
  Calls watched, failed;
  c.ads->ShowRewardVideo(RewardType::Ruby, watched.Fn(), k.withFailureCallback ? failed.Fn() : AdHelper::Callback{});
  EXPECT_TRUE(c.ads->LoadingRewardVideo());
  c.engine.RunFor(1);
  if (k.opensAfterOneSecond) c.P("P").OnRewardVideoOpened.Invoke();
  c.engine.RunFor(2.5);
  // Counts by prefix, so a time-out line with unexpected flags is caught too; the check below then
  // compares the full text.
  EXPECT_EQ(c.CountLines("Ads - Loading rewarded video time out"), std::string(k.timeOutLine).empty() ? 0 : 1);
  if (!std::string(k.timeOutLine).empty()) {
    auto lines = c.AdsLines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), std::string(k.timeOutLine)), 1);
  }
  EXPECT_EQ(c.P("P").interstitialShows.size(), k.fallbackInterstitials);
  // An opened video stays in progress until it closes, so the flag is still true in that case. In
  // the other two the time-out has cleared it.
  EXPECT_EQ(c.ads->LoadingRewardVideo(), k.opensAfterOneSecond);
  // Handing over to the fallback is not reported as a failure, even where a failure callback was
  // given.
  EXPECT_EQ(failed.Count(), 0);
}

// The last two rows differ in the failure callback alone: with one, the time-out asks for a
// fallback interstitial, and without one it asks for none.
INSTANTIATE_TEST_SUITE_P(
    Cases, AdHelperRewardVideoOpen,
    testing::Values(OpenCase{"OpensInTime", true, true, "", 0},
                    OpenCase{"NeverOpens", false, true,
                             "Ads - Loading rewarded video time out True isOpen True callback Action", 1},
                    OpenCase{"NeverOpensNoFailureCallback", false, false,
                             "Ads - Loading rewarded video time out True isOpen True callback ", 0}),
    [](const testing::TestParamInfo<OpenCase>& info) { return std::string(info.param.name); });

// Providers may raise the close and the reward in either order. Whichever comes second must find
// the request already answered, so the count is 1 both ways and the opening has ended.
TEST(AdHelperRewardVideo, CloseAndRewardCallSuccessOnceInEitherOrder) {
  for (bool closeFirst : {true, false}) {
    SCOPED_TRACE(closeFirst ? "close first" : "reward first");
    Coordinator c({"P"});
    c.SetUp();
    c.P("P").videoAvailable = true;
    Calls watched;
    c.ads->ShowRewardVideo(RewardType::Ruby, watched.Fn(), {});
    c.P("P").OnRewardVideoOpened.Invoke();
    if (closeFirst) {
      c.P("P").OnRewardVideoClosed.Invoke();
      c.P("P").OnRewardedVideoAdRewarded.Invoke();
    } else {
      c.P("P").OnRewardedVideoAdRewarded.Invoke();
      c.P("P").OnRewardVideoClosed.Invoke();
    }
    EXPECT_EQ(watched.Count(), 1);
    EXPECT_FALSE(c.ads->LoadingRewardVideo());
  }
}

// The refusal comes at once through the second caller's failure callback, and the provider is not
// asked again. The stored callbacks stay those of the first request, so the close pays the first
// caller and not the second.
TEST(AdHelperRewardVideo, SecondRequestWhileOneIsOpenIsRefusedWithItsFailure) {
  Coordinator c({"P"});
  c.SetUp();
  c.P("P").videoAvailable = true;
  Calls first, secondWatched, secondFailed;
  c.ads->ShowRewardVideo(RewardType::Ruby, first.Fn(), {});
  c.ads->ShowRewardVideo(RewardType::Ruby, secondWatched.Fn(), secondFailed.Fn());
  EXPECT_EQ(c.P("P").videoShows, 1);
  EXPECT_EQ(secondFailed.Count(), 1);
  c.P("P").OnRewardVideoOpened.Invoke();
  c.P("P").OnRewardVideoClosed.Invoke();
  EXPECT_EQ(first.Count(), 1);
  EXPECT_EQ(secondWatched.Count(), 0);
}

// Neither provider has a video or a ready interstitial, so the request goes through both video
// providers and then has to wait for a later retry.
TEST(AdHelperRewardVideo, VideoFallsThroughProvidersAndRetriesWhenNoInterstitialIsReady) {
  Coordinator c({"A", "B"});
  c.SetUp();
  c.P("A").interstitialReady = false;
  c.P("B").interstitialReady = false;
  Calls watched;
  c.ads->ShowRewardVideo(RewardType::Ruby, watched.Fn(), {});
  // videoShows counts attempts, so it rises even though no video is available.
  EXPECT_EQ(c.P("A").videoShows, 1);
  EXPECT_EQ(c.P("B").videoShows, 1);
  EXPECT_EQ(c.CountLines("Ads - Try to open rewarded video from B"), 1);
  EXPECT_TRUE(c.P("A").interstitialShows.empty());
  // Stops just short of the 10-second retry; the next run of 0.2 seconds carries the time to 10.1
  // and over it.
  c.engine.RunFor(9.9);
  EXPECT_EQ(c.P("A").videoShows, 1);
  // One loading retry per interstitial provider that was not ready; each opens from the first provider.
  c.P("A").videoAvailable = true;
  c.engine.RunFor(0.2);
  EXPECT_EQ(c.CountLines("Ads - Loading rewarded video time out 20 "), 2);
  // The first attempt plus the two retries, one for each interstitial provider that was not ready.
  EXPECT_EQ(c.P("A").videoShows, 3);
  // Both retries share the one stored success callback, so a single open and close pays once.
  c.P("A").OnRewardVideoOpened.Invoke();
  c.P("A").OnRewardVideoClosed.Invoke();
  EXPECT_EQ(watched.Count(), 1) << "the stored success callback still rewards the retry";
}

// An interstitial failure that belongs to no request must not cancel the video's time-out.
// Otherwise LoadingRewardVideo would stay true and later video requests would be refused.
TEST(AdHelperRewardVideo, AnInterstitialFailureLeavesTheOpenTimeOutToEndTheOpening) {
  Coordinator c({"P"});
  c.SetUp();
  c.P("P").videoAvailable = true;  // available, but the video never opens
  Calls watched, failed;
  c.ads->ShowRewardVideo(RewardType::Ruby, watched.Fn(), failed.Fn());
  c.engine.RunFor(1);
  c.P("P").OnInterstitialRequestFailed.Invoke();  // the provider's background loading
  // Brings the time to 3.5 seconds, past the time-out counted from the video request and not from
  // the failure at 1 second.
  c.engine.RunFor(2.5);
  EXPECT_EQ(c.CountLines("Ads - Loading rewarded video time out True"), 1);
  EXPECT_FALSE(c.ads->LoadingRewardVideo());
  EXPECT_EQ(c.P("P").interstitialShows.size(), 1u) << "the fallback interstitial";
  c.ads->ShowRewardVideo(RewardType::Ruby, watched.Fn(), failed.Fn());
  EXPECT_EQ(c.P("P").videoShows, 2) << "a later request is served";
  EXPECT_EQ(failed.Count(), 0);
}

// --- Who is answered: each request once, by the events meant for it ---

// Two callers, each with a success and a failure callback.
struct Callers {
  Calls aWatched, aFailed, bWatched, bFailed;
};

// One scenario for two callers, a and b. The four numbers are how often each callback must have
// run by the end; a caller can have both a failure and a success when an ad shows after its
// failure was reported.
struct AnswerCase {
  const char* name;
  std::function<void(Coordinator&, Callers&)> play;
  int aWatched, aFailed, bWatched, bFailed;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in its messages;
// without it the parameter would be shown as raw bytes.
void PrintTo(const AnswerCase& k, std::ostream* os) { *os << k.name; }

class AdHelperAnswers : public testing::TestWithParam<AnswerCase> {};

// Runs the scenario against a fresh coordinator with one provider, then compares all four counts,
// so an answer that goes to the wrong caller shows up as well as a missing one.
TEST_P(AdHelperAnswers, EachRequestIsAnsweredOnceByWhatWasShownForIt) {
  const AnswerCase& k = GetParam();
  Coordinator c({"P"});
  c.SetUp();
  Callers callers;
  k.play(c, callers);
  EXPECT_EQ(callers.aWatched.Count(), k.aWatched);
  EXPECT_EQ(callers.aFailed.Count(), k.aFailed);
  EXPECT_EQ(callers.bWatched.Count(), k.bWatched);
  EXPECT_EQ(callers.bFailed.Count(), k.bFailed);
}

// The order matters: the show decides which waiting requests this interstitial is for, and the
// close pays those.
void ShowAndClose(ScriptedProvider& p) {
  p.OnInterstitialShowSuccess.Invoke();
  p.OnInterstitialClosed.Invoke();
}

// In each row the final numbers are a's successes and failures, then b's.
INSTANTIATE_TEST_SUITE_P(
    Cases, AdHelperAnswers,
    testing::Values(
        AnswerCase{"ABackgroundLoadFailureDuringALaterVideoAnswersNobody",
                   [](Coordinator& c, Callers& k) {
                     // Caller a is paid by the fallback and b by the video. The load failure
                     // raised while b's video is open belongs to neither, so both failure counts
                     // stay 0.
                     ScriptedProvider& p = c.P("P");
                     c.ads->ShowRewardVideo(RewardType::Ruby, k.aWatched.Fn(), k.aFailed.Fn());  // no video: fallback
                     ShowAndClose(p);
                     p.videoAvailable = true;
                     c.ads->ShowRewardVideo(RewardType::Ruby, k.bWatched.Fn(), k.bFailed.Fn());
                     p.OnRewardVideoOpened.Invoke();
                     p.OnInterstitialRequestFailed.Invoke();  // the next interstitial's preload
                     p.OnRewardedVideoAdRewarded.Invoke();
                     p.OnRewardVideoClosed.Invoke();
                   },
                   1, 0, 1, 0},
        AnswerCase{"AFallbackThatFailedAndThenShowsStillPays",
                   [](Coordinator& c, Callers& k) {
                     // Two load failures reach the caller as one. The request stays payable after
                     // that, so the show a second later still gives a its success: 1 and 1.
                     ScriptedProvider& p = c.P("P");
                     c.ads->ShowRewardVideo(RewardType::Ruby, k.aWatched.Fn(), k.aFailed.Fn());
                     p.OnInterstitialRequestFailed.Invoke();
                     p.OnInterstitialRequestFailed.Invoke();  // the provider's own retries
                     c.engine.RunFor(1);
                     ShowAndClose(p);
                   },
                   1, 1, 0, 0},
        AnswerCase{"AVideoThatOpensLateAndItsFallbackPayOnce",
                   [](Coordinator& c, Callers& k) {
                     // Both ads end up on screen for the same request. Closing the late video pays
                     // it, and the fallback's close then finds nothing left to pay.
                     ScriptedProvider& p = c.P("P");
                     p.videoAvailable = true;
                     c.ads->ShowRewardVideo(RewardType::Ruby, k.aWatched.Fn(), k.aFailed.Fn());
                     c.engine.RunFor(3.5);  // the open time-out asks for the fallback interstitial
                     p.OnRewardVideoOpened.Invoke();
                     p.OnRewardVideoClosed.Invoke();
                     ShowAndClose(p);
                   },
                   1, 0, 0, 0},
        AnswerCase{"OneInterstitialOnScreenAnswersEveryRequestWaitingForIt",
                   [](Coordinator& c, Callers& k) {
                     // The requests are one second apart and neither has been shown yet, so one
                     // show takes both and its close pays both. The 20 seconds afterwards pass
                     // both give-up times and prove that both chains have stopped.
                     c.ads->ShowInterstitial(k.aWatched.Fn(), k.aFailed.Fn(), ClickShowAdsType::IntertitialAds);
                     c.engine.RunFor(1);
                     c.ads->ShowInterstitial(k.bWatched.Fn(), k.bFailed.Fn(), ClickShowAdsType::IntertitialAds);
                     ShowAndClose(c.P("P"));
                     c.engine.RunFor(20);
                   },
                   1, 0, 1, 0},
        AnswerCase{"ARequestMadeWhileOneIsOnScreenWaitsForItsOwn",
                   [](Coordinator& c, Callers& k) {
                     ScriptedProvider& p = c.P("P");
                     c.ads->ShowInterstitial(k.aWatched.Fn(), k.aFailed.Fn(), ClickShowAdsType::IntertitialAds);
                     // The show comes before b's request, so this interstitial is for a alone and
                     // its close must leave b waiting.
                     p.OnInterstitialShowSuccess.Invoke();
                     c.ads->ShowInterstitial(k.bWatched.Fn(), k.bFailed.Fn(), ClickShowAdsType::IntertitialAds);
                     p.OnInterstitialClosed.Invoke();
                     EXPECT_EQ(k.bWatched.Count(), 0) << "b saw nothing yet";
                     // Takes b past its first 3-second step, and the show that follows is the one
                     // that pays b.
                     c.engine.RunFor(3.5);  // b's chain shows again
                     ShowAndClose(p);
                   },
                   1, 0, 1, 0},
        AnswerCase{"AnInterstitialThatShowsAfterTheChainGaveUpStillPays",
                   [](Coordinator& c, Callers& k) {
                     // The chain gives up at 12 seconds and reports the failure. At 13 seconds the
                     // request is still inside the late window, so the interstitial pays it as
                     // well.
                     c.ads->ShowInterstitial(k.aWatched.Fn(), k.aFailed.Fn(),
                                             ClickShowAdsType::NoRewardCallIntertitial);
                     c.engine.RunFor(13);
                     ShowAndClose(c.P("P"));
                   },
                   1, 1, 0, 0},
        AnswerCase{"AfterTheLateWindowAnInterstitialAnswersNobody",
                   [](Coordinator& c, Callers& k) {
                     c.ads->ShowInterstitial(k.aWatched.Fn(), k.aFailed.Fn(), ClickShowAdsType::IntertitialAds);
                     // The late window opens when the chain gives up at 12 seconds, so this is
                     // half a second after it has closed. The failure from the give-up remains the
                     // caller's one answer.
                     c.engine.RunFor(12.5 + AdHelper::LateShowSeconds);
                     ShowAndClose(c.P("P"));
                   },
                   0, 1, 0, 0}),
    [](const testing::TestParamInfo<AnswerCase>& info) { return std::string(info.param.name); });

// The second request must neither restart nor replace the first one's chain. Caller a's shows fall
// at 0, 3, 6, 9 and 12 seconds and b's at 1.5, 4.5, 7.5, 10.5 and 13.5, and each failure comes
// with the last show of its own chain.
TEST(AdHelperInterstitial, OverlappingRequestsEachRunTheirOwnTimeOut) {
  Coordinator c({"P"});
  c.SetUp();
  Callers k;
  const double start = hb::Time::Now();
  c.ads->ShowInterstitial(k.aWatched.Fn(), k.aFailed.Fn(), ClickShowAdsType::IntertitialAds);
  c.engine.RunFor(1.5);
  c.ads->ShowInterstitial(k.bWatched.Fn(), k.bFailed.Fn(), ClickShowAdsType::IntertitialAds);
  c.engine.RunFor(20);
  ExpectTimes(Since(c.P("P").interstitialShows, start), {0, 1.5, 3, 4.5, 6, 7.5, 9, 10.5, 12, 13.5});
  ExpectTimes(Since(k.aFailed.at, start), {12});
  ExpectTimes(Since(k.bFailed.at, start), {13.5});
  EXPECT_EQ(k.aWatched.Count() + k.bWatched.Count(), 0);
}

// --- Banners ---

TEST(AdHelperBanner, BannersGoToTheFirstVideoProviderAt350By100) {
  // Both providers are set up, but banner calls go to A alone and B's call list stays empty.
  Coordinator c({"A", "B"});
  c.SetUp();
  Calls watched, failed;
  c.ads->ShowBannerAds(RewardType::Custom, AdsBannerPosition::BOTTOM, watched.Fn(), failed.Fn());
  c.ads->ShowBannerAdsPlacement(RewardType::Ruby, AdsBannerPosition::TOP, "Menu", watched.Fn(), failed.Fn());
  // The overload that takes an IronSourceBannerPosition leaves no entry in A's list, which holds
  // the two earlier requests and one hide.
  c.ads->ShowBannerAds(RewardType::Ruby, hb::sdk::IronSourceBannerPosition::BOTTOM, watched.Fn(), failed.Fn());
  c.ads->DestroyBannerAds();
  c.ads->HideBannerAds();
  // The number after the size text is the position, 2 for BOTTOM and 1 for TOP. The reward type
  // does not appear in the call.
  EXPECT_EQ(c.P("A").calls,
            (std::vector<std::string>{"ShowbannerAds:350x100:CUSTOM:2", "ShowBannerAdsPlacement:350x100:CUSTOM:1:Menu",
                                      "HideBannerAds"}));
  EXPECT_TRUE(c.P("B").calls.empty());
  // The callbacks were handed over with several requests, yet one provider event runs each of them
  // once.
  c.P("A").OnBannerWatched.Invoke();
  c.P("A").OnBannerAdLoadFailed.Invoke();
  EXPECT_EQ(watched.Count(), 1);
  EXPECT_EQ(failed.Count(), 1);
}

}  // namespace
