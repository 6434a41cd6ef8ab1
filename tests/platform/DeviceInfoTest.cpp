// What the engine reports about the device: the language of a locale, and an install identifier
// that stays the same across runs on one data folder.
#include <filesystem>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "platform/scene/Application.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SystemInfo.h"

namespace {

TEST(DeviceInfo, LanguageOfLocale) {
  struct Case {
    const char* locale;
    const char* language;
  };
  for (const Case& c : {Case{"de_DE.UTF-8", "German"}, Case{"en", "English"}, Case{"pt_BR", "Portuguese"},
                        Case{"C.UTF-8", "Unknown"}, Case{"", "Unknown"}, Case{"VI_vn@x", "Vietnamese"}})
    EXPECT_EQ(hb::DeviceInfo::LanguageOfLocale(c.locale), c.language) << c.locale;
}

TEST(DeviceInfo, InstallIdentifierIsKeptInTheDataFolder) {
  std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("hopbeat-device-" + std::to_string(std::random_device{}()));
  std::string first, second, other;
  {
    hb::Engine engine({.persistentDataPath = folder.string()});
    first = hb::SystemInfo::DeviceUniqueIdentifier();
  }
  {
    hb::Engine engine({.persistentDataPath = folder.string()});
    second = hb::SystemInfo::DeviceUniqueIdentifier();
    EXPECT_EQ(hb::SystemInfo::DeviceType(), "Desktop");
    hb::Application::SetIdentity("com.example.game", "", "");
    EXPECT_EQ(hb::Application::Identifier(), "com.example.game");
    EXPECT_FALSE(hb::Application::Version().empty());  // an empty text keeps the build's version
  }
  {
    hb::Engine engine;  // no folder: a fresh one per run
    other = hb::SystemInfo::DeviceUniqueIdentifier();
  }
  std::filesystem::remove_all(folder);
  EXPECT_EQ(first.size(), 32u);
  EXPECT_EQ(first, second);
  EXPECT_NE(first, other);
}

}  // namespace
