// The player's settings across a restart: what the settings panel stores is what the next start
// uses — the window's fullscreen mode, handed over before the engine exists, the graphics quality,
// reduced flashing and the volumes of the scenes' music sources.
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "app/BackendChoice.h"
#include "game/GameManager.h"
#include "menu/MenuManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/QualitySettings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextLabel.h"
#include "scenes/GameScenes.h"
#include "settings/PlayerSettings.h"
#include "settings/PlayerSettingsPanel.h"

namespace {

namespace fs = std::filesystem;

class PlayerSettingsStart : public ::testing::Test {
 protected:
  // One folder per test: ctest runs them side by side.
  fs::path data =
      fs::path(::testing::TempDir()) /
      ("player_settings_start_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
  std::unique_ptr<hb::Engine> engine;

  void SetUp() override { fs::remove_all(data); }
  void TearDown() override {
    engine.reset();
    fs::remove_all(data);
  }
  void Start(const char* scene) {
    engine.reset();
    engine = std::make_unique<hb::Engine>(
        hb::EngineConfig{.streamingAssetsPath = (fs::path(HB_BUILD_DIR) / "assets" / "StreamingAssets").string(),
                         .persistentDataPath = data.string()});
    hb::scenes::RegisterAll(engine->Scenes());
    engine->LoadScene(scene);
    engine->Run(2);
  }
  PlayerSettingsPanel& OpenPanel() {
    EXPECT_TRUE(hb::GameObject::Find("SettingsButton")->GetComponent<hb::Button>()->Press());
    auto* panel = hb::GameObject::Find("SettingsCanvas")->GetComponentInChildren<PlayerSettingsPanel>();
    EXPECT_NE(panel, nullptr);
    return *panel;
  }
  static void Press(const char* name) {
    hb::GameObject* object = hb::GameObject::Find(name);
    ASSERT_NE(object, nullptr) << name;
    ASSERT_TRUE(object->GetComponent<hb::Button>()->Press()) << name;
  }
};

TEST_F(PlayerSettingsStart, PanelChoicesAreStoredAndTheNextStartOpensWithThem) {
  EXPECT_FALSE(hb::app::PlayerWindowSettings(data.string()).fullscreen);  // a first start: windowed
  EXPECT_FALSE(fs::exists(data / "prefs.db"));                            // and looking made no store

  Start("Menu");
  hb::AudioSource& preview = *MenuManager::Instance()->audio;
  EXPECT_EQ(preview.Volume(), 1.0f);
  PlayerSettingsPanel& panel = OpenPanel();
  EXPECT_EQ(panel.offsetText->Text(), "Audio offset 0 ms");
  panel.musicSlider->SetValue(8);  // of 20 steps, as a drag would
  engine->Frame();
  EXPECT_FLOAT_EQ(preview.Volume(), 0.4f);  // heard at once
  panel.effectsSlider->SetValue(15);
  Press("OffsetDown");
  Press("OffsetDown");
  Press("Fullscreen");
  EXPECT_EQ(panel.keySteeringText->Text(), "Arrow keys: drag");
  EXPECT_EQ(hb::QualitySettings::Active().Current().name, "High");  // the default level
  EXPECT_EQ(panel.reduceFlashingText->Text(), "Reduce flashing: off");
  EXPECT_TRUE(hb::QualitySettings::Active().Bloom());
  Press("ReduceFlashing");
  EXPECT_FALSE(hb::QualitySettings::Active().Bloom()) << "the glow goes at once";
  Press("KeySteering");
  Press("Quality");
  Press("Quality");  // past the highest, the lowest
  engine->Frame();
  EXPECT_EQ(panel.fullscreenText->Text(), "Fullscreen: on");
  EXPECT_EQ(panel.keySteeringText->Text(), "Arrow keys: step to the column");
  EXPECT_EQ(panel.qualityText->Text(), "Graphics: Low");
  EXPECT_EQ(panel.reduceFlashingText->Text(), "Reduce flashing: on");
  EXPECT_EQ(panel.offsetText->Text(), "Audio offset -10 ms");
  engine.reset();

  EXPECT_TRUE(hb::app::PlayerWindowSettings(data.string()).fullscreen);
  Start("Menu");
  EXPECT_FLOAT_EQ(MenuManager::Instance()->audio->Volume(), 0.4f);
  EXPECT_FLOAT_EQ(PlayerSettings::EffectsVolume(engine->Prefs()), 0.75f);
  EXPECT_EQ(PlayerSettings::AudioOffsetMs(engine->Prefs()), -10);
  EXPECT_TRUE(PlayerSettings::KeySteps(engine->Prefs()));
  EXPECT_EQ(hb::QualitySettings::Active().Current().name, "Low");
  EXPECT_TRUE(PlayerSettings::ReduceFlashing(engine->Prefs()));
  EXPECT_TRUE(hb::QualitySettings::Active().ReduceFlashing());
  PlayerSettingsPanel& again = OpenPanel();
  engine->Frame();
  EXPECT_EQ(again.musicText->Text(), "Music 40 %");
  EXPECT_EQ(again.effectsText->Text(), "Effects 75 %");
  EXPECT_EQ(again.reduceFlashingText->Text(), "Reduce flashing: on");
  // F11 in the window reports its switch through the settings it was opened with.
  hb::app::PlayerWindowSettings(data.string()).onFullscreenChanged(false);
  engine->Frame();
  EXPECT_EQ(again.fullscreenText->Text(), "Fullscreen: off");
  EXPECT_FALSE(PlayerSettings::Fullscreen(engine->Prefs()));

  Start("MainGame");  // the song and the next song's preview both play at the music volume
  ASSERT_NE(GameManager::Instance(), nullptr);
  // Stepping keys: the main game takes the arrows from the virtual pointer, and gives them back.
  EXPECT_FALSE(engine->Input().ArrowKeysDrag());
  EXPECT_FLOAT_EQ(GameManager::Instance()->musicSource->Volume(), 0.4f);
  EXPECT_FLOAT_EQ(GameManager::Instance()->musicNext->Volume(), 0.4f);
  EXPECT_TRUE(hb::QualitySettings::Active().ReduceFlashing());  // the game's own scene takes it too
}

TEST_F(PlayerSettingsStart, SteppingKeysHandTheArrowsBackWhenTheGameIsLeft) {
  Start("Menu");
  PlayerSettings::SetKeySteps(engine->Prefs(), true);
  EXPECT_TRUE(engine->Input().ArrowKeysDrag());  // the menu leaves the arrows to the pointer
  engine->LoadScene("MainGame");
  engine->Run(2);
  EXPECT_FALSE(engine->Input().ArrowKeysDrag());
  engine->LoadScene("Menu");
  engine->Run(2);
  EXPECT_TRUE(engine->Input().ArrowKeysDrag());
}

}  // namespace
