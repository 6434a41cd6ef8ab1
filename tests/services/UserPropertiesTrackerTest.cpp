// Lifetime counters: stored, reported as user properties, kept across restarts; time in the app
// measured across pause and resume.
#include "ServiceTestSupport.h"
#include "platform/io/PlayerPrefs.h"
#include "platform/scene/GameObject.h"
#include "services/UserPropertiesTracker.h"

namespace {

using namespace hb::test;

// Checks each lifetime counter where it surfaces: the value in PlayerPrefs, the log line, and the
// user_property lines recorded for Firebase. Tracker() makes the component on first use, so a test
// that never calls it runs without one. The restart tests do without this fixture and build
// engines by hand, one after the other on a shared folder, so a later engine knows only what an
// earlier one left on disk.
class UserPropertiesTrackerTest : public ServiceTest {
 protected:
  UserPropertiesTracker& Tracker() {
    if (!UserPropertiesTracker::Instance()) hb::GameObject::Create("Services").AddComponent<UserPropertiesTracker>();
    return *UserPropertiesTracker::Instance();
  }
  std::vector<std::string> Reported(const std::string& property) {
    std::vector<std::string> values;
    for (const Json& line : LinesWith(Firebase().Record().Lines(), "user_property", property))
      values.push_back(line["value"]);
    return values;
  }
};

TEST_F(UserPropertiesTrackerTest, CountsAreStoredLoggedAndReported) {
  Tracker().AddInterstitialShowCount();
  EXPECT_EQ(hb::PlayerPrefs::GetInt("fullads_show"), 1);
  EXPECT_TRUE(log_.Contains("UserPropertiesTracker [fullads_show] : 1"));
  Tracker().AddInterstitialShowCount();
  EXPECT_EQ(hb::PlayerPrefs::GetInt("fullads_show"), 2);
  EXPECT_EQ(Reported("fullads_show"), (std::vector<std::string>{"1", "2"}));

  Tracker().AddSownCount();  // an alias: stored under its own key, reported under another name
  EXPECT_EQ(hb::PlayerPrefs::GetInt("sown"), 1);
  EXPECT_EQ(Reported("play_time"), std::vector<std::string>{"1"});
  EXPECT_TRUE(Reported("sown").empty());
}

TEST_F(UserPropertiesTrackerTest, UnknownKeysAreRefusedWithTheObjectName) {
  // A refused key is told by the false result and by a log line that opens with the name of the
  // object holding the tracker, here "Services"; nothing reaches Firebase.
  EXPECT_FALSE(Tracker().SetProperty("coins", 5));
  EXPECT_TRUE(log_.Contains("Services you are not init for this key, and it not be tracked!"));
  EXPECT_TRUE(Firebase().Record().Lines().empty());
}

TEST_F(UserPropertiesTrackerTest, MissingTrackerIsReportedAndNull) {
  // Tracker() must not be called here, since it would create the component; the lookup itself
  // writes the log line checked next.
  EXPECT_EQ(UserPropertiesTracker::Instance(), nullptr);
  EXPECT_TRUE(log_.Contains("InterstitialManager instance is null, is this an error?"));
}

TEST_F(UserPropertiesTrackerTest, ALaterTrackerRemovesItselfAndTheFirstKeepsCounting) {
  UserPropertiesTracker& first = Tracker();
  hb::GameObject& later = hb::GameObject::Create("LaterServices");
  // Held as a Ref because it tests false once the component is gone, where a plain pointer would
  // dangle.
  hb::Ref<UserPropertiesTracker> second(&later.AddComponent<UserPropertiesTracker>());
  Engine().Frame();
  EXPECT_FALSE(second);
  EXPECT_EQ(UserPropertiesTracker::Instance(), &first);
  EXPECT_TRUE(hb::GameObject::Find("LaterServices") != nullptr);  // only the component goes
}

TEST_F(UserPropertiesTrackerTest, TimeInTheAppIsMeasuredFromResumeToPause) {
  Tracker();
  Engine().NotifyApplicationPause(false);  // resume: the reference time
  Headless().AdvanceRealTime(90);
  Engine().NotifyApplicationPause(true);
  EXPECT_FLOAT_EQ(hb::PlayerPrefs::GetFloat("total_time"), 90.0f);
  // A pause must also move the reference time: counted from the resume again, this one would add
  // another 90 and store 180.
  Engine().NotifyApplicationPause(true);  // at once again: about nothing more
  EXPECT_NEAR(hb::PlayerPrefs::GetFloat("total_time"), 90.0f, 0.01f);
  EXPECT_EQ(Reported("total_time").front(), "90");
}

TEST_F(UserPropertiesTrackerTest, SongClockRestartsAtEachStart) {
  Tracker().AddPlayTimePass(12);
  Tracker().AddSongStart();
  Tracker().AddSongEnd();  // adds what was passed since the start: nothing
  EXPECT_EQ(hb::PlayerPrefs::GetFloat("play_time"), 0.0f);
  // No second start precedes this end, so song_end reaches 2 while song_start stays 1. The total
  // is 0 + 30.5; had the 12 from before the start been kept, it would be 42.5.
  Tracker().AddPlayTimePass(30.5f);
  Tracker().AddSongEnd();
  EXPECT_FLOAT_EQ(hb::PlayerPrefs::GetFloat("play_time"), 30.5f);
  EXPECT_EQ(hb::PlayerPrefs::GetInt("song_start"), 1);
  EXPECT_EQ(hb::PlayerPrefs::GetInt("song_end"), 2);
}

// Not a ServiceTest: two engines in turn on one data folder, as two runs of the game.
TEST(UserPropertiesTrackerRestart, CountersSurviveARestart) {
  TempDir folder;
  for (int run = 1; run <= 2; ++run) {
    // Destroyed at the end of each pass, so the two engines never overlap.
    hb::Engine engine({.persistentDataPath = folder.Path().string()});
    hb::GameObject::Create("Services").AddComponent<UserPropertiesTracker>();
    UserPropertiesTracker::Instance()->AddRewardVideoFinishCount();
    EXPECT_EQ(hb::PlayerPrefs::GetInt("videoads_finish"), run);
  }
  // Both runs are in the one file, "1" from the first and "2" from the second.
  auto lines = ReadJsonLines(folder.Path() / "analytics" / "firebase.jsonl");
  auto reported = LinesWith(lines, "user_property", "videoads_finish");
  ASSERT_EQ(reported.size(), 2u);
  EXPECT_EQ(reported[1]["value"], "2");
}

// Two runs of 10 s each, quit without a pause: each adds its whole time, counted from start-up.
TEST(UserPropertiesTrackerRestart, TimeInTheAppCountsFromStartUp) {
  TempDir folder;
  // The inner block ends the playing engine before the reader opens the same folder; the reader
  // has no tracker and adds no time of its own. Expected totals are 10 after run 1 and 20 after
  // run 2.
  for (int run = 1; run <= 2; ++run) {
    {
      hb::Engine engine({.persistentDataPath = folder.Path().string()});
      hb::GameObject::Create("Services").AddComponent<UserPropertiesTracker>();
      engine.Frame();
      static_cast<hb::HeadlessBackend&>(engine.GetBackend()).AdvanceRealTime(10);
      engine.Frame();
    }
    hb::Engine reader({.persistentDataPath = folder.Path().string()});
    EXPECT_NEAR(hb::PlayerPrefs::GetFloat("total_time"), 10.0f * static_cast<float>(run), 0.1f) << "run " << run;
  }
}

}  // namespace
