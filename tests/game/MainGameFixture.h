// A main-game run for tests: a fresh engine on its own data folder and streaming-assets folder (a
// copy of the shipped one, where a test may put a chart of its own as song 0), the game's scenes
// with the test songs after the player's, and frames run until something shows.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ChartWriter.h"
#include "TestBytes.h"
#include "app/AutoplayDriver.h"
#include "game/GameManager.h"
#include "platform/io/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "scenes/GameScenes.h"
#include "scenes/SongCatalogue.h"
#include "support/TestSongs.h"

namespace hb::test {

namespace fs = std::filesystem;

inline const fs::path kShippedAssets = fs::path(HB_BUILD_DIR) / "assets" / "StreamingAssets";

class MainGameTest : public ::testing::Test {
 protected:
  fs::path root =
      fs::path(::testing::TempDir()) /
      ("maingame_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name()) + "_" +
       ::testing::UnitTest::GetInstance()->current_test_info()->name());
  fs::path assets = root / "assets";
  fs::path data = root / "data";
  std::unique_ptr<hb::LogCapture> log;
  std::unique_ptr<hb::Engine> engine;
  std::vector<std::string> printed;  // what the driver printed
  hb::Ref<hb::app::AutoplayDriver> driver;

  void SetUp() override {
    fs::remove_all(root);
    fs::create_directories(data);
    fs::copy(kShippedAssets, assets, fs::copy_options::recursive);
    log = std::make_unique<hb::LogCapture>();
  }
  void TearDown() override {
    engine.reset();
    log.reset();
  }

  // Song 0 of the catalogue plays these note times instead of the shipped sample.
  void UseChart(const std::vector<float>& times) {
    const std::string name = hb::scenes::SongCatalogue().listSong[0].name;
    hb::test::WriteBytes(assets / (name + ".bin"), hb::tools::ChartWriter::Pack(name, times));
  }

  // Boots the game and lets the driver play `song`.
  void Play(int song, hb::app::AutoplayDriver::Mode mode) {
    engine = std::make_unique<hb::Engine>(
        hb::EngineConfig{.streamingAssetsPath = assets.string(), .persistentDataPath = data.string()});
    hb::test::UseTestSongs(*engine);
    hb::scenes::RegisterAll(engine->Scenes());
    engine->LoadScene("Boot");
    hb::GameObject& object = hb::GameObject::Create("[AutoplayDriver]");
    driver = &object.AddComponent<hb::app::AutoplayDriver>(
        song, mode, [this](const std::string& line) { printed.push_back(line); });
    engine->DontDestroyOnLoad(object);
  }

  // Frames until `done` (true) or `seconds` of game time have passed (false).
  bool RunUntil(const std::function<bool()>& done, double seconds = 600) {
    const int frames = static_cast<int>(seconds * 60);
    for (int i = 0; i < frames && !engine->QuitRequested(); ++i) {
      engine->Frame();
      if (done()) return true;
    }
    return done();
  }
  bool RunToEnd(double seconds = 600) {
    return RunUntil([this] { return driver && driver->Finished(); }, seconds);
  }

  GameManager& Game() { return *GameManager::Instance(); }
  bool LevelReady() { return GameManager::Instance() && Game().gameState == 1 && !Game().listColumns.empty(); }
  static bool Shown(const hb::Ref<hb::GameObject>& object) { return object && object->ActiveInHierarchy(); }
};

}  // namespace hb::test
