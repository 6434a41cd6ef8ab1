// Songs won from the keyboard alone and from a game pad alone. Keys: the driver holds the arrow
// keys, the offscreen backend's virtual pointer turns them into the drag that steers, and Return
// answers the panels; with the setting for stepping keys it taps them instead. Pad: a virtual pad
// (SDL's virtual joystick, read through the game-controller path like a pad plugged in) whose left
// stick sets the spread and whose A answers the panels.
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
#include "settings/PlayerSettings.h"
#include "support/TempDataFolder.h"
#include "support/TestSongs.h"

namespace {

struct KeysRun {
  hb::app::AutoplayDriver::Result result;
  std::vector<std::string> printed;
  bool finished = false;
};

// Plays `song` as `hopbeat --offscreen --song N --autoplay[=keys|gamepad]` does; `keySteps` is
// the player's setting for stepping keys.
KeysRun Play(int song, hb::app::AutoplayDriver::Mode mode, bool keySteps = false) {
  auto backend =
      std::make_unique<hb::OffscreenBackend>(hb::OffscreenSettings{.width = 270, .height = 480, .gamepads = true});
  backend->SetDrawing(false);  // the keyboard's pointer and focus work the same undrawn
  hb::test::TempDataFolder data;
  hb::Engine engine({.streamingAssetsPath = std::string(HB_BUILD_DIR) + "/assets/StreamingAssets",
                     .persistentDataPath = data.Str(),
                     .backend = std::move(backend)});
  hb::test::UseTestSongs(engine);
  PlayerSettings::SetKeySteps(engine.Prefs(), keySteps);
  hb::scenes::RegisterAll(engine.Scenes());
  engine.LoadScene("Boot");
  KeysRun run;
  hb::GameObject& object = hb::GameObject::Create("[AutoplayDriver]");
  auto& driver = object.AddComponent<hb::app::AutoplayDriver>(
      song, mode, [&](const std::string& line) { run.printed.push_back(line); });
  engine.DontDestroyOnLoad(object);
  for (int frame = 0; frame < 60 * 60 * 5 && !engine.QuitRequested(); ++frame) engine.Run(1);
  run.finished = driver.Finished();
  run.result = driver.GetResult();
  return run;
}

TEST(KeyboardPlay, ArrowKeysAndReturnAndAGamePadWinSongsAsAccuratelyAsADrag) {
  struct Way {
    const char* name;
    hb::app::AutoplayDriver::Mode mode;
    bool keySteps;
  };
  const Way ways[] = {{"held arrows", hb::app::AutoplayDriver::Mode::Keys, false},
                      {"stepping arrows", hb::app::AutoplayDriver::Mode::Keys, true},
                      {"game pad", hb::app::AutoplayDriver::Mode::Gamepad, false}};
  // Songs with wide and narrow double columns and quick changes between them.
  for (int song : {0, 4, hb::test::StepsSongId()}) {
    // The score counts the streak of accurate landings: each way lands as many as a drag aimed
    // straight at the middle of each band.
    KeysRun drag = Play(song, hb::app::AutoplayDriver::Mode::Play);
    for (const Way& way : ways) {
      SCOPED_TRACE("song " + std::to_string(song) + ", " + way.name);
      KeysRun run = Play(song, way.mode, way.keySteps);
      ASSERT_TRUE(run.finished);
      EXPECT_EQ(run.result.outcome, "win");
      EXPECT_GT(run.result.columns, 40);
      EXPECT_EQ(run.result.landings, run.result.columns);
      EXPECT_EQ(run.result.score, drag.result.score);
    }
  }
}

TEST(KeyboardPlay, TheCommandLineOffersKeysWhereTheKeyboardIsRead) {
  for (std::vector<std::string> bad : std::vector<std::vector<std::string>>{
           {"--headless", "--autoplay=keys", "--song", "1"}, {"--autoplay=keys", "--songs", "2"}, {"--autoplay=key"}})
    EXPECT_NE(hb::app::ParseCommandLine(bad).error, "") << bad[0] << " " << bad[1];
  EXPECT_EQ(hb::app::ParseCommandLine({"--offscreen", "--autoplay=keys", "--song", "1"}).options.autoplay,
            hb::app::Options::Autoplay::Keys);
  EXPECT_NE(hb::app::ParseCommandLine({"--headless", "--autoplay=gamepad", "--song", "1"}).error, "");
  EXPECT_EQ(hb::app::ParseCommandLine({"--offscreen", "--autoplay=gamepad", "--song", "1"}).options.autoplay,
            hb::app::Options::Autoplay::Gamepad);
}

}  // namespace
