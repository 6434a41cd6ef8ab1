// The whole loop under autoplay: boot, the menu, a song, back to the menu, the next song.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "RunProgram.h"
#include "app/AutoplayDriver.h"
#include "app/CommandLine.h"
#include "platform/io/Log.h"
#include "platform/io/PlayerPrefs.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "scenes/GameScenes.h"
#include "scenes/SongCatalogue.h"

namespace {

namespace fs = std::filesystem;

// Runs the game through its menu under autoplay, first with an engine stepped here frame by frame
// and then as the built program started from the command line. The first test overwrites one song
// in a private copy of the assets, so the four songs the driver picks should give win, error, win,
// win. What the driver returns, the lines it prints, the scenes passed through, the log and the
// stored save must then all tell the same story. The second test checks how the song count is
// parsed and that a run of two songs exits with zero.
TEST(MenuLoop, TheDriverPicksSongsInTheMenuUnlocksAVideoSongAndComesBackThroughABrokenSong) {
  const fs::path root = fs::path(::testing::TempDir()) / "menu_loop";
  const fs::path assets = root / "assets", data = root / "data";
  // A save left by an earlier run could already hold the unlocked song, and the copy below fails
  // on files that exist.
  fs::remove_all(root);
  fs::create_directories(data);
  fs::copy(fs::path(HB_BUILD_DIR) / "assets" / "StreamingAssets", assets, fs::copy_options::recursive);
  // Song 1's content is damaged: its row still shows, and the game offers the way back.
  const auto& songs = hb::scenes::SongCatalogue().listSong;
  ASSERT_EQ(songs[3].Mode, SongItem::Mode::Video);
  // Only the copy is overwritten, so the build's own assets stay whole for other tests.
  std::ofstream(assets / (songs[1].name + ".bin"), std::ios::binary | std::ios::trunc) << "not a song";

  hb::LogCapture log;
  std::vector<std::string> printed;
  hb::Engine engine({.streamingAssetsPath = assets.string(), .persistentDataPath = data.string()});
  hb::scenes::RegisterAll(engine.Scenes());
  engine.LoadScene("Boot");
  hb::GameObject& object = hb::GameObject::Create("[AutoplayDriver]");
  auto& driver = object.AddComponent<hb::app::AutoplayDriver>(
      hb::app::AutoplayDriver::FromMenu{4}, hb::app::AutoplayDriver::Mode::Play,
      [&](const std::string& line) { printed.push_back(line); });
  // The driver has to outlive every scene change, and its reference is still read after the loop.
  engine.DontDestroyOnLoad(object);
  std::vector<std::string> scenes;  // the active scene each time it changes
  // The bound is 108000 frames, half an hour at 60 frames a second, so a stuck loop ends in a
  // failed check instead of hanging.
  for (int frame = 0; frame < 60 * 60 * 30 && !engine.QuitRequested(); ++frame) {
    engine.Run(1);
    // A name is added only when it differs from the last one, so a scene reloaded in place adds no
    // entry.
    if (scenes.empty() || scenes.back() != engine.ActiveScene().Name()) scenes.push_back(engine.ActiveScene().Name());
  }
  const int exitCode = engine.ExitCode();

  ASSERT_TRUE(driver.Finished());
  EXPECT_EQ(exitCode, 3);  // one song could not be played
  const std::vector<hb::app::AutoplayDriver::Result>& results = driver.Results();
  ASSERT_EQ(results.size(), 4u);
  const char* outcomes[] = {"win", "error", "win", "win"};
  std::vector<std::string> resultLines;
  for (const std::string& line : printed)
    if (line.rfind("result: ", 0) == 0) resultLines.push_back(line);
  // Checked before the loop below, which indexes the printed lines by song.
  ASSERT_EQ(resultLines.size(), 4u);
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE("song " + std::to_string(i));
    EXPECT_EQ(results[i].song, i);
    EXPECT_EQ(results[i].outcome, outcomes[i]);
    EXPECT_EQ(resultLines[i], hb::app::AutoplayDriver::ResultLine(results[i]));
    if (results[i].outcome == "win") {
      EXPECT_GT(results[i].columns, 20);
      // A win must land on every column, and the lower bound above keeps a nearly empty chart from
      // passing as one.
      EXPECT_EQ(results[i].landings, results[i].columns);
    }
  }
  // Boot is followed by four pairs of Menu and MainGame. The broken song still reaches MainGame
  // before the way back, and the run ends there after the fourth song.
  const std::vector<std::string> expected = {"Boot", "Menu",     "MainGame", "Menu",    "MainGame",
                                             "Menu", "MainGame", "Menu",     "MainGame"};
  EXPECT_EQ(scenes, expected);
  // The video song was unlocked by watching the video before it was played.
  EXPECT_TRUE(log.ContainsPart("rewarded video rewarded"));
  const nlohmann::json save = nlohmann::json::parse(hb::PlayerPrefs::GetString("SaveData"));
  // Song 3 was a Video song in the catalogue and is saved as 1 once unlocked. Song 5 is outside
  // the picked range of 0 to 3.
  EXPECT_EQ(save["listSongItem"][3]["ModeSong"], 1);
  EXPECT_EQ(save["listSongItem"][5]["ModeSong"], 3);
  // The default of -1 tells a missing key apart from song 0.
  EXPECT_EQ(hb::PlayerPrefs::GetInt("CurrentSongID", -1), 3);
}

TEST(MenuLoop, TheCommandLinePlaysKSongsFromTheMenuAndExitsZero) {
  EXPECT_EQ(hb::app::ParseCommandLine({"--songs=3"}).options.songs, 3);
  // Zero, a word, a missing value and a mix with the single-song option must each give an error
  // text.
  for (std::vector<std::string> bad : std::vector<std::vector<std::string>>{
           {"--songs", "0"}, {"--songs", "many"}, {"--songs"}, {"--song", "1", "--songs", "2"}})
    EXPECT_NE(hb::app::ParseCommandLine(bad).error, "") << bad.back();

  const fs::path data = fs::path(::testing::TempDir()) / "menu_loop_cli";
  fs::remove_all(data);
  const auto run = hb::test::RunProgram(std::string(HB_BUILD_DIR) + "/hopbeat",
                                        {"--headless", "--autoplay", "--songs", "2", "--data-dir", data});
  EXPECT_EQ(run.status, 0);
  std::istringstream in(run.out);
  std::vector<std::string> results;
  for (std::string line; std::getline(in, line);)
    if (line.rfind("result: ", 0) == 0) results.push_back(line);
  ASSERT_EQ(results.size(), 2u);
  // The space after the number matters: without it, song=1 would also match song=10.
  EXPECT_EQ(results[0].rfind("result: win song=0 ", 0), 0u) << results[0];
  EXPECT_EQ(results[1].rfind("result: win song=1 ", 0), 0u) << results[1];
}

}  // namespace
