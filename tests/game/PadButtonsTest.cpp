// A game pad's buttons in the game's scenes: Start pauses a run and presses the resume button
// when paused; B is the back key (Esc): on a run it pauses, from a panel it goes to the menu, on
// the menu it asks whether to quit. The pad's events are injected as the backends queue them.
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "game/GameManager.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "scenes/GameScenes.h"
#include "settings/QuitConfirm.h"

namespace {

namespace fs = std::filesystem;

class PadButtonsTest : public ::testing::Test {
 protected:
  std::unique_ptr<hb::Engine> engine;

  void Start(const char* scene) {
    engine.reset();
    engine = std::make_unique<hb::Engine>(
        hb::EngineConfig{.streamingAssetsPath = (fs::path(HB_BUILD_DIR) / "assets" / "StreamingAssets").string()});
    hb::scenes::RegisterAll(engine->Scenes());
    engine->LoadScene(scene);
    engine->Run(2);
  }
  void Press(const char* button) {
    engine->Input().InjectPadButton(button, true);
    engine->Frame();
    engine->Input().InjectPadButton(button, false);
    engine->Frame();
  }
  GameManager& Running() {
    for (int i = 0; i < 600 && !(GameManager::Instance() && GameManager::Instance()->gameState == 1); ++i)
      engine->Frame();
    GameManager& game = *GameManager::Instance();
    game.StartPanelClick();
    engine->Run(30);
    return game;
  }
};

TEST_F(PadButtonsTest, StartPausesARunAndThenPressesResume) {
  Start("MainGame");
  GameManager& game = Running();
  ASSERT_TRUE(game.isStart);
  Press("start");
  EXPECT_TRUE(game.IsRunPaused());
  EXPECT_FALSE(game.IsResumeCountingDown());
  Press("start");
  EXPECT_TRUE(game.IsRunPaused());
  EXPECT_TRUE(game.IsResumeCountingDown());  // the resume button's countdown, as a click would
  Press("start");                            // during the countdown: back to waiting
  EXPECT_FALSE(game.IsResumeCountingDown());
  EXPECT_TRUE(game.IsRunPaused());
}

TEST_F(PadButtonsTest, BIsTheBackKey) {
  Start("MainGame");
  GameManager& game = Running();
  Press("b");
  EXPECT_TRUE(game.isStart);
  EXPECT_TRUE(game.IsRunPaused());

  Start("MainGame");
  for (int i = 0; i < 600 && !(GameManager::Instance() && GameManager::Instance()->gameState == 1); ++i)
    engine->Frame();
  Press("b");  // from the start panel
  EXPECT_EQ(engine->ActiveScene().Name(), "Menu");

  Press("b");
  EXPECT_TRUE(hb::GameObject::Find("SettingsCanvas")->GetComponentInChildren<QuitConfirm>(true)->IsShown());
}

}  // namespace
