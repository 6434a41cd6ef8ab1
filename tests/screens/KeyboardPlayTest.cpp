// A song won from the keyboard alone: the driver holds the arrow keys, the offscreen backend's
// virtual pointer turns them into the drag that steers, and Return answers the panels.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TempDataFolder.h"
#include "app/AutoplayDriver.h"
#include "app/CommandLine.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/sdl/OffscreenBackend.h"
#include "scenes/GameScenes.h"
#include "support/TempDataFolder.h"
#include "support/TestSongs.h"

namespace {

struct KeysRun {
  App::AutoplayDriver::Result result;
  std::vector<std::string> printed;
  bool finished = false;
};

// Plays `song` as `hopbeat --offscreen --song N --autoplay[=keys]` does.
KeysRun Play(int song, App::AutoplayDriver::Mode mode) {
  auto backend = std::make_unique<hb::OffscreenBackend>(hb::OffscreenSettings{.width = 270, .height = 480});
  backend->SetDrawing(false);  // the keyboard's pointer and focus work the same undrawn
  hbtest::TempDataFolder data;
  hb::Engine engine({.streamingAssetsPath = std::string(HB_BUILD_DIR) + "/assets/StreamingAssets",
                     .persistentDataPath = data.Str(),
                     .backend = std::move(backend)});
  hbtest::UseTestSongs(engine);
  Scenes::RegisterAll(engine.Scenes());
  engine.LoadScene("Boot");
  KeysRun run;
  hb::GameObject& object = hb::GameObject::Create("[AutoplayDriver]");
  auto& driver = object.AddComponent<App::AutoplayDriver>(song, mode,
                                                         [&](const std::string& line) { run.printed.push_back(line); });
  engine.DontDestroyOnLoad(object);
  for (int frame = 0; frame < 60 * 60 * 5 && !engine.QuitRequested(); ++frame) engine.Run(1);
  run.finished = driver.Finished();
  run.result = driver.GetResult();
  return run;
}

TEST(KeyboardPlay, ArrowKeysAndReturnWinSongsAsAccuratelyAsADrag) {
  // Songs with wide and narrow double columns and quick changes between them.
  for (int song : {0, 4, hbtest::StepsSongId()}) {
    SCOPED_TRACE("song " + std::to_string(song));
    KeysRun keys = Play(song, App::AutoplayDriver::Mode::Keys);
    ASSERT_TRUE(keys.finished);
    EXPECT_EQ(keys.result.outcome, "win");
    EXPECT_GT(keys.result.columns, 40);
    EXPECT_EQ(keys.result.landings, keys.result.columns);
    // The score counts the streak of accurate landings: the keys land as many as a drag aimed
    // straight at the middle of each band.
    KeysRun drag = Play(song, App::AutoplayDriver::Mode::Play);
    EXPECT_EQ(keys.result.score, drag.result.score);
  }
}

TEST(KeyboardPlay, TheCommandLineOffersKeysWhereTheKeyboardIsRead) {
  for (std::vector<std::string> bad : std::vector<std::vector<std::string>>{
           {"--headless", "--autoplay=keys", "--song", "1"}, {"--autoplay=keys", "--songs", "2"}, {"--autoplay=key"}})
    EXPECT_NE(App::ParseCommandLine(bad).error, "") << bad[0] << " " << bad[1];
  EXPECT_EQ(App::ParseCommandLine({"--offscreen", "--autoplay=keys", "--song", "1"}).options.autoplay,
            App::Options::Autoplay::Keys);
}

}  // namespace
