// The analytics router: which back-ends each module reaches once they are ready, the debug print,
// the song events, the failure queues and the AppsFlyer error paths.
#include "ServiceTestSupport.h"
#include "platform/scene/GameObject.h"
#include "platform/sdk/AppsFlyerSdk.h"
#include "platform/sdk/EngineAnalytics.h"
#include "services/AnalyticService.h"
#include "services/AppsFlyerService.h"
#include "services/FirebaseManager.h"
#include "services/GameEvent.h"
#include "services/UserPropertiesTracker.h"

namespace {

using namespace hb::test;

class AnalyticServiceTest : public ServiceTest {
 protected:
  // Firebase answers its dependency check on a worker thread and hands the result over through
  // this queue, so the queue has to exist before a test calls Init.
  AnalyticServiceTest() { Velvora::Utils::DoOnMainThread::Instance()->Initial(); }

  // Firebase analytics ready, and (when asked) the attribution start-up done.
  void MakeReady(bool appsFlyer) {
    // Has to be on before Init: with the switch off the check still finishes, but the analytics
    // never count as initialised and the wait below would run into its time limit.
    FirebaseManager::Instance()->enableFirebaseAnalytic = true;
    FirebaseManager::Instance()->Init();
    // A failed assertion here leaves MakeReady only. The calling test carries on, so a timeout
    // also shows up as failures in its later checks.
    ASSERT_TRUE(PumpUntil(Engine(), [] { return FirebaseManager::Instance()->IsFirebaseAnalyticInitSuccess(); }));
    if (appsFlyer) {
      // The start-up writes its own calls and an af_open_session event to the AppsFlyer record, so
      // that record is not empty when the test body begins.
      hb::GameObject::Create("Attribution").AddComponent<AppsFlyerService>();
      AppsFlyerService::Instance()->Init();
    }
  }
  // The name has to be given as that back-end stores it. Firebase turns spaces and hyphens into
  // underscores, so "level up-now" would be found there only as "level_up_now".
  static bool Reached(const hb::sdk::JsonLinesRecord& record, const std::string& event) {
    return !LinesWith(record.Lines(), "event", event).empty();
  }
  AnalyticService& Router() { return *AnalyticService::Instance(); }
};

TEST_F(AnalyticServiceTest, ModulesReachTheirBackEndsOnceTheyAreReady) {
  struct Row {
    int module;
    bool engine, firebase, appsFlyer;
  };
  // Each row is a module number followed by engine, Firebase and AppsFlyer. For example {2, 0, 1,
  // 0} means event_2 shows up in Firebase alone, 7 reaches nothing, and 42 reaches all three just
  // as 0 does.
  const Row table[] = {
      {0, 1, 1, 1}, {1, 1, 0, 0}, {2, 0, 1, 0}, {3, 0, 0, 1},  {4, 1, 1, 1},  {5, 1, 1, 0},  {6, 1, 0, 1},
      {7, 0, 0, 0}, {8, 1, 1, 1}, {9, 1, 0, 1}, {10, 1, 1, 0}, {11, 1, 1, 0}, {42, 1, 1, 1},
  };
  // Before Firebase and attribution are up, only the engine's analytics can receive anything.
  Router().LogEvent("early", nullptr, ANALYTIC_MODULE::ALL);
  // Comes after the "early" event on purpose, so that the checks at the end can tell whether an
  // event sent too soon is delivered later.
  MakeReady(true);
  for (const Row& row : table) {
    // A name of its own for each row keeps lines recorded by earlier rows from satisfying this
    // one.
    std::string name = "event_" + std::to_string(row.module);
    hb::ValueMap params{{"n", row.module}};
    Router().LogEvent(name, &params, static_cast<ANALYTIC_MODULE>(row.module));
    EXPECT_EQ(Reached(hb::sdk::EngineAnalytics::Current().Record(), name), row.engine) << name;
    EXPECT_EQ(Reached(Firebase().Record(), name), row.firebase) << name;
    EXPECT_EQ(Reached(hb::sdk::AppsFlyerSdk::Current().Record(), name), row.appsFlyer) << name;
  }
  // Looked at last, after start-up and thirteen more events: the router neither holds "early" back
  // nor replays it to the two back-ends that were not ready.
  EXPECT_TRUE(Reached(hb::sdk::EngineAnalytics::Current().Record(), "early"));
  EXPECT_FALSE(Reached(Firebase().Record(), "early"));
  EXPECT_FALSE(Reached(hb::sdk::AppsFlyerSdk::Current().Record(), "early"));
}

TEST_F(AnalyticServiceTest, NoMapPrintsOneLineAndEachBackEndGetsItsForm) {
  MakeReady(true);
  // Start-up writes log lines of its own, and the next check compares the complete list of Log
  // entries.
  log_.Clear();
  Router().LogEvent("level up-now", nullptr, ANALYTIC_MODULE::ALL);
  // Without a map only the title line is printed. The rows of stars belong to the parameter list
  // and are left out with it.
  EXPECT_EQ(log_.Lines(hb::LogType::Log), std::vector<std::string>{"==========EVENT NAME: level up-now========="});
  auto engine = LinesWith(hb::sdk::EngineAnalytics::Current().Record().Lines(), "event", "level up-now");
  ASSERT_EQ(engine.size(), 1u);
  EXPECT_TRUE(engine[0]["params"].empty());
  // Only Firebase receives the rewritten name. The engine and AppsFlyer get "level up-now" with
  // its space and hyphen.
  auto firebase = LinesWith(Firebase().Record().Lines(), "event", "level_up_now");
  ASSERT_EQ(firebase.size(), 1u);
  EXPECT_TRUE(firebase[0]["params"].empty());
  auto appsFlyer = LinesWith(hb::sdk::AppsFlyerSdk::Current().Record().Lines(), "event", "level up-now");
  ASSERT_EQ(appsFlyer.size(), 1u);
  // Where the other two back-ends get empty parameters, AppsFlyer gets one fixed pair in place of
  // the absent map.
  EXPECT_EQ(appsFlyer[0]["params"].dump(), R"({"test":"test"})");
}

TEST_F(AnalyticServiceTest, DebugPrintFramesTheParametersAndCanBeSwitchedOff) {
  hb::ValueMap params{{"a", 1}, {"b", 2.5}, {"c", std::string("x")}};
  // No MakeReady is needed here, because the engine's analytics accept events from the start.
  Router().LogEvent("song_start", &params, ANALYTIC_MODULE::UNITY);
  const std::string stars(72, '*');
  // The whole list is compared, so order matters: the title, a row of 72 stars, one line for each
  // parameter in map order, then the stars again.
  EXPECT_EQ(
      log_.Lines(hb::LogType::Log),
      (std::vector<std::string>{"==========EVENT NAME: song_start=========", stars, "PARA NAME: a - PARA VALUE: 1",
                                "PARA NAME: b - PARA VALUE: 2.5", "PARA NAME: c - PARA VALUE: x", stars}));

  log_.Clear();
  // This switch governs the printing alone; the event still has to arrive.
  Router().isShowDebugLog = false;
  Router().LogEvent("quiet", &params, ANALYTIC_MODULE::UNITY);
  EXPECT_TRUE(log_.Lines(hb::LogType::Log).empty());
  EXPECT_TRUE(Reached(hb::sdk::EngineAnalytics::Current().Record(), "quiet"));

  // This one stops the event itself, even for a back-end that is ready.
  Router().isEnableAnalytics = false;
  Router().LogEvent("dropped", &params, ANALYTIC_MODULE::UNITY);
  EXPECT_FALSE(Reached(hb::sdk::EngineAnalytics::Current().Record(), "dropped"));
}

TEST_F(AnalyticServiceTest, SongEventsCarryTheirParametersAndCountStartsAndEnds) {
  MakeReady(true);
  hb::GameObject& object = hb::GameObject::Create("Services");
  object.AddComponent<UserPropertiesTracker>();
  GameEvent& events = object.AddComponent<GameEvent>();
  events.SongResult("Song A", "12", "rank", 35.5f, 870);
  auto engine = LinesWith(hb::sdk::EngineAnalytics::Current().Record().Lines(), "event", "song_result");
  ASSERT_EQ(engine.size(), 1u);
  // The JSON type keeps insertion order, so comparing the dumped text also fixes the order in
  // which the parameters are added.
  EXPECT_EQ(engine[0]["params"].dump(),
            R"({"item_name":"Song A","id":"12","unlock":"rank","playtime":35.5,"socre":870})");
  auto firebase = LinesWith(Firebase().Record().Lines(), "event", "song_result");
  ASSERT_EQ(firebase.size(), 1u);
  // Firebase gets the 32-bit integer 870 as the text "870", while the float 35.5 stays a number.
  // The engine's record above keeps both as numbers.
  EXPECT_EQ(firebase[0]["params"].dump(),
            R"({"item_name":"Song A","id":"12","unlock":"rank","playtime":35.5,"socre":"870"})");
  EXPECT_FALSE(Reached(hb::sdk::AppsFlyerSdk::Current().Record(), "song_result"));  // never with the game's module

  events.SongStart("Song A", "12", "rank");
  events.SongEnd("Song A", "12", "rank");
  events.SongFail("Song A", "12", "rank", 3.0f, 10);
  auto start = LinesWith(Firebase().Record().Lines(), "event", "song_start");
  ASSERT_EQ(start.size(), 1u);
  // The playtime 35.5 and the 870 passed to SongResult above would appear here if anything carried
  // over from one event to the next.
  EXPECT_EQ(start[0]["params"].dump(), R"({"item_name":"Song A","id":"12","unlock":"rank"})");  // cleared between calls
  // A start and an end each leave a user_property line next to the event, which is why the same
  // name is looked up under a different field.
  EXPECT_EQ(LinesWith(Firebase().Record().Lines(), "user_property", "song_start").size(), 1u);
  EXPECT_EQ(LinesWith(Firebase().Record().Lines(), "user_property", "song_end").size(), 1u);
  EXPECT_EQ(LinesWith(Firebase().Record().Lines(), "event", "song_fail").size(), 1u);
}

TEST_F(AnalyticServiceTest, FailureQueuesStoreByBackEndAndResendOnce) {
  // The stored events are built with the address of this map, so it is declared first and stays
  // alive through every resend below.
  hb::ValueMap params{{"k", 1}};
  Router().StoreFailedEvent({"for_all", &params, ANALYTIC_MODULE::ALL});
  Router().StoreFailedEvent({"for_firebase", &params, ANALYTIC_MODULE::FIREBASE});
  Router().StoreFailedEvent({"for_af", nullptr, ANALYTIC_MODULE::APPSFLYER});
  // Three events went in but the sizes add up to two: the one marked ALL lands in none of these
  // queues.
  EXPECT_EQ(Router().FirebaseQueueSize(), 1u);
  EXPECT_EQ(Router().AppFlyerQueueSize(), 1u);
  EXPECT_EQ(Router().FacebookQueueSize(), 0u);

  Router().ReSendEventFailedFirebaseEventQueue();  // Firebase not ready: dropped, not put back
  EXPECT_EQ(Router().FirebaseQueueSize(), 0u);
  EXPECT_FALSE(Reached(Firebase().Record(), "for_firebase"));

  // Brings up Firebase only. Attribution stays down for the rest of this test.
  MakeReady(false);
  // Stored afresh because the resend before start-up already emptied the queue.
  Router().StoreFailedEvent({"for_firebase", &params, ANALYTIC_MODULE::FIREBASE});
  Router().ReSendEventFailedFirebaseEventQueue();
  EXPECT_EQ(Router().FirebaseQueueSize(), 0u);
  EXPECT_TRUE(Reached(Firebase().Record(), "for_firebase"));

  // Attribution never started here, yet the queue is emptied, as with the first Firebase resend. A
  // resend therefore gives each stored event one chance.
  Router().ReSendEventFailedAppflyerEventQueue();
  EXPECT_EQ(Router().AppFlyerQueueSize(), 0u);
}

TEST_F(AnalyticServiceTest, AppsFlyerFailuresWithoutAMapAreCaughtWithAMapTheyReachTheCaller) {
  MakeReady(true);
  // Armed after MakeReady, since the start-up makes SDK calls of its own that could use up the
  // single failure.
  hb::sdk::AppsFlyerSdk::Current().FailNextCalls(1);
  Router().LogEvent("no_map", nullptr, ANALYTIC_MODULE::APPSFLYER);
  EXPECT_TRUE(log_.ContainsPart("AF TrackRichEvent messageError: "));

  // The first failure is spent, so the second call needs its own.
  hb::sdk::AppsFlyerSdk::Current().FailNextCalls(1);
  hb::ValueMap params{{"k", 1}};
  // A caller that passes a map has to be ready for this exception; the router catches it only on
  // the path without one.
  EXPECT_THROW(Router().LogEvent("with_map", &params, ANALYTIC_MODULE::APPSFLYER), std::runtime_error);
}

TEST_F(AnalyticServiceTest, AttributionStartUpRunsEveryStepAndKeepsTheKeySecret) {
  hb::GameObject& object = hb::GameObject::Create("Attribution");
  AppsFlyerService& first = object.AddComponent<AppsFlyerService>();
  // Held through a Ref, which turns false once the component is gone, whereas a plain reference
  // would dangle after the frame below. The first component survives, so a reference is enough for
  // it.
  hb::Ref<AppsFlyerService> second(&hb::GameObject::Create("Later").AddComponent<AppsFlyerService>());
  Engine().Frame();
  EXPECT_FALSE(second);  // a later one removes itself
  EXPECT_EQ(AppsFlyerService::Instance(), &first);

  AppsFlyerService::Instance()->Init();  // no settings: an empty key, every step still runs
  EXPECT_TRUE(Router().IsInitAppFlyerSuccess());
  // Plain SDK calls and events go into one list, with events marked by a prefix, so a single
  // comparison checks their order relative to each other.
  std::vector<std::string> calls;
  for (const Json& line : hb::sdk::AppsFlyerSdk::Current().Record().Lines())
    calls.push_back(line.contains("call") ? line["call"].get<std::string>()
                                          : "event " + line["event"].get<std::string>());
  // The session event comes last, after the key, the app id and the launch call have gone to the
  // SDK.
  EXPECT_EQ(calls, (std::vector<std::string>{"setAppsFlyerKey", "setAppID", "initSDK", "getConversionData",
                                             "trackAppLaunch", "event af_open_session"}));
  EXPECT_TRUE(log_.Contains("Appsflyer Init:"));
}

}  // namespace
