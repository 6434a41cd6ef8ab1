// No secret in the clear: a headless run of the boot scene with a canary for every key of the
// settings file, then the cross-promotion channel brought up and used with canary keys, leaves
// none of them in the log capture, the log file, or any file of the data folder (analytics lines,
// preferences).
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "TempDataFolder.h"
#include "TestBytes.h"
#include "crosspromo/InHouseCrossPromotionHelper.h"
#include "platform/io/Log.h"
#include "platform/scene/Engine.h"
#include "scenes/BootScene.h"
#include "scenes/GameScenes.h"

namespace {

namespace fs = std::filesystem;

using hb::test::ReadText;

// Replaces the value of "key" in a settings text (every value here is a plain string).
void SetValue(std::string& settings, const std::string& key, const std::string& value) {
  const std::string field = "\"" + key + "\": \"";
  const std::size_t start = settings.find(field);
  ASSERT_NE(start, std::string::npos) << key;
  const std::size_t valueStart = start + field.size();
  settings.replace(valueStart, settings.find('"', valueStart) - valueStart, value);
}

TEST(Secrets, NoKeyOfTheSettingsOrOfCrossPromotionReachesALogOrAnAnalyticsLine) {
  const std::vector<std::pair<std::string, std::string>> settingsCanaries = {
      {"ironsrc_android_key", "canary-ironsrc-android-5Qx81"},
      {"ironsrc_ios_key", "canary-ironsrc-ios-7Hd20"},
      {"appsflyer_dev_key", "canary-appsflyer-dev-3Kp44"},
      {"appsflyer_ios_itune_app_id", "canary-itunes-app-9Wm63"}};
  const std::string crossPromoIos = "canary-crosspromo-ios-2Tz90";
  const std::string crossPromoAndroid = "canary-crosspromo-android-6Rb17";

  hb::test::TempDataFolder data;
  std::string settings = ReadText(fs::path(HB_SOURCE_DIR) / "assets/BuildGame/BuildSetting.json");
  for (const auto& [key, canary] : settingsCanaries) SetValue(settings, key, canary);
  const fs::path settingsFile = data.Path() / "canary-settings.json";
  std::ofstream(settingsFile) << settings;

  hb::LogCapture log;
  const fs::path logFile = data.Path() / "logs" / "hopbeat.log";
  fs::create_directories(logFile.parent_path());
  {
    hb::FileLogSink fileSink(logFile);
    hb::Engine engine({.streamingAssetsPath = std::string(HB_BUILD_DIR) + "/assets/StreamingAssets",
                       .persistentDataPath = (data.Path() / "player").string()});
    hb::scenes::RegisterAll(engine.Scenes());
    engine.Facility<hb::scenes::BootOptions>().settingsFile = settingsFile.string();
    ASSERT_TRUE(engine.LoadScene(0));
    // A few seconds of play, in real time too, so that the services' worker threads answer.
    for (int i = 0; i < 240 && !log.Contains("GameInitialManager->Finish Initilal all third party services"); ++i) {
      engine.Frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(log.Contains("GameInitialManager->Finish Initilal all third party services"));
    engine.RunFor(3.0);

    auto* crossPromotion = Velvora::CrossPromotion::InHouseCrossPromotionHelper::Instance();
    crossPromotion->SetShowLog(true);
    crossPromotion->SetKeys(crossPromoIos, crossPromoAndroid);
    crossPromotion->Initialize();
    engine.RunFor(1.5);
    crossPromotion->ShowIntertitialAds([](bool) {});
    engine.RunFor(2.0);
  }

  std::vector<std::string> canaries = {crossPromoIos, crossPromoAndroid};
  for (const auto& [key, canary] : settingsCanaries) canaries.push_back(canary);
  ASSERT_FALSE(log.Entries().empty());
  for (const hb::LogEntry& entry : log.Entries())
    for (const std::string& canary : canaries) EXPECT_EQ(entry.text.find(canary), std::string::npos) << entry.text;

  int filesRead = 0;
  for (const auto& entry : fs::recursive_directory_iterator(data.Path())) {
    if (!entry.is_regular_file() || entry.path() == settingsFile) continue;
    ++filesRead;
    const std::string text = ReadText(entry.path());
    for (const std::string& canary : canaries)
      EXPECT_EQ(text.find(canary), std::string::npos) << canary << " in " << entry.path();
  }
  // The run really wrote its records: the log file and the analytics lines are among the files.
  EXPECT_FALSE(ReadText(logFile).empty());
  EXPECT_TRUE(fs::exists(data.Path() / "player" / "analytics" / "firebase.jsonl"));
  EXPECT_GE(filesRead, 3);
}

}  // namespace
