// Esc: back to the menu from the main game's panels, the quit question on the menu, and the
// settings screens closing first wherever they are open. Keys are injected; the menu runs on the
// offscreen backend so that Space and Return press the focused button as they do in the window.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "game/GameManager.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/sdl/OffscreenBackend.h"
#include "platform/ui/Button.h"
#include "platform/ui/KeyboardFocus.h"
#include "scenes/GameScenes.h"
#include "settings/CalibrationPanel.h"
#include "settings/PlayerSettingsPanel.h"
#include "settings/QuitConfirm.h"

namespace {

namespace fs = std::filesystem;

class BackKeyTest : public ::testing::Test {
 protected:
  std::unique_ptr<hb::Engine> engine;

  void Start(const char* scene, bool offscreen) {
    engine.reset();
    std::unique_ptr<hb::Backend> backend;
    if (offscreen) backend = std::make_unique<hb::OffscreenBackend>(hb::OffscreenSettings{.width = 108, .height = 192});
    engine = std::make_unique<hb::Engine>(
        hb::EngineConfig{.streamingAssetsPath = (fs::path(HB_BUILD_DIR) / "assets" / "StreamingAssets").string(),
                         .backend = std::move(backend)});
    hb::scenes::RegisterAll(engine->Scenes());
    engine->LoadScene(scene);
    engine->Run(2);
  }
  void Key(const char* name) {
    engine->Input().InjectKeyDown(name);
    engine->Frame();
    engine->Input().InjectKeyUp(name);
    engine->Frame();  // a scene asked for is loaded at the start of this frame
  }
  std::string Scene() { return engine->ActiveScene().Name(); }
  template <typename T>
  static T& Screen() {
    return *hb::GameObject::Find("SettingsCanvas")->GetComponentInChildren<T>(true);
  }
  GameManager& LevelReady() {
    for (int i = 0; i < 600 && !(GameManager::Instance() && GameManager::Instance()->gameState == 1); ++i)
      engine->Frame();
    EXPECT_NE(GameManager::Instance(), nullptr);
    return *GameManager::Instance();
  }
};

TEST_F(BackKeyTest, FromTheGamesPanelsEscGoesToTheMenuAndDuringARunItDoesNot) {
  auto only = [](GameManager& game, hb::Ref<hb::GameObject> GameManager::*panel) {
    game.panStart->SetActive(false);
    (game.*panel)->SetActive(true);
  };
  struct Case {
    const char* name;
    std::function<void(GameManager&)> set;
    const char* scene;  // after Esc
  };
  const Case cases[] = {
      {"start panel", [](GameManager&) {}, "Menu"},
      {"win panel", [&](GameManager& g) { only(g, &GameManager::panWIN); }, "Menu"},
      {"lose panel", [&](GameManager& g) { only(g, &GameManager::panLose); }, "Menu"},
      {"continue offer", [&](GameManager& g) { only(g, &GameManager::ContinuePanel); }, "Menu"},
      {"speed panel", [&](GameManager& g) { only(g, &GameManager::SettingPanel); }, "Menu"},
      {"a run with no panel", [](GameManager& g) { g.StartPanelClick(); }, "MainGame"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Start("MainGame", false);
    GameManager& game = LevelReady();
    c.set(game);
    const bool running = game.isStart;
    Key("escape");
    EXPECT_EQ(Scene(), c.scene);
    if (running) {
      ASSERT_NE(GameManager::Instance(), nullptr);
      EXPECT_TRUE(GameManager::Instance()->isStart);  // the run is not left but paused
      EXPECT_TRUE(GameManager::Instance()->IsRunPaused());
    }
  }
}

TEST_F(BackKeyTest, EscClosesTheSettingsScreensBeforeTheSceneSeesIt) {
  Start("MainGame", false);
  GameManager& game = LevelReady();
  game.SettingPanel->SetActive(true);
  ASSERT_TRUE(game.SettingPanel->FindChild("PlayerSettings")->GetComponent<hb::Button>()->Press());
  auto& panel = Screen<PlayerSettingsPanel>();
  ASSERT_TRUE(panel.IsOpen());
  Key("escape");
  EXPECT_FALSE(panel.IsOpen());
  EXPECT_EQ(Scene(), "MainGame");
  Key("escape");  // now from the speed panel
  EXPECT_EQ(Scene(), "Menu");

  // On the menu: the calibration closes first, then the panel, and only then is quitting asked.
  auto& menuPanel = Screen<PlayerSettingsPanel>();
  auto& quit = Screen<QuitConfirm>();
  menuPanel.Open();
  menuPanel.OpenCalibration();
  ASSERT_TRUE(Screen<CalibrationPanel>().IsOpen());
  Key("escape");
  EXPECT_FALSE(Screen<CalibrationPanel>().IsOpen());
  EXPECT_TRUE(menuPanel.IsOpen());
  Key("escape");
  EXPECT_FALSE(menuPanel.IsOpen());
  EXPECT_FALSE(quit.IsShown());
  Key("escape");
  EXPECT_TRUE(quit.IsShown());
}

TEST_F(BackKeyTest, OnTheMenuEscAsksWhetherToQuitAndOnlyYesQuits) {
  struct Case {
    const char* name;
    std::vector<const char*> keys;  // after the Esc that asks
    bool quits;
  };
  const Case cases[] = {
      {"Esc again is No", {"escape"}, false},
      {"Return presses the focused No", {"return"}, false},
      {"Space on Yes quits", {"tab", "tab", "space"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Start("Menu", true);
    auto& quit = Screen<QuitConfirm>();
    // Before the question, Return is the play button's (the gear does not take it).
    EXPECT_EQ(hb::KeyboardFocus().Focused(*engine), hb::GameObject::Find("PlayButton")->GetComponent<hb::Button>());
    Key("escape");
    ASSERT_TRUE(quit.IsShown());
    for (const char* key : c.keys) Key(key);
    EXPECT_EQ(engine->QuitRequested(), c.quits);
    EXPECT_EQ(engine->ExitCode(), 0);
    EXPECT_EQ(quit.IsShown(), c.quits);  // answered "No": the question is gone and the menu goes on
    EXPECT_EQ(Scene(), "Menu");
  }
}

}  // namespace
