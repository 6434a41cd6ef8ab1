// The command line: what it accepts, and the exit status of the program for each kind of run.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "RunProgram.h"
#include "app/CommandLine.h"
#include "app/GameRun.h"
#include "platform/io/DataFolderLock.h"
#include "platform/io/Preferences.h"
#include "platform/scene/Engine.h"
#include "platform/sdl/OffscreenBackend.h"
#include "scenes/GameScenes.h"
#include "support/HopbeatProcess.h"
#include "support/TempDataFolder.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> Split(const std::string& text) {
  std::vector<std::string> words;
  std::istringstream in(text);
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

TEST(CommandLine, ParsesTheOptionsInBothGnuForms) {
  auto parsed = hb::app::ParseCommandLine(
      {"--headless", "--scene", "Sample", "--frames=120", "--seed", "7", "--data-dir=/tmp/x"});
  ASSERT_EQ(parsed.error, "");
  EXPECT_TRUE(parsed.options.headless);
  EXPECT_EQ(parsed.options.scene, "Sample");
  EXPECT_EQ(parsed.options.frames, 120);
  EXPECT_EQ(parsed.options.seed, 7u);
  EXPECT_EQ(parsed.options.dataDir, "/tmp/x");
}

TEST(CommandLine, RejectsWhatItCannotUse) {
  for (const std::vector<std::string>& bad : std::vector<std::vector<std::string>>{{"--frames"},
                                                                                   {"--frames", "ten"},
                                                                                   {"--frames=-3"},
                                                                                   {"--seed=99999999999"},
                                                                                   {"--bogus"},
                                                                                   {"--data-dir="},
                                                                                   {"--headless", "--fps", "0"},
                                                                                   {"--headless", "--fps=241"},
                                                                                   {"--headless", "--fps", "eight"},
                                                                                   {"--headless", "--fps"},
                                                                                   {"--fps", "30"}}) {
    std::string line;
    for (const std::string& arg : bad) line += arg + " ";
    EXPECT_NE(hb::app::ParseCommandLine(bad).error, "") << line;
  }
}

TEST(CommandLine, TheHeadlessFrameRateIsSixtyUnlessGiven) {
  EXPECT_EQ(hb::app::ParseCommandLine({"--headless"}).options.fps, 60);
  for (int fps : {1, 8, 240}) {
    auto parsed = hb::app::ParseCommandLine({"--headless", "--fps", std::to_string(fps)});
    EXPECT_EQ(parsed.error, "");
    EXPECT_EQ(parsed.options.fps, fps);
  }
  EXPECT_EQ(hb::app::ParseCommandLine({"--fps=30", "--headless"}).options.fps, 30);
}

TEST(CommandLine, DataFolderFollowsTheXdgRules) {
  hb::app::Options options;
  setenv("XDG_DATA_HOME", "/xdg", 1);
  setenv("HOME", "/home/player", 1);
  EXPECT_EQ(hb::app::ResolveDataDir(options), "/xdg/hopbeat");
  setenv("XDG_DATA_HOME", "relative/ignored", 1);
  EXPECT_EQ(hb::app::ResolveDataDir(options), "/home/player/.local/share/hopbeat");
  options.dataDir = "/given";
  EXPECT_EQ(hb::app::ResolveDataDir(options), "/given");
}

int ExitStatusOf(std::vector<std::string> arguments) {
  hb::test::TempDataFolder data;  // one game at a time may use a data folder, and ctest runs tests side by side
  arguments.insert(arguments.end(), {"--data-dir", data.Str()});
  return hb::test::RunProgram(std::string(HB_BUILD_DIR) + "/hopbeat", arguments).status;
}

TEST(CommandLine, ExitStatusTellsSuccessFailureAndMisuse) {
  EXPECT_EQ(ExitStatusOf({"--help"}), 0);
  EXPECT_EQ(ExitStatusOf({"--headless", "--scene", "Sample"}), 0);
  EXPECT_EQ(ExitStatusOf({"--headless", "--scene", "Sample", "--assets-dir", "/nonexistent"}), 1);
  EXPECT_EQ(ExitStatusOf({"--headless", "--scene", "Nowhere"}), 2);
  EXPECT_EQ(ExitStatusOf({"--no-such-option"}), 2);
}

// Runs the game on a data folder of its own; its exit status and what it printed on standard output.
hb::test::ProgramRun RunGame(std::vector<std::string> arguments) {
  hb::test::TempDataFolder data;
  arguments.insert(arguments.end(), {"--data-dir", data.Str()});
  return hb::test::RunProgram(std::string(HB_BUILD_DIR) + "/hopbeat", arguments);
}

// At any frame rate, down to the frame cap of a third of a second, the driver lands on every
// column of the first song (at a few frames a second it must steer for the column a frame ahead);
// without it the run is lost at the same column; neither hangs.
TEST(CommandLine, AtAnyFrameRateTheAutoplayWinsOnEveryColumnAndTapsAloneLose) {
  const std::regex result(R"(result: (\w+) song=0 score=\d+ landings=(\d+) columns=(\d+))");
  std::smatch m;
  for (const char* fps : {"1", "3", "5", "8", "60", "240"}) {
    SCOPED_TRACE(std::string("--fps ") + fps);
    const hb::test::ProgramRun run = RunGame({"--headless", "--fps", fps, "--song", "0", "--autoplay"});
    EXPECT_EQ(run.status, 0);
    ASSERT_TRUE(std::regex_search(run.out, m, result)) << run.out;
    EXPECT_EQ(m[1], "win");
    EXPECT_EQ(m[2], m[3]);
    EXPECT_GT(std::stoi(m[3]), 100);
  }
  std::string lost;
  for (const char* fps : {"3", "240"}) {
    const hb::test::ProgramRun run = RunGame({"--headless", "--fps", fps, "--song", "0"});
    EXPECT_EQ(run.status, 1);
    ASSERT_TRUE(std::regex_search(run.out, m, result)) << run.out;
    EXPECT_EQ(m[1], "lose");
    if (lost.empty()) lost = m[2];
    EXPECT_EQ(m[2], lost) << "the same column at every frame rate";
  }
}

TEST(CommandLine, OptionsThatCannotWorkTogetherAreRefused) {
  for (std::vector<std::string> bad :
       std::vector<std::vector<std::string>>{{"--autoplay"},
                                             {"--autoplay=miss-once"},
                                             {"--autoplay", "--scene", "Menu"},
                                             {"--headless", "--offscreen"},
                                             {"--headless", "--screenshot", "x.png"},
                                             {"--headless", "--screenshot-every", "2", "d"},
                                             {"--verbose", "--quiet"}}) {
    EXPECT_NE(hb::app::ParseCommandLine(bad).error, "") << bad[0] << " " << bad.back();
  }
  for (std::vector<std::string> good : std::vector<std::vector<std::string>>{
           {"--autoplay", "--song", "0"}, {"--songs", "2", "--autoplay=miss-once"}, {"--verbose"}, {"--quiet"}}) {
    EXPECT_EQ(hb::app::ParseCommandLine(good).error, "") << good[0];
  }
  const std::vector<std::string> scenes = {"Boot", "Menu"};
  auto check = [&](const std::vector<std::string>& arguments) {
    return hb::app::CheckAgainstGame(hb::app::ParseCommandLine(arguments).options, scenes, 8);
  };
  EXPECT_EQ(check({"--scene", "Menu", "--song", "7"}), "");
  EXPECT_NE(check({"--scene", "Nowhere"}).find("Boot, Menu"), std::string::npos);
  EXPECT_EQ(check({"--song", "8"}), "there is no song 8; the songs are 0 to 7");
}

// A wrong command line is refused before the game makes its data folder or writes anything.
TEST(CommandLine, AWrongCommandLineLeavesNoTrace) {
  hb::test::TempDataFolder parent;
  const fs::path data = parent.Path() / "data";
  for (std::string bad :
       {"--autoplay", "--autoplay --scene Menu", "--scene Nowhere", "--song 99 --autoplay", "--headless --offscreen",
        "--headless --screenshot s.png", "--verbose --quiet", "--frames ten"}) {
    SCOPED_TRACE(bad);
    hb::test::HopbeatProcess run(Split(bad + " --headless --frames 60 --data-dir " + data.string()));
    EXPECT_EQ(run.Wait(), 2);
    EXPECT_FALSE(fs::exists(data));
    EXPECT_NE(run.Err().find("Try 'hopbeat --help'"), std::string::npos) << run.Err();
  }
}

int CountLines(const std::string& text, const std::string& prefix = "") {
  int n = 0;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) n += line.rfind(prefix, 0) == 0;
  return n;
}

// Standard error shows warnings and errors, --quiet errors only, --verbose everything; the log file
// gets every line whatever the terminal shows.
TEST(CommandLine, TheTerminalShowsWarningsAndErrorsAndTheLogFileEverything) {
  struct Case {
    std::string option;
    bool warnings, information;
  };
  for (const Case& c : {Case{"", true, false}, Case{"--quiet", false, false}, Case{"--verbose", true, true}}) {
    SCOPED_TRACE(c.option);
    hb::test::TempDataFolder data;
    std::vector<std::string> arguments = {"--headless", "--autoplay", "--song", "0", "--data-dir", data.Str()};
    if (!c.option.empty()) arguments.push_back(c.option);
    hb::test::HopbeatProcess run(arguments);
    ASSERT_EQ(run.Wait(), 0) << run.Err();
    const std::string err = run.Err();
    EXPECT_EQ(CountLines(err, "Warning: ") > 0, c.warnings) << err;
    EXPECT_EQ(err.find("Load Content In:") != std::string::npos, c.information) << err;
    if (!c.information) {
      // Nothing else: every line is a warning, an error or the program's own note.
      EXPECT_EQ(CountLines(err),
                CountLines(err, "Warning: ") + CountLines(err, "Error:") + CountLines(err, "hopbeat: "))
          << err;
    }
    EXPECT_NE(run.Out().find("result: win song=0 "), std::string::npos);
    const std::string log = hb::test::HopbeatProcess::Read(data.Path() / "hopbeat.log");
    EXPECT_NE(log.find("[Log] Load Content In:"), std::string::npos);
    EXPECT_NE(log.find("[Warning] GameInitialManager->"), std::string::npos);
  }
}

// SIGINT and SIGTERM end the run as quitting does: the store is closed (its journal folded in and
// gone), an asked-for screenshot is written, and the status tells which signal it was.
TEST(CommandLine, SigintAndSigtermEndTheRunCleanly) {
  struct Case {
    int signal;
    int status;
    bool offscreen;
  };
  for (const Case& c : {Case{SIGINT, 130, false}, Case{SIGTERM, 143, false}, Case{SIGINT, 130, true}}) {
    SCOPED_TRACE(std::to_string(c.signal) + (c.offscreen ? " offscreen" : " headless"));
    hb::test::TempDataFolder data;
    const fs::path shot = data.Path() / "shot.png";
    std::vector<std::string> arguments = {"--scene", "Menu", "--data-dir", data.Str()};
    if (c.offscreen)
      arguments.insert(arguments.end(), {"--offscreen", "--screenshot", shot.string()});
    else
      arguments.push_back("--headless");
    hb::test::HopbeatProcess run(arguments);
    // The menu has stored the save record of a first start.
    ASSERT_TRUE(hb::test::HopbeatProcess::WaitFor([&] {
      return hb::test::HopbeatProcess::Read(data.Path() / "hopbeat.log").find("Play Song New Song") !=
             std::string::npos;
    })) << run.Err();
    run.Signal(c.signal);
    EXPECT_EQ(run.Wait(), c.status) << run.Err();
    EXPECT_FALSE(fs::exists(data.Path() / "prefs.db-wal"));
    EXPECT_TRUE(hb::Preferences(data.Path() / "prefs.db").HasKey("SaveData"));
    if (c.offscreen) {
      EXPECT_TRUE(fs::exists(shot));
    }
  }
}

// One game at a time on a data folder: a second one says so in one line and exits 1 without
// touching the folder; offscreen (as in a window) it shows the message on screen too.
TEST(CommandLine, ASecondGameOnTheSameDataFolderSaysSoAndLeavesItAlone) {
  hb::test::TempDataFolder data;
  const fs::path shot = data.Path() / "busy.png";
  {
    hb::DataFolderLock first = hb::DataFolderLock::Take(data.Path());
    ASSERT_EQ(first.State(), hb::DataFolderLock::Status::Held);
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--headless", "--autoplay", "--song", "0"},
          std::vector<std::string>{"--offscreen", "--screenshot", shot.string()}}) {
      SCOPED_TRACE(arguments[0]);
      std::vector<std::string> all = arguments;
      all.insert(all.end(), {"--data-dir", data.Str()});
      hb::test::HopbeatProcess second(all);
      EXPECT_EQ(second.Wait(), 1);
      const std::string err = second.Err();
      EXPECT_EQ(CountLines(err), 1) << err;
      EXPECT_NE(err.find("hopbeat: the data folder " + data.Str() + " is in use by another game (process " +
                         std::to_string(getpid()) + ")"),
                std::string::npos)
          << err;
      EXPECT_EQ(second.Out(), "");
      EXPECT_FALSE(fs::exists(data.Path() / "hopbeat.log"));
      EXPECT_FALSE(fs::exists(data.Path() / "prefs.db"));
    }
    EXPECT_GT(fs::file_size(shot), 1000u);
  }
  {
    // Not even a store that cannot be read is touched: repairing it is the running game's business.
    hb::test::TempDataFolder busy;
    const std::string damaged(4096, '\x5a');
    std::ofstream(busy.Path() / "prefs.db", std::ios::binary) << damaged;
    hb::DataFolderLock first = hb::DataFolderLock::Take(busy.Path());
    ASSERT_EQ(first.State(), hb::DataFolderLock::Status::Held);
    hb::test::HopbeatProcess second({"--headless", "--autoplay", "--song", "0", "--data-dir", busy.Str()});
    EXPECT_EQ(second.Wait(), 1);
    std::ifstream in(busy.Path() / "prefs.db", std::ios::binary);
    EXPECT_TRUE(std::string(std::istreambuf_iterator<char>(in), {}) == damaged) << "the store was rewritten";
    int files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(busy.Path())) ++files;
    EXPECT_EQ(files, 2) << "the store and the lock, nothing moved aside or added";
  }
  // Once the first game has ended, the folder is free again.
  hb::test::HopbeatProcess after({"--headless", "--autoplay", "--song", "0", "--data-dir", data.Str()});
  EXPECT_EQ(after.Wait(), 0) << after.Err();
}

// A folder that cannot be locked (here its lock file is a folder) could be shared by two games
// unseen, each writing back its own counts over the other's: the store is only read, both games
// play, and they say so.
TEST(CommandLine, AStoreInAFolderThatCannotBeLockedIsOnlyRead) {
  hb::test::TempDataFolder data;
  hb::test::HopbeatProcess first({"--headless", "--autoplay", "--song", "0", "--data-dir", data.Str()});
  ASSERT_EQ(first.Wait(), 0);
  const auto songStarts = [&] { return hb::Preferences::ReadOnly(data.Path() / "prefs.db").GetInt("song_start", 0); };
  ASSERT_EQ(songStarts(), 1);
  fs::remove(data.Path() / "hopbeat.lock");
  fs::create_directory(data.Path() / "hopbeat.lock");
  hb::test::HopbeatProcess a({"--headless", "--autoplay", "--songs", "2", "--data-dir", data.Str()});
  hb::test::HopbeatProcess b({"--headless", "--autoplay", "--songs", "2", "--data-dir", data.Str()});
  EXPECT_EQ(a.Wait(), 0);
  EXPECT_EQ(b.Wait(), 0);
  EXPECT_NE(a.Err().find("progress is kept for this run only"), std::string::npos) << a.Err();
  EXPECT_EQ(songStarts(), 1) << "neither game wrote the store";
}

// Offscreen, nobody plays unless the autoplay driver does: a run without --frames, --song or
// --songs ends 10 s into the menu (or the scene asked for) instead of running for ever.
TEST(CommandLine, AnOffscreenRunWithNothingToPlayEndsTenSecondsIntoItsFirstScene) {
  auto plan = [](const std::vector<std::string>& arguments, bool offscreen) {
    return hb::app::PlanRun(hb::app::ParseCommandLine(arguments).options, offscreen);
  };
  EXPECT_EQ(plan({"--offscreen", "--screenshot", "f.png"}, true).secondsInFirstScene, hb::app::kUnplayedRunSeconds);
  EXPECT_EQ(plan({"--screenshot", "f.png"}, true).secondsInFirstScene, hb::app::kUnplayedRunSeconds);  // no display
  EXPECT_FALSE(plan({"--offscreen", "--song", "0", "--autoplay"}, true).secondsInFirstScene);          // the song's end
  EXPECT_FALSE(plan({"--offscreen", "--songs", "2", "--autoplay"}, true).secondsInFirstScene);
  EXPECT_FALSE(plan({"--offscreen", "--frames", "5"}, true).secondsInFirstScene);
  EXPECT_FALSE(plan({}, false).secondsInFirstScene);  // the window: the player closes it

  for (std::string scene : {"Boot", "MainGame"}) {
    SCOPED_TRACE(scene);
    hb::test::TempDataFolder data;
    auto backend = std::make_unique<hb::OffscreenBackend>(hb::OffscreenSettings{.width = 270, .height = 480});
    backend->SetDrawing(false);
    hb::Engine engine({.streamingAssetsPath = std::string(HB_BUILD_DIR) + "/assets/StreamingAssets",
                       .persistentDataPath = data.Str(),
                       .backend = std::move(backend)});
    hb::scenes::RegisterAll(engine.Scenes());
    engine.LoadScene(scene);
    hb::app::RunPlan bounded = plan({"--offscreen"}, true);
    bounded.frames = 60 * 60;  // a guard for the test; the plan ends the run long before
    EXPECT_EQ(hb::app::RunGame(engine, bounded), 0);
    EXPECT_TRUE(engine.QuitRequested());
    const std::string expected = scene == "Boot" ? "Menu" : scene;
    EXPECT_EQ(engine.ActiveScene().Name(), expected);
    // The boot scene's half second, then ten seconds of the menu.
    EXPECT_NEAR(engine.Clock().UnscaledTime(), scene == "Boot" ? 10.5 : 10.0, 0.05);
  }
}

}  // namespace
