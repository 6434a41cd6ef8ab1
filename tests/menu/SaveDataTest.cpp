/*
 * Runs the song save through its life: made from a catalogue on the first start, read back on
 * later ones, rebuilt when its text is damaged. The fixture gives the running test an emptied
 * folder, an engine set to that folder and a log capture. The tests place text in PlayerPrefs
 * under "SaveData", call LoadOrCreate and then compare the records, the stored text, the logged
 * errors and the backup files in the folder. A last test reads and writes the option records of
 * ABConfig through the same JSON mapper.
 */
#include <filesystem>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "menu/ABConfig.h"
#include "menu/SaveData.h"
#include "platform/io/Log.h"
#include "platform/io/PlayerPrefs.h"
#include "platform/scene/Engine.h"

namespace {

// Song i is named "song" + i; odd songs are Video, even ones Free. Catalogue(3) therefore shows up
// in the save text as ModeSong 0, 3, 0.
DataSong Catalogue(int count) {
  DataSong data;
  for (int i = 0; i < count; ++i)
    data.listSong.push_back({"song" + std::to_string(i), "Song " + std::to_string(i), "",
                             i % 2 ? SongItem::Mode::Video : SongItem::Mode::Free});
  return data;
}

// Member order matters: the engine's initialiser reads dir, so dir must be declared first. SetUp
// runs after the members are built, which means the folder is emptied and created while the engine
// already exists.
class SaveDataTest : public ::testing::Test {
 protected:
  // The folder carries the running test's name, so tests of this fixture do not find each other's
  // backups.
  std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) /
                              ("save_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
  // Leftovers of an earlier run go first; remove_all accepts a folder that does not exist yet.
  void SetUp() override { std::filesystem::remove_all(dir), std::filesystem::create_directories(dir); }
  hb::Engine engine{{.persistentDataPath = dir.string()}};
  hb::LogCapture log;
};

TEST_F(SaveDataTest, FirstStartStoresOneItemPerSongInOrderAndLaterStartsKeepTheStoredList) {
  SaveData first = SaveData::LoadOrCreate(Catalogue(3));
  // The whole text is compared, which pins the key order and the modes being stored as numbers.
  // Renaming or reordering a field of the record breaks this on purpose, since saves already on
  // disk use these keys.
  EXPECT_EQ(
      hb::PlayerPrefs::GetString("SaveData"),
      R"({"listSongItem":[{"IdSong":0,"Name":"song0","NameText":"Song 0","ModeSong":0,"Rank":0,"Star":0,"IsLiked":false,"Ruby":0},)"
      R"({"IdSong":1,"Name":"song1","NameText":"Song 1","ModeSong":3,"Rank":0,"Star":0,"IsLiked":false,"Ruby":0},)"
      R"({"IdSong":2,"Name":"song2","NameText":"Song 2","ModeSong":0,"Rank":0,"Star":0,"IsLiked":false,"Ruby":0}]})");
  EXPECT_TRUE(log.Contains("data:song2"));
  EXPECT_TRUE(log.ContainsPart("Json:{\"listSongItem\""));

  // A catalogue that grew later is not merged into an existing save.
  SaveData second = SaveData::LoadOrCreate(Catalogue(5));
  // Still the three records of the first start, although the catalogue passed in now has five
  // songs.
  ASSERT_EQ(second.listSongItem.size(), 3u);
  EXPECT_EQ(second.listSongItem[2].Name, "song2");
  EXPECT_TRUE(log.ContainsPart("Json pass:{\"listSongItem\""));
}

TEST_F(SaveDataTest, ChangedRecordRoundTripsAndReaderForgivesKeyOrderAndUnknownKeys) {
  SaveData save = SaveData::LoadOrCreate(Catalogue(2));
  save.listSongItem[0].IsLiked = true;
  save.listSongItem[1].ModeSong = SongItem::Mode::Rate;
  // The two changes live in this object until Save writes them to PlayerPrefs; the LoadOrCreate
  // below reads them back from there.
  save.Save();
  std::string text = hb::PlayerPrefs::GetString("SaveData");
  EXPECT_NE(text.find(R"("IsLiked":true)"), std::string::npos);
  SaveData again = SaveData::LoadOrCreate(Catalogue(2));
  EXPECT_EQ(again.listSongItem[1].ModeSong, SongItem::Mode::Rate);
  EXPECT_TRUE(again.listSongItem[0].IsLiked);

  // The catalogue passed as fallback would give IdSong 0, so the 7 below proves that the record
  // came from the text and was not rebuilt. Unknown keys ("x", "more") are skipped, and the absent
  // Name stays empty.
  SaveData odd;
  ASSERT_TRUE(SaveData::ParseOrRecover(R"({"x":1,"listSongItem":[{"Rank":4,"ModeSong":3,"IdSong":7,"more":[1]}]})",
                                       Catalogue(1), odd));
  ASSERT_EQ(odd.listSongItem.size(), 1u);
  EXPECT_EQ(odd.listSongItem[0].IdSong, 7);
  EXPECT_EQ(odd.listSongItem[0].Rank, 4);
  EXPECT_EQ(odd.listSongItem[0].ModeSong, SongItem::Mode::Video);
  EXPECT_EQ(odd.listSongItem[0].Name, "");
  // The one record sits at position 0 with IdSong 7, so neither 1 nor -1 finds anything, and Find
  // answers with a null pointer that callers must check.
  EXPECT_EQ(odd.Find(1), nullptr);
  EXPECT_EQ(odd.Find(-1), nullptr);
}

// Binary mode keeps the bytes as stored, so a backup can be compared exactly. A file that cannot
// be opened gives an empty string.
std::string ReadText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Texts that are JSON but hold no list of song records are damage like any other: the record is
// rebuilt from the catalogue, the old text kept, one error logged. An empty list counts as damage
// too: it would leave the menu without songs for good.
TEST_F(SaveDataTest, ATextWithoutAListOfRecordsIsRebuiltAndKept) {
  // ModeSong 1 is a mode Catalogue never hands out, which makes a save that was kept
  // distinguishable from a rebuilt one.
  const std::string item =
      R"({"IdSong":0,"Name":"song0","NameText":"Song 0","ModeSong":1,"Rank":0,"Star":0,"IsLiked":false,"Ruby":0})";
  struct Case {
    const char* what;
    std::string text;
    bool readable;
  };
  // In the misspelt key the last letter is 0x6c, "l", one bit away from the right 0x6d, "m". One
  // bad item spoils the whole list: a good record next to "song1" still counts as unreadable.
  const Case cases[] = {
      {"not JSON", "{not json", false},
      {"no list", "{}", false},
      {"the key misspelt by one flipped byte",
       R"({"listSongIte)"
       "\x6c"
       R"(":[)" +
           item + "]}",
       false},
      {"the list an object", R"({"listSongItem":{"0":)" + item + "}}", false},
      {"the list null", R"({"listSongItem":null})", false},
      {"items that are not records", R"({"listSongItem":[1,2]})", false},
      {"one item not a record", R"({"listSongItem":[)" + item + R"(,"song1"]})", false},
      {"a JSON array", "[" + item + "]", false},
      {"an empty list (a menu without songs, for good)", R"({"listSongItem":[]})", false},
      {"a list of records", R"({"listSongItem":[)" + item + "]}", true},
  };
  const std::string rebuilt = SaveData::FromCatalogue(Catalogue(2)).ToJson();
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    // The folder is emptied before each case because the damaged ones expect their old text under
    // backup number 1.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    hb::PlayerPrefs::SetString("SaveData", k.text);
    // Cleared here so that the error count below belongs to this case alone.
    log.Clear();
    SaveData save = SaveData::LoadOrCreate(Catalogue(2));
    if (k.readable) {
      // The readable text holds one record with mode 1, the rebuilt one two records with modes 0
      // and 3.
      EXPECT_NE(save.ToJson(), rebuilt);
      EXPECT_EQ(log.Count(hb::LogType::Error), 0);
      EXPECT_FALSE(std::filesystem::exists(dir / SaveData::BackupFileName(1)));
      continue;
    }
    EXPECT_EQ(save.ToJson(), rebuilt);
    // The rebuilt save must also be stored, not just returned; otherwise the next start would meet
    // the same damage again.
    EXPECT_EQ(hb::PlayerPrefs::GetString("SaveData"), rebuilt);
    EXPECT_EQ(log.Count(hb::LogType::Error), 1);
    EXPECT_TRUE(log.ContainsPart("The save text cannot be read; rebuilt from the catalogue"));
    EXPECT_EQ(ReadText(dir / SaveData::BackupFileName(1)), k.text);
  }
}

TEST_F(SaveDataTest, TheLastFiveUnreadableTextsAreKeptNumbered) {
  for (int i = 1; i <= 7; ++i) {
    // LoadOrCreate replaces the damaged text with a rebuilt save, so new damage has to be planted
    // in each round. The number in the text tells later which round a backup came from.
    hb::PlayerPrefs::SetString("SaveData", "{damaged " + std::to_string(i));
    SaveData::LoadOrCreate(Catalogue(2));
    EXPECT_TRUE(log.ContainsPart("the old text is in " + (dir / SaveData::BackupFileName(i)).string()));
  }
  EXPECT_EQ(log.Count(hb::LogType::Error), 7);
  for (int i = 1; i <= 7; ++i) {
    const std::filesystem::path file = dir / SaveData::BackupFileName(i);
    // Seven texts with room for five: numbers 1 and 2 are dropped, 3 to 7 stay. The numbers keep
    // rising and are not reused, so the highest one is the newest.
    if (i <= 2) {
      EXPECT_FALSE(std::filesystem::exists(file)) << i;
    } else {
      EXPECT_EQ(ReadText(file), "{damaged " + std::to_string(i)) << i;
    }
  }
  EXPECT_EQ(SaveData::BackupFileName(3), "SaveData.unreadable-3.json");
}

// Covers keys in either order and a missing weight, which reads as 0. Writing puts name before
// weight again, and the third option gets an explicit "weight":0 that its source text did not
// have.
TEST(ABConfigTest, ReadsTheOptionMapShape) {
  auto config = hb::JsonMapper::FromJson<ABConfig>(
      R"({"id":"gfx","focus":"","options":[{"name":"a","weight":30},{"weight":50,"name":"b"},{"name":"c"}]})");
  ASSERT_TRUE(config);
  ASSERT_EQ(config->options.size(), 3u);
  EXPECT_EQ(config->options[1].name, "b");
  EXPECT_EQ(config->options[1].weight, 50);
  EXPECT_EQ(config->options[2].weight, 0);
  EXPECT_EQ(
      hb::JsonMapper::ToJson(*config),
      R"({"id":"gfx","focus":"","options":[{"name":"a","weight":30},{"name":"b","weight":50},{"name":"c","weight":0}]})");
}

}  // namespace
