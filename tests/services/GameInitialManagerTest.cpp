// The bootstrap on its own: what starts at once and what 0.1 s later, the error path for bad
// settings, the remote-configuration log line, the log switch, and keys that never leak.
#include "ServiceTestSupport.h"
#include "platform/scene/Application.h"
#include "platform/scene/GameObject.h"
#include "platform/sdk/AppsFlyerSdk.h"
#include "platform/sdk/EngineAnalytics.h"
#include "services/AnalyticService.h"
#include "services/AppsFlyerService.h"
#include "services/FirebaseManager.h"
#include "services/GameInitialManager.h"
#include "services/IAPService.h"
#include "services/UserPropertiesTracker.h"

namespace {

using namespace hb::test;

// Builds the services object by hand, feeds the bootstrap different settings and steps time past
// its 0.1 s delay to see what has started. Boot puts everything in place before the first frame,
// because the bootstrap does its work from Start on. It reports at warning level, so tests compare
// the full list of warnings, and they hold or release Firebase's answers to keep that service's
// timing out of the picture.
const char* kNoSettingsWarning =
    "GameInitialManager->Zel Cannot Initial any Service dueto Error setting Json, please drag "
    "BuildGame/BuildSetting.json to GameInitialManager->settingJson";

// Both keys contain the word SECRET, so one search finds either of them. The product lists have
// different lengths, two and one, and subscriptions are left out, so the logged counts cannot be
// mixed up.
std::string Settings(bool gmTool, bool logAnalytics) {
  return std::string(R"({"android_bundle_id":"com.example.boot","ironsrc_android_key":"IRON-SECRET-1",)") +
         R"("appsflyer_dev_key":"AF-SECRET-2","enable_gm_tool":)" + (gmTool ? "true" : "false") +
         R"(,"enable_log_analytics":)" + (logAnalytics ? "true" : "false") +
         R"(,"consumable_product_ids":["a","b"],"nonconsumable_product_ids":["c"]})";
}

class GameInitialManagerTest : public ServiceTest {
 protected:
  // The services object as the boot scene makes it, with the given settings text and a console.
  GameInitialManager& Boot(std::optional<std::string> settings, bool remoteConfig = false) {
    hb::GameObject& services = hb::GameObject::Create("GameServices");
    FirebaseManager& firebase = services.AddComponent<FirebaseManager>();
    // Set before a frame runs, since the bootstrap starts Firebase in its first one.
    firebase.enableFirebaseRemoteConfig = remoteConfig;
    services.AddComponent<UserPropertiesTracker>();
    services.AddComponent<AppsFlyerService>();
    GameInitialManager& bootstrap = services.AddComponent<GameInitialManager>();
    // Still ahead of Start, which runs with the next frame, so the component may be added first
    // and given its settings afterwards.
    bootstrap.settingJson = std::move(settings);
    console_ = &hb::GameObject::Create("Console");
    bootstrap.gmCommand = console_.Get();
    return bootstrap;
  }
  std::vector<std::string> Warnings() const { return log_.Lines(hb::LogType::Warning); }
  // Joins the records of the three SDKs for checks that must hold wherever a line was sent.
  std::vector<Json> AllRecordedLines() {
    std::vector<Json> all = Firebase().Record().Lines();
    for (const Json& line : hb::sdk::AppsFlyerSdk::Current().Record().Lines()) all.push_back(line);
    for (const Json& line : hb::sdk::EngineAnalytics::Current().Record().Lines()) all.push_back(line);
    return all;
  }
  // A Ref rather than a pointer, because tests destroy the console and Boot makes a new one each
  // time.
  hb::Ref<hb::GameObject> console_;
};

TEST_F(GameInitialManagerTest, StartsQueueAndFirebaseAtOnceAndTheRestAfterATenthOfASecond) {
  Firebase().NeverAnswer(true);  // hold Firebase's answer: only the bootstrap's own order is looked at
  GameInitialManager& bootstrap = Boot(Settings(true, true));
  Engine().Frame();  // Start
  EXPECT_TRUE(Velvora::Utils::DoOnMainThread::IsInstanceValid());
  // A wait of zero seconds only asks whether work is outstanding; false means the check has begun
  // and has no answer yet.
  EXPECT_FALSE(Firebase().WaitForIdle(0));  // the dependency check is under way
  EXPECT_FALSE(console_->ActiveSelf());
  // The bundle id from the settings is applied in the first frame, not with the delayed services.
  EXPECT_EQ(hb::Application::Identifier(), "com.example.boot");
  // Half of the 0.1 s delay. The 0.06 s further down brings the total to 0.11 s, just beyond it.
  Engine().RunFor(0.05);
  EXPECT_TRUE(Warnings().empty());
  EXPECT_TRUE(hb::sdk::AppsFlyerSdk::Current().Record().Lines().empty());

  Engine().RunFor(0.06);
  // Compared as a complete list, so the second stage has to run exactly once and in this order.
  EXPECT_EQ(Warnings(), (std::vector<std::string>{"GameInitialManager->GameInitialManager:InitialService",
                                                  "GameInitialManager->Finish Initilal all third party services"}));
  EXPECT_TRUE(console_->ActiveSelf());  // enable_gm_tool
  EXPECT_TRUE(AnalyticService::Instance()->IsInitAppFlyerSuccess());
  EXPECT_EQ(bootstrap.InitSettingData()->consumable_product_ids.size(), 2u);

  log_.Clear();
  // Called by hand in place of the store, because the purchase start-up ends only when a
  // connection reports back.
  IAPService::Instance()->OnFinishInit(true);  // a store connection answering
  // The counts come from the settings: two ids in the consumable list, one in the other, and none
  // for subscriptions.
  EXPECT_TRUE(log_.Contains("GameInitialManager->InitIAPService:True, comsumable=2, non-comsumable=1, subcription=0"));

  Firebase().NeverAnswer(false);
  // The defaults are set only after Firebase has answered, so they cannot be expected before the
  // hold is released.
  ASSERT_TRUE(PumpUntil(Engine(), [&] { return log_.Contains("GameInitialManager->SetDefaultValueForRemoteConfig"); }));
  EXPECT_EQ(FirebaseManager::Instance()->GetStringValueRemoteConfig("zel_test_value"), "default value");
  for (const hb::LogEntry& entry : log_.Entries())
    EXPECT_EQ(entry.text.find("SECRET"), std::string::npos) << entry.text;
}

// The store may answer after the bootstrap has gone (its object destroyed): the completion it
// left with the purchase facade then does nothing.
TEST_F(GameInitialManagerTest, APurchaseStartUpThatEndsAfterTheBootstrapWentDoesNothing) {
  Firebase().NeverAnswer(true);
  hb::Ref<GameInitialManager> bootstrap = &Boot(Settings(false, true));
  // Far enough past the delay for the purchase start-up to have been requested, with its
  // completion still waiting.
  Engine().RunFor(0.2);
  ASSERT_TRUE(log_.Contains("GameInitialManager->Finish Initilal all third party services"));
  hb::Destroy(bootstrap->GetGameObject());
  // The object goes away during a frame rather than in the Destroy call, so one has to run before
  // the Ref turns false.
  Engine().Frame();
  ASSERT_FALSE(bootstrap);
  log_.Clear();
  IAPService::Instance()->OnFinishInit(true);
  // The facade outlives the bootstrap and still records the success; only the bootstrap's part of
  // the completion is skipped.
  EXPECT_TRUE(IAPService::Instance()->IsInitSuccess());
  EXPECT_FALSE(log_.ContainsPart("InitIAPService"));
}

TEST_F(GameInitialManagerTest, BadSettingsStartNoServiceAndWarnOnce) {
  // No asset, empty text, malformed text, and then two that are valid JSON but not an object. All
  // of them have to be treated alike.
  const std::optional<std::string> cases[] = {std::nullopt, std::string(""), std::string("not json"),
                                              std::string("[1, 2]"), std::string(R"("text")")};
  Firebase().NeverAnswer(true);  // only the bootstrap's own lines count here
  for (const auto& settings : cases) {
    SCOPED_TRACE(settings.value_or("(no asset)"));
    GameInitialManager& bootstrap = Boot(settings);
    // Logging is on until settings say otherwise, or the warning about bad settings could not
    // appear.
    EXPECT_TRUE(bootstrap.IsCanShowLog());
    log_.Clear();
    // Runs well past 0.1 s, so a second stage started by mistake would be noticed.
    Engine().RunFor(0.2);
    EXPECT_EQ(bootstrap.InitSettingData(), nullptr);
    EXPECT_EQ(Warnings(), std::vector<std::string>{kNoSettingsWarning});
    EXPECT_FALSE(console_->ActiveSelf());
    // The main-thread queue does not depend on the settings and is made all the same.
    EXPECT_TRUE(Velvora::Utils::DoOnMainThread::IsInstanceValid());
    // Asks whether an instance exists; going through Instance could create the very service that
    // must be absent.
    EXPECT_FALSE(IAPService::IsInstanceValid());
    // The router may exist by now, but attribution must not have been started through it.
    EXPECT_FALSE(AnalyticService::IsInstanceValid() && AnalyticService::Instance()->IsInitAppFlyerSuccess());
    EXPECT_TRUE(hb::sdk::AppsFlyerSdk::Current().Record().Lines().empty());
    // Removed at once so that the next case starts without leftovers. An older service still alive
    // would make the new one the duplicate.
    Engine().DestroyImmediate(bootstrap.GetGameObject());
    Engine().DestroyImmediate(*console_);
  }
}

// Also when the fetch answers before its request returns: the defaults are set first all the same.
class GameInitialManagerFetchTest : public GameInitialManagerTest, public testing::WithParamInterface<bool> {};

TEST_P(GameInitialManagerFetchTest, FetchLineCarriesTheFourDefaultsWhenTheServerHasNoneOfThem) {
  // True makes the answer arrive inside the request itself, the case in which defaults set after
  // the request would come too late.
  Firebase().AnswerFetchesAtOnce(GetParam());
  // The file holds none of the four logged keys, so every value in the line has to come from the
  // defaults.
  Firebase().SetServerFile(data_.Write("server.json", R"({"option_map":"{}"})"));
  Boot(Settings(false, true), /*remoteConfig=*/true);
  ASSERT_TRUE(PumpUntil(Engine(), [&] { return log_.ContainsPart("Get Remote Config ==>"); }));
  EXPECT_TRUE(log_.Contains("GameInitialManager->OnRemoteConfigFetchComplete:True"));
  EXPECT_TRUE(log_.Contains("Get Remote Config ==>default value,1,2,not setup variable"));
}

// Runs the test once for each order of answering.
INSTANTIATE_TEST_SUITE_P(Answers, GameInitialManagerFetchTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "FetchAnsweredAtOnce" : "FetchAnsweredLater");
                         });

TEST_F(GameInitialManagerTest, LogSwitchOffSilencesTheBootstrapAndTheDevelopmentLogButNotTheEventPrint) {
  Boot(Settings(false, false));
  Engine().RunFor(0.2);
  log_.Clear();
  // Writes through the development log, which the setting has turned off.
  UserPropertiesTracker::Instance()->AddSessionCount();
  AnalyticService::Instance()->LogEvent("song_start", nullptr, ANALYTIC_MODULE::UNITY);
  // The event print obeys the router's own isShowDebugLog and not the setting, so it still
  // appears.
  EXPECT_TRUE(log_.Contains("==========EVENT NAME: song_start========="));
  EXPECT_FALSE(log_.ContainsPart("UserPropertiesTracker ["));
  EXPECT_TRUE(Warnings().empty());

  // Attribution has started by now, so this includes the record of the call that was given the
  // key.
  for (const Json& line : AllRecordedLines()) EXPECT_EQ(line.dump().find("SECRET"), std::string::npos) << line.dump();
}

}  // namespace
