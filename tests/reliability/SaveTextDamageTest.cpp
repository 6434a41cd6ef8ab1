// The save text damaged in the store: cut at every byte and with seeded byte flips. The menu and
// the main game read it when their scenes start. A text that no longer parses is rebuilt from the
// catalogue, stored, and kept as it was in a backup file; a text that still holds its list of
// records is used as it stands (missing keys take their defaults) and the scenes cope with
// whatever it holds.
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "TempDataFolder.h"
#include "TestBytes.h"
#include "game/GameManager.h"
#include "menu/MenuManager.h"
#include "menu/SaveData.h"
#include "platform/io/Log.h"
#include "platform/io/PlayerPrefs.h"
#include "platform/scene/Engine.h"
#include "scenes/GameScenes.h"
#include "scenes/SongCatalogue.h"

namespace {

namespace fs = std::filesystem;

using hb::test::ReadText;

// The text as a save record when it is one: JSON holding a "listSongItem" array of records.
std::optional<SaveData> ReadableSave(const std::string& text) {
  const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
  if (!json.is_object() || !json.contains("listSongItem") || !json["listSongItem"].is_array()) return std::nullopt;
  for (const nlohmann::json& item : json["listSongItem"])
    if (!item.is_object()) return std::nullopt;
  return hb::JsonMapper::FromJson<SaveData>(text);
}

struct Damaged {
  std::string what;
  std::string text;
};

// A save with some play in it: unlocked, liked and ranked songs.
std::string PlayedSaveText() {
  SaveData save = SaveData::FromCatalogue(hb::scenes::SongCatalogue());
  save.listSongItem[3].ModeSong = SongItem::Mode::Rate;
  save.listSongItem[1].IsLiked = true;
  save.listSongItem[2].Rank = 12;
  save.listSongItem[2].Star = 3;
  return save.ToJson();
}

std::vector<Damaged> DamagedTexts(const std::string& good) {
  std::vector<Damaged> cases;
  for (std::size_t cut = 0; cut < good.size(); ++cut)
    cases.push_back({"cut at " + std::to_string(cut), good.substr(0, cut)});
  std::mt19937 random(20261223);
  for (int i = 0; i < 300; ++i) {
    std::string text = good;
    const int flips = 1 + i % 3;  // one, two or three bytes changed
    std::string what = "flips";
    for (int f = 0; f < flips; ++f) {
      const std::size_t at = random() % text.size();
      // Half the flips change one bit (a digit or a letter next door), half the whole byte.
      const auto mask = static_cast<char>(i % 2 ? 1u << (random() % 8) : 1u + random() % 255);
      text[at] = static_cast<char>(text[at] ^ mask);
      what += " " + std::to_string(at);
    }
    cases.push_back({what, text});
  }
  return cases;
}

TEST(SaveTextDamage, EveryCutAndFlipLoadsAsTheRecoveryRulesSayInTheMenuAndTheGame) {
  hb::test::TempDataFolder data;
  const fs::path backup = data.Path() / SaveData::BackupFileName(1);
  hb::Engine engine({.streamingAssetsPath = (fs::path(HB_BUILD_DIR) / "assets" / "StreamingAssets").string(),
                     .persistentDataPath = data.Str()});
  hb::scenes::RegisterAll(engine.Scenes());
  engine.LoadScene("Boot");
  for (int frame = 0; frame < 120 && engine.ActiveScene().Name() != "Menu"; ++frame) engine.Run(1);
  ASSERT_EQ(engine.ActiveScene().Name(), "Menu");

  const std::string good = PlayedSaveText();
  const std::string rebuilt = SaveData::FromCatalogue(hb::scenes::SongCatalogue()).ToJson();
  // Every case goes through the loading the menu does when it starts; the texts that still parse,
  // and every 200th of the others, also through both scenes, which then have to live with them
  // (the game with each song in turn, so that it reads each item of the list).
  int readable = 0, unreadable = 0, throughScenes = 0;
  const std::vector<Damaged> cases = DamagedTexts(good);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Damaged& c = cases[i];
    SCOPED_TRACE(c.what);
    const std::optional<SaveData> parsed = ReadableSave(c.text);
    (parsed ? readable : unreadable) += 1;
    auto expectLoaded = [&](const SaveData& loaded, const hb::LogCapture& log) {
      if (parsed) {
        EXPECT_EQ(loaded.ToJson(), parsed->ToJson());
        EXPECT_FALSE(fs::exists(backup));
        EXPECT_FALSE(log.ContainsPart("cannot be read"));
      } else {
        EXPECT_EQ(loaded.ToJson(), rebuilt);
        EXPECT_EQ(hb::PlayerPrefs::GetString(SaveData::kKey), rebuilt);
        EXPECT_EQ(ReadText(backup), c.text) << "the unreadable text was not kept";
        EXPECT_EQ(log.Count(hb::LogType::Error), 1);
        EXPECT_TRUE(log.ContainsPart("The save text cannot be read; rebuilt from the catalogue"));
      }
    };
    {
      fs::remove(backup);
      hb::PlayerPrefs::SetString(SaveData::kKey, c.text);
      hb::LogCapture log;
      expectLoaded(SaveData::LoadOrCreate(hb::scenes::SongCatalogue()), log);
    }
    if (!parsed && i % 200 != 0) continue;
    const int song = throughScenes++ % static_cast<int>(hb::scenes::SongCatalogue().listSong.size());
    for (const char* scene : {"Menu", "MainGame"}) {
      SCOPED_TRACE(scene);
      fs::remove(backup);
      hb::PlayerPrefs::SetString(SaveData::kKey, c.text);
      hb::PlayerPrefs::SetInt("CurrentSongID", song);
      hb::LogCapture log;
      ASSERT_TRUE(engine.LoadScene(scene));
      engine.Run(2);
      ASSERT_EQ(engine.ActiveScene().Name(), scene);
      const bool menu = std::string(scene) == "Menu";
      const SaveData* loaded = menu ? (MenuManager::Instance() ? &MenuManager::Instance()->Save() : nullptr)
                                    : (GameManager::Instance() ? &GameManager::Instance()->saveData : nullptr);
      ASSERT_NE(loaded, nullptr);
      expectLoaded(*loaded, log);
      if (menu) {
        EXPECT_EQ(MenuManager::Instance()->listSongItem.size(), loaded->listSongItem.size());
      }
    }
  }
  // The flips reached both outcomes: texts that still parse and texts that do not.
  EXPECT_GT(readable, 30);
  EXPECT_GT(unreadable, static_cast<int>(good.size()));
  std::printf("save text: %zu bytes, %d damaged texts still readable, %d rebuilt, %d through both scenes\n",
              good.size(), readable, unreadable, throughScenes);
}

}  // namespace
