// Long play: songs back to back from the menu under autoplay, each missing once and continuing by
// video, with the local ad network failing at random and the video songs locked again every lap so
// that unlocks keep happening. Nothing may crash or leak (LeakSanitizer checks the sanitizer build
// at exit), memory after the last song stays within 10% of memory after song 10, and the analytics
// lines add up with what the game and the ad network did.
//
// HOPBEAT_SOAK_SONGS sets the number of songs: 20 when unset, 6 in the sanitizer build, where a song
// costs about 2 s, and whose memory figures say nothing (freed memory waits in the sanitizer's
// quarantine), so there only LeakSanitizer's verdict counts. tools/soak.sh runs long versions.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "ResidentMemory.h"
#include "TempDataFolder.h"
#include "app/AutoplayDriver.h"
#include "menu/SaveData.h"
#include "platform/io/Log.h"
#include "platform/io/PlayerPrefs.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/sdk/IronSourceAgent.h"
#include "scenes/GameScenes.h"
#include "scenes/SongCatalogue.h"
#include "support/ResidentMemory.h"
#include "support/TempDataFolder.h"
#include "support/TestSongs.h"

namespace {

namespace fs = std::filesystem;
using Driver = hb::app::AutoplayDriver;

#if defined(__SANITIZE_ADDRESS__)
constexpr int kDefaultSongs = 6;
constexpr bool kMemoryFiguresMeanSomething = false;
#else
constexpr int kDefaultSongs = 20;
constexpr bool kMemoryFiguresMeanSomething = true;
#endif

int SongsToPlay() {
  const char* text = std::getenv("HOPBEAT_SOAK_SONGS");
  const int songs = text ? std::atoi(text) : kDefaultSongs;
  return songs > 0 ? songs : kDefaultSongs;
}

// Events and the last value of each user property in one analytics file.
struct Analytics {
  std::map<std::string, int> events;
  std::map<std::string, int> videoShowsWithReward;  // "videoads_show" also carries the A/B event
  std::map<std::string, std::string> properties;
};

Analytics ReadAnalytics(const fs::path& file) {
  Analytics out;
  std::ifstream in(file);
  for (std::string text; std::getline(in, text);) {
    const nlohmann::json line = nlohmann::json::parse(text, nullptr, false);
    if (!line.is_object()) {
      ADD_FAILURE() << file << ": a line that is not JSON: " << text;
      continue;
    }
    if (line.contains("event")) {
      const std::string name = line["event"];
      ++out.events[name];
      if (name == "videoads_show" && line["params"].contains("reward")) ++out.videoShowsWithReward[name];
    }
    if (line.contains("user_property")) out.properties[line["user_property"]] = line["value"];
  }
  return out;
}

// The video songs of the catalogue locked again, so that the next lap unlocks them again.
void LockVideoSongs() {
  const DataSong& catalogue = hb::test::CatalogueWithTestSongs();
  SaveData save = SaveData::FromCatalogue(catalogue);
  if (auto stored = hb::JsonMapper::FromJson<SaveData>(hb::PlayerPrefs::GetString(SaveData::kKey))) save = *stored;
  const auto& songs = catalogue.listSong;
  for (SongItem& item : save.listSongItem)
    if (item.IdSong >= 0 && item.IdSong < static_cast<int>(songs.size()) &&
        songs[static_cast<std::size_t>(item.IdSong)].Mode == SongItem::Mode::Video)
      item.ModeSong = SongItem::Mode::Video;
  hb::PlayerPrefs::SetString(SaveData::kKey, save.ToJson());
}

TEST(Soak, SongsBackToBackStayFlatInMemoryAndTheAnalyticsAddUp) {
  const int songs = SongsToPlay();
  // The player's songs and the short test songs, whose laps come round quickly.
  const int catalogue = static_cast<int>(hb::test::CatalogueWithTestSongs().listSong.size());
  hb::test::TempDataFolder data;
  std::ofstream(data.Path() / "ad_network.json") << R"({"failureChance": 0.2, "failureSeed": 20261222})";

  std::vector<long> residentAfter;  // kilobytes after each song's result
  std::vector<std::string> lines;
  {
    hb::Engine engine({.streamingAssetsPath = (fs::path(HB_BUILD_DIR) / "assets" / "StreamingAssets").string(),
                       .persistentDataPath = data.Str()});
    hb::test::UseTestSongs(engine);
    hb::scenes::RegisterAll(engine.Scenes());
    engine.LoadScene("Boot");
    hb::GameObject& object = hb::GameObject::Create("[AutoplayDriver]");
    auto& driver =
        object.AddComponent<Driver>(Driver::FromMenu{songs}, Driver::Mode::MissOnce, [&](const std::string& line) {
          if (line.rfind("result: ", 0) != 0) return;
          lines.push_back(line);
          residentAfter.push_back(hb::test::ResidentKilobytes());
        });
    engine.DontDestroyOnLoad(object);
    // Each unlock in the menu stores the save text again ("Json:..."); the first start stores it once.
    // (The stand-ins' worker threads log too; only the main thread's lines are looked at.)
    int menuSaves = 0;
    const std::thread::id mainThread = std::this_thread::get_id();
    hb::LogSinkToken sink = hb::Log::AddSink([&](const hb::LogEntry& entry) {
      if (std::this_thread::get_id() == mainThread && entry.text.rfind("Json:", 0) == 0 &&
          engine.ActiveScene().Name() == "Menu")
        ++menuSaves;
    });
    std::string scene;
    // Each song takes under 3 minutes of game time with its ads; the loop stops well past that.
    for (long frame = 0; frame < 60L * 60 * 10 * songs && !engine.QuitRequested(); ++frame) {
      engine.Run(1);
      const std::string& now = engine.ActiveScene().Name();
      if (now == scene) continue;
      scene = now;
      if (scene == "MainGame" && static_cast<int>(lines.size() + 1) % catalogue == 0) LockVideoSongs();
    }
    ASSERT_TRUE(driver.Finished()) << "stopped after " << lines.size() << " songs";
    EXPECT_EQ(engine.ExitCode(), 0);

    const std::vector<Driver::Result>& results = driver.Results();
    ASSERT_EQ(static_cast<int>(results.size()), songs);
    int wins = 0, continues = 0;
    for (const Driver::Result& r : results) {
      EXPECT_TRUE(r.outcome == "win" || r.outcome == "lose") << Driver::ResultLine(r);
      wins += r.outcome == "win";
      continues += r.continues;
    }
    const hb::sdk::IronSourceAgent& network = hb::sdk::IronSource::Agent();
    const int interstitials = network.InterstitialsShown(), videos = network.RewardedVideosShown();

    // Every start tap reports a song start: one per song, and one more per continue.
    for (const char* file : {"engine.jsonl", "firebase.jsonl"}) {
      SCOPED_TRACE(file);
      const Analytics analytics = ReadAnalytics(data.Path() / "analytics" / file);
      auto events = [&](const char* name) { return analytics.events.contains(name) ? analytics.events.at(name) : 0; };
      EXPECT_EQ(events("song_start"), songs + continues);
      EXPECT_EQ(events("song_result"), wins);
      EXPECT_EQ(events("fullads_show"), interstitials);
      // A close reports its finish only while the coordinator's provider index is in range, and a
      // failed load moves it past the end until the next request: some closes go unreported.
      EXPECT_LE(events("fullads_finish"), interstitials);
      EXPECT_GT(events("fullads_finish"), 0);
      // A video reports its show when it opens and again when it starts.
      EXPECT_EQ(analytics.videoShowsWithReward.contains("videoads_show")
                    ? analytics.videoShowsWithReward.at("videoads_show")
                    : 0,
                2 * videos);
      if (std::string(file) == "firebase.jsonl") {
        EXPECT_EQ(analytics.properties.at("song_start"), std::to_string(songs + continues));
        EXPECT_EQ(analytics.properties.at("fullads_show"), std::to_string(interstitials));
        EXPECT_EQ(analytics.properties.at("videoads_show"), std::to_string(2 * videos));
        EXPECT_EQ(analytics.properties.at("fullads_finish"), std::to_string(events("fullads_finish")));
      }
    }
    // The run met what it was meant to: unlocks in every lap, continues, failing ads, shown ads.
    const int unlocks = menuSaves - 1;
    std::printf("soak: video_unlocks=%d\n", unlocks);
    EXPECT_GE(unlocks, 2 * ((songs + catalogue - 1) / catalogue));
    EXPECT_GT(continues, 0);
    EXPECT_GT(interstitials, 0);
    EXPECT_GT(videos, continues);  // the menu's unlocks watched videos too
    if (songs >= 20) {
      EXPECT_LT(wins, songs) << "no continue video failed";
    }

    const Analytics firebase = ReadAnalytics(data.Path() / "analytics" / "firebase.jsonl");
    std::printf("soak: songs=%d wins=%d continues=%d interstitials_shown=%d videos_shown=%d\n", songs, wins, continues,
                interstitials, videos);
    for (const auto& [name, value] : firebase.properties)
      std::printf("soak: user_property %s=%s\n", name.c_str(), value.c_str());
  }
  ASSERT_EQ(residentAfter.size(), static_cast<std::size_t>(songs));
  const long atTen = residentAfter[std::min(songs, 10) - 1], atEnd = residentAfter.back();
  std::printf("soak: rss_kb_song%d=%ld rss_kb_song%d=%ld ratio=%.3f\n", std::min(songs, 10), atTen, songs, atEnd,
              static_cast<double>(atEnd) / static_cast<double>(atTen));
  if (songs > 10 && kMemoryFiguresMeanSomething) {
    EXPECT_LE(atEnd, atTen + atTen / 10) << "memory grew by more than 10% after song 10";
  }
}

}  // namespace
