// The Firebase wrapper against the stand-in: the dependency check and fetches answer on worker
// threads and reach the game on the main thread; parameter conversion; remote-config readings.
#include <thread>

#include "ServiceTestSupport.h"
#include "services/FirebaseManager.h"
#include "utils/DoOnMainThread.h"

namespace {

using namespace hb::test;
using hb::sdk::DependencyStatus;

class FirebaseManagerTest : public ServiceTest {
 protected:
  FirebaseManagerTest() {
    Velvora::Utils::DoOnMainThread::Instance()->Initial();
    // The fixture is built on the thread that later pumps the frames, so this id stands for the
    // main thread in both callbacks.
    mainThread_ = std::this_thread::get_id();
    readyToken_ = FirebaseManager::onCheckFirebaseDependencyFinish.Subscribe([this](bool ok) {
      // Results are collected rather than kept as one flag, so a test can also see that the event
      // was raised exactly once.
      ready_.push_back(ok);
      readyOnMain_ = std::this_thread::get_id() == mainThread_;
    });
    fetchToken_ = FirebaseManager::onRemoteConfigFetchComplete.Subscribe([this](bool ok) {
      fetches_.push_back(ok);
      fetchOnMain_ = std::this_thread::get_id() == mainThread_;
    });
  }
  FirebaseManager& Manager() { return *FirebaseManager::Instance(); }
  // Returns on any answer, even false, so the value has to be checked separately.
  bool WaitReady() {
    return PumpUntil(Engine(), [&] { return !ready_.empty(); });
  }
  // Counts from the last time fetches_ was cleared. Without clearing, an old result would satisfy
  // the wait at once.
  bool WaitFetch(size_t count = 1) {
    return PumpUntil(Engine(), [&] { return fetches_.size() >= count; });
  }

  std::thread::id mainThread_;
  std::vector<bool> ready_, fetches_;
  bool readyOnMain_ = false, fetchOnMain_ = false;
  // Declared after the vectors and therefore destroyed before them; the callbacks write to those
  // members through this.
  hb::EventToken readyToken_, fetchToken_;
};

TEST_F(FirebaseManagerTest, AllSwitchesOffStillReportsReadyOnTheMainThread) {
  Manager().Init();
  ASSERT_TRUE(WaitReady());
  // With every switch off there is nothing to set up, yet listeners are still told once that the
  // check succeeded. Code waiting for this event does not hang.
  EXPECT_EQ(ready_, std::vector<bool>{true});
  EXPECT_TRUE(readyOnMain_);
  EXPECT_TRUE(log_.Contains("Velvora InitializeFirebase"));
  EXPECT_FALSE(Manager().IsFirebaseAnalyticInitSuccess());
  EXPECT_TRUE(LinesWith(Firebase().Record().Lines(), "subscribe", "TestTopic").empty());
  EXPECT_TRUE(fetches_.empty());
}

TEST_F(FirebaseManagerTest, UnavailableDependenciesRaiseNothing) {
  // Has to be set before Init, which starts the check.
  Firebase().SetDependencyResult(DependencyStatus::UnavailableMissing);
  Manager().enableFirebaseAnalytic = true;
  Manager().Init();
  // No event is expected, so there is nothing to pump for; the test waits for the worker threads
  // to finish instead.
  ASSERT_TRUE(Firebase().WaitForIdle(5));
  // These frames give anything left in the main-thread queue its turn. Without them an empty list
  // might only mean "not yet".
  for (int i = 0; i < 3; ++i) Engine().Frame();
  EXPECT_TRUE(ready_.empty());
  EXPECT_TRUE(log_.Contains("Could not resolve all Firebase dependencies: UnavailableMissing"));
  EXPECT_FALSE(Manager().IsFirebaseAnalyticInitSuccess());
}

TEST_F(FirebaseManagerTest, SwitchesOnEnableAnalyticsSubscribeTheTopicAndFetch) {
  // One value of each kind: an object, a number too large for 32 bits, a fraction and a word to be
  // read as a bool.
  Firebase().SetServerFile(data_.Write("server.json", R"({"option_map":{"id":"g","focus":"2","options":[]},
      "big":4294967298,"ratio":0.25,"flag":"yes"})"));
  Manager().enableFirebaseAnalytic = Manager().enableFirebaseCloudMessage = Manager().enableFirebaseRemoteConfig = true;
  Manager().Init();
  ASSERT_TRUE(WaitFetch());
  EXPECT_EQ(fetches_, std::vector<bool>{true});
  EXPECT_TRUE(fetchOnMain_);
  EXPECT_TRUE(Manager().IsFirebaseAnalyticInitSuccess());
  EXPECT_TRUE(Firebase().GetConfigSettings().isDeveloperMode);
  // The fetch result says nothing about the topic subscription, which may still be with a worker
  // thread.
  ASSERT_TRUE(Firebase().WaitForIdle(5));
  EXPECT_EQ(LinesWith(Firebase().Record().Lines(), "subscribe", "TestTopic").size(), 1u);
  EXPECT_TRUE(log_.ContainsPart("RemoteConfig Remote data loaded and ready (last fetch time "));

  // A JSON object is handed back as compact text with its keys in their original order, ready to
  // be parsed by the caller.
  EXPECT_EQ(Manager().GetStringValueRemoteConfig("option_map"), R"({"id":"g","focus":"2","options":[]})");
  EXPECT_EQ(Manager().GetIntValueRemoteConfig("big"), 2);  // the low 32 bits of 2^32 + 2
  EXPECT_FLOAT_EQ(Manager().GetFloatValueRemoteConfig("ratio"), 0.25f);
  EXPECT_TRUE(Manager().GetBoolValueRemoteConfig("flag"));
  // An unknown key gives an empty string or 0 rather than an error, so callers cannot tell it from
  // a served value of the same kind.
  EXPECT_EQ(Manager().GetStringValueRemoteConfig("never_set"), "");
  EXPECT_EQ(Manager().GetIntValueRemoteConfig("never_set"), 0);
}

TEST_F(FirebaseManagerTest, FetchOutcomesReachTheCallback) {
  struct Case {
    const char* name;
    bool serverFileExists;
    std::optional<hb::sdk::ScriptedFetch> script;
    // The callback's value tells whether the fetch task ran to its end, not whether new data came.
    // Throttled and pending fetches therefore report true, while a cancelled one or a missing file
    // reports false.
    bool expected;
    const char* line;
  };
  const Case cases[] = {
      {"missing server file", false, std::nullopt, false, "Firebase RemoteConfig Fetch Error"},
      {"cancelled", true, hb::sdk::ScriptedFetch{.task = hb::sdk::TaskStatus::Canceled}, false,
       "RemoteConfig Fetch canceled."},
      {"throttled", true,
       hb::sdk::ScriptedFetch{.status = hb::sdk::LastFetchStatus::Failure,
                              .reason = hb::sdk::FetchFailureReason::Throttled,
                              .throttleSeconds = 60},
       true, "RemoteConfig Fetch throttled until "},
      {"pending", true, hb::sdk::ScriptedFetch{.status = hb::sdk::LastFetchStatus::Pending}, true,
       "RemoteConfig Latest Fetch call still pending."},
  };
  // The default differs from the "served" text in the file, so the last check of each case can
  // tell which of the two is in force.
  Firebase().SetDefaults({{"zel_test_value", std::string("default value")}});
  std::filesystem::path good = data_.Write("good.json", R"({"zel_test_value":"served"})");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this the wait would return at once with the previous case's result.
    fetches_.clear();
    log_.Clear();
    Firebase().SetServerFile(c.serverFileExists ? good : data_.Path() / "absent.json");
    if (c.script) Firebase().ScriptNextFetch(*c.script);
    Manager().FetchRemoteDataData(false);
    ASSERT_TRUE(WaitFetch());
    EXPECT_EQ(fetches_, std::vector<bool>{c.expected});
    EXPECT_TRUE(log_.ContainsPart(c.line));
    EXPECT_EQ(Manager().GetStringValueRemoteConfig("zel_test_value"), "default value");  // nothing activated
  }
}

TEST_F(FirebaseManagerTest, ConvertsParametersAndValidatesNames) {
  // Init is never called in this test: the wrapper itself passes events on regardless, and the
  // check for readiness is the router's.
  Manager().LogEvent(
      "level up-now",
      hb::ValueMap{
          {"big", std::int64_t{5}}, {"ratio", 1.5f}, {"score", std::int32_t{7}}, {"song name-x", std::string("Ode")}});
  Manager().LogEvent("empty map", hb::ValueMap{});
  auto lines = Firebase().Record().Lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["event"], "level_up_now");
  // The 64-bit 5 and the float 1.5 stay numbers, but the 32-bit 7 becomes the text "7". Parameter
  // names are rewritten like event names, so "song name-x" turns into "song_name_x".
  EXPECT_EQ(lines[0]["params"].dump(), R"({"big":5,"ratio":1.5,"score":"7","song_name_x":"Ode"})");
  EXPECT_TRUE(lines[0]["params"]["big"].is_number_integer());
  EXPECT_EQ(lines[1]["event"], "empty_map");
  EXPECT_TRUE(lines[1]["params"].empty());
}

TEST_F(FirebaseManagerTest, SdkExceptionsAreLoggedAndSwallowed) {
  // Only the first of the two events fails. The second shows that the wrapper still works
  // afterwards.
  Firebase().FailNextLogEvents(1);
  Manager().LogEvent("song_start");
  Manager().LogEvent("song_end");
  EXPECT_TRUE(log_.ContainsPart("Firebase LogEvent Exception:"));
  auto lines = Firebase().Record().Lines();
  // The failed event is lost: the wrapper logs the exception and does not try again.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]["event"], "song_end");
}

TEST_F(FirebaseManagerTest, MessagesAndTokensAreLoggedButTheTokenItselfIsNot) {
  Manager();  // enabled: subscribed to the messaging events
  hb::sdk::FirebaseMessage message;
  message.notification = hb::sdk::FirebaseNotification{"Hi", "New song"};
  message.from = "server";
  message.data = {{"song", "3"}};
  // No frame is pumped after either delivery, as the handlers have already written their lines
  // when these calls return.
  Firebase().DeliverMessage(message);
  Firebase().DeliverToken("tok-123-secret");
  // Each pair in the message data gets its own line, indented by two spaces under "data:".
  for (const char* line :
       {"title: Hi", "body: New song", "from: server", "data:", "  song: 3", "Firebase Received Registration Token: "})
    EXPECT_TRUE(log_.Contains(line)) << line;
  // The message was built without a link, and an absent part is left out instead of being printed
  // empty.
  EXPECT_FALSE(log_.ContainsPart("link: "));
  EXPECT_FALSE(log_.ContainsPart("tok-123-secret"));

  log_.Clear();
  Manager().GetGameObject().SetActive(false);  // disabled: unsubscribed
  Firebase().DeliverToken("again");
  EXPECT_FALSE(log_.ContainsPart("Firebase Received Registration Token"));
}

}  // namespace
