// An interstitial that the level asked for can still be on screen when the player has left the
// level: closing it then must not reach the level's destroyed controller.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "app/AutoplayDriver.h"
#include "game/GameManager.h"
#include "platform/io/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/sdk/AdOverlay.h"
#include "scenes/GameScenes.h"

namespace {

TEST(LeftLevelAd, AnInterstitialClosedAfterTheLevelWasLeftIsHarmless) {
  const std::string data = ::testing::TempDir() + "/left_level_ad";
  std::filesystem::remove_all(data);  // a fresh install
  hb::Engine engine(
      {.streamingAssetsPath = std::string(HB_BUILD_DIR) + "/assets/StreamingAssets", .persistentDataPath = data});
  hb::scenes::RegisterAll(engine.Scenes());
  engine.LoadScene("Boot");
  hb::GameObject& object = hb::GameObject::Create("[AutoplayDriver]");
  auto& driver =
      object.AddComponent<hb::app::AutoplayDriver>(0, hb::app::AutoplayDriver::Mode::Play, [](const std::string&) {});
  engine.DontDestroyOnLoad(object);
  hb::LogCapture log;
  // The driver starts the run and goes; unsteered, the run is lost, and a fresh install asks for
  // an interstitial at the first finished game.
  for (int frame = 0; frame < 60 * 60 && !(GameManager::Instance() && GameManager::Instance()->isStart); ++frame)
    engine.Run(1);
  ASSERT_TRUE(GameManager::Instance() && GameManager::Instance()->isStart);
  ASSERT_FALSE(driver.Finished());
  hb::Destroy(object);
  for (int frame = 0; frame < 60 * 60 * 5 && !engine.FindObjectOfType<hb::sdk::AdOverlay>(); ++frame) engine.Run(1);
  ASSERT_NE(engine.FindObjectOfType<hb::sdk::AdOverlay>(), nullptr);
  engine.LoadScene("Menu");
  engine.Run(2);
  ASSERT_EQ(engine.ActiveScene().Name(), "Menu");
  hb::sdk::AdOverlay* overlay = nullptr;
  for (int frame = 0; frame < 60 * 60 && !(overlay && overlay->CloseAvailable()); ++frame) {
    engine.Run(1);
    overlay = engine.FindObjectOfType<hb::sdk::AdOverlay>();
  }
  ASSERT_TRUE(overlay && overlay->CloseAvailable());
  overlay->PressClose();
  engine.Run(10);
  EXPECT_TRUE(log.ContainsPart("interstitial closed"));
  EXPECT_EQ(engine.ActiveScene().Name(), "Menu");
}

}  // namespace
