// The boot scene, the song menu's rows, previews, video unlocks and the A/B choice of the
// graphics option, run headless in the game's own scenes.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/stat.h>

#include "game/AutoRound.h"
#include "menu/ItemSong.h"
#include "menu/MenuManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/io/Log.h"
#include "platform/io/PlayerPrefs.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/sdk/AdOverlay.h"
#include "platform/sdk/IronSourceAgent.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"
#include "scenes/GameScenes.h"
#include "scenes/SongCatalogue.h"

namespace {

namespace fs = std::filesystem;

const fs::path kShippedAssets = fs::path(HB_BUILD_DIR) / "assets" / "StreamingAssets";

// One stored record in save-text form.
std::string Record(int id, int mode, int rank = 0, int star = 0, bool liked = false) {
  return R"({"IdSong":)" + std::to_string(id) + R"(,"Name":"Song)" + std::to_string(id) + R"(","NameText":"Title )" +
         std::to_string(id) + R"(","ModeSong":)" + std::to_string(mode) + R"(,"Rank":)" + std::to_string(rank) +
         R"(,"Star":)" + std::to_string(star) + R"(,"IsLiked":)" + (liked ? "true" : "false") + R"(,"Ruby":0})";
}

class MenuTest : public ::testing::Test {
 protected:
  fs::path data = fs::path(::testing::TempDir()) /
                  ("menu_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
  std::unique_ptr<hb::Engine> engine;
  hb::LogCapture log;

  void SetUp() override {
    fs::remove_all(data);
    fs::create_directories(data);
    StartEngine(kShippedAssets);
  }
  void StartEngine(const fs::path& assets) {
    engine.reset();
    engine = std::make_unique<hb::Engine>(
        hb::EngineConfig{.streamingAssetsPath = assets.string(), .persistentDataPath = data.string()});
    hb::scenes::RegisterAll(engine->Scenes());
  }

  // Opens the menu on its own (no services, so no video can be shown) and lets it start.
  MenuManager& OpenMenu() {
    engine->LoadScene("Menu");
    engine->Run(2);
    return *MenuManager::Instance();
  }
  ItemSong& Row(int id) { return *MenuManager::Instance()->Row(id); }
  // Opens the menu through the boot scene, so that the ad coordinator is up and a video is loaded,
  // and gives the ids of the rows that a video unlocks.
  std::vector<int> OpenMenuWithAdsAndFindVideoRows() {
    engine->LoadScene("Boot");
    engine->Run(300);
    EXPECT_EQ(engine->ActiveScene().Name(), "Menu");
    std::vector<int> videos;
    if (MenuManager* menu = MenuManager::Instance())
      for (int id = 0; id < static_cast<int>(menu->listSongItem.size()); ++id)
        if (Row(id).Data()->ModeSong == SongItem::Mode::Video) videos.push_back(id);
    return videos;
  }
  void Press(hb::GameObject* object) {
    ASSERT_NE(object, nullptr);
    ASSERT_TRUE(object->GetComponent<hb::Button>()->Press());
    engine->Run(30);  // the press pulse takes 0.4 s
  }
  int Count(std::string_view text) const {
    int n = 0;
    for (const hb::LogEntry& entry : log.Entries()) n += entry.text == text;
    return n;
  }
  static std::string Text(hb::GameObject* object) { return object->GetComponent<hb::TextLabel>()->Text(); }
  static bool Disc(ItemSong& row) {  // whether the disc spins and shows its playing sprite
    hb::GameObject* spinner = row.IconPlay->GetChild(0);
    const bool spins = spinner->GetComponent<AutoRound>()->isRound;
    EXPECT_EQ(spinner->GetChild(0)->GetComponent<hb::Image>()->GetSprite(), row.imageDVD[spins ? 1 : 0]);
    return spins;
  }
};

TEST_F(MenuTest, BootLoadsTheMenuAfterHalfASecondAndTheBuildOrderIsBootMenuMainGame) {
  EXPECT_EQ(engine->Scenes().Find(0)->name, "Boot");
  EXPECT_EQ(engine->Scenes().Find(1)->name, "Menu");
  EXPECT_EQ(engine->Scenes().Find(2)->name, "MainGame");
  EXPECT_EQ(engine->Scenes().Find(3), nullptr);
  engine->LoadScene("Boot");
  engine->Run(30);  // the load frame and 29 more: not yet half a second after the start
  EXPECT_EQ(engine->ActiveScene().Name(), "Boot");
  engine->Run(3);
  EXPECT_EQ(engine->ActiveScene().Name(), "Menu");
  ASSERT_NE(MenuManager::Instance(), nullptr);
  EXPECT_EQ(MenuManager::Instance()->listSongItem.size(), hb::scenes::SongCatalogue().listSong.size());
}

TEST_F(MenuTest, TheCatalogueIsTheSongListInOrderWithTheUnlockModesOfAFirstStart) {
  std::ifstream in(fs::path(HB_SOURCE_DIR) / "assets" / "songs" / "songs.json");
  const nlohmann::json manifest = nlohmann::json::parse(in);
  const auto& songs = hb::scenes::SongCatalogue().listSong;
  // The arranged songs and nothing else: the content sample and the test songs are packed for the
  // sample scene and the tests, and the player never meets them.
  ASSERT_EQ(songs.size(), manifest.size());
  int video = 0, rate = 0, ruby = 0;
  for (std::size_t i = 0; i < songs.size(); ++i) {
    EXPECT_EQ(songs[i].name, manifest[i]["name"].get<std::string>());
    EXPECT_EQ(songs[i].nameText, manifest[i]["title"].get<std::string>());
    for (const char* title : {"Ode to Joy (sample)", "Steps", "Skips"}) EXPECT_NE(songs[i].nameText, title);
    EXPECT_TRUE(fs::exists(kShippedAssets / (songs[i].name + ".bin"))) << songs[i].name;
    EXPECT_TRUE(fs::exists(kShippedAssets / songs[i].clip)) << songs[i].clip;
    if (i < 3) {
      EXPECT_EQ(songs[i].Mode, SongItem::Mode::Free) << i;
    }
    video += songs[i].Mode == SongItem::Mode::Video;
    rate += songs[i].Mode == SongItem::Mode::Rate;
    ruby += songs[i].Mode == SongItem::Mode::Ruby;
  }
  EXPECT_GE(video, 2);
  EXPECT_GE(rate, 1);
  EXPECT_GE(ruby, 1);
}

TEST_F(MenuTest, RowsFollowTheStoredListAndTheirModes) {
  // A stored list shorter than the catalogue: the menu shows the stored songs only.
  const std::string saved = R"({"listSongItem":[)" + Record(0, 0) + "," + Record(1, 3) + "," + Record(2, 1) + "," +
                            Record(3, 1, 7, 2, true) + "," + Record(4, 2) + "]}";
  hb::PlayerPrefs::SetString("SaveData", saved);
  MenuManager& menu = OpenMenu();
  ASSERT_EQ(menu.listSongItem.size(), 5u);
  EXPECT_EQ(hb::PlayerPrefs::GetString("SaveData"), saved);

  struct Case {
    int id;
    bool rank, ruby, reward;
    const char* rankText;
    int filledStars;
    bool liked;
  };
  // Free and Ruby rows keep the template's look: the rank panel with its defaults and the title.
  const Case cases[] = {{0, true, false, false, "--", 0, false},
                        {1, false, false, true, "--", 0, false},
                        {2, true, false, false, "--", 0, false},
                        {3, true, false, false, "7", 2, true},
                        {4, true, false, false, "--", 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE("row " + std::to_string(c.id));
    ItemSong& row = Row(c.id);
    EXPECT_EQ(row.RankGroup->ActiveSelf(), c.rank);
    EXPECT_EQ(row.RuyGroup->ActiveSelf(), c.ruby);
    EXPECT_EQ(row.RewardGroup->ActiveSelf(), c.reward);
    hb::GameObject* panel = row.RankGroup->GetChild(0);
    EXPECT_EQ(Text(panel->GetChild(0)->GetChild(0)), c.rankText);
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(panel->GetChild(1)->GetChild(i)->GetComponent<hb::Image>()->GetSprite(),
                row.starSprite[i < c.filledStars ? 1 : 0]);
    EXPECT_EQ(panel->GetChild(2)->GetChild(0)->ActiveSelf(), c.liked);
    EXPECT_EQ(Text(panel->GetChild(3)), "Title " + std::to_string(c.id));  // every row is named
    EXPECT_EQ(Text(row.RewardGroup->GetChild(0)), c.reward ? "Title 1" : "");
  }

  // A like toggles the mark on the row and nothing else.
  ItemSong& row = Row(2);
  Press(row.LikeIcon.Get());
  EXPECT_TRUE(row.IsLike());
  EXPECT_TRUE(row.LikeIcon->GetChild(0)->ActiveSelf());
  EXPECT_FALSE(row.RankGroup->GetChild(0)->GetChild(2)->GetChild(0)->ActiveSelf());
  Press(row.LikeIcon.Get());
  EXPECT_FALSE(row.LikeIcon->GetChild(0)->ActiveSelf());
  EXPECT_EQ(hb::PlayerPrefs::GetString("SaveData"), saved);
}

TEST_F(MenuTest, TheFirstSongPreviewsAtOnceAndADiscSwitchesThePreview) {
  MenuManager& menu = OpenMenu();
  EXPECT_EQ(menu.CurrentSongID(), 0);
  EXPECT_TRUE(Disc(Row(0)));
  EXPECT_TRUE(Row(0).IsPlaying());
  ASSERT_NE(menu.audio->Clip(), nullptr);
  EXPECT_TRUE(menu.audio->IsPlaying());
  EXPECT_EQ(Text(menu.textSong.Get()), hb::scenes::SongCatalogue().listSong[0].nameText);
  EXPECT_EQ(Count("Play Song New Song"), 1);

  Press(Row(0).IconPlay.Get());  // the playing song's disc: nothing changes
  EXPECT_EQ(Count("Play Song New Song"), 1);
  EXPECT_TRUE(Disc(Row(0)));
  const double played = menu.audio->Time();
  EXPECT_GT(played, 0.4);

  Press(Row(2).IconPlay.Get());
  EXPECT_EQ(menu.CurrentSongID(), 2);
  EXPECT_FALSE(Disc(Row(0)));
  EXPECT_FALSE(Row(0).IsPlaying());
  EXPECT_TRUE(Disc(Row(2)));
  EXPECT_EQ(Text(menu.textSong.Get()), hb::scenes::SongCatalogue().listSong[2].nameText);
  EXPECT_LT(menu.audio->Time(), played);  // the new song's music from its start

  // The main play button starts the song being previewed.
  Press(menu.PlayButton.Get());
  engine->Run(2);
  EXPECT_EQ(engine->ActiveScene().Name(), "MainGame");
  EXPECT_EQ(hb::PlayerPrefs::GetInt("CurrentSongID", -1), 2);
}

TEST_F(MenuTest, APreviewStartsAtTheSongsPreviewPoint) {
  const fs::path assets = data / "assets";
  fs::copy(kShippedAssets, assets, fs::copy_options::recursive);
  const auto& songs = hb::scenes::SongCatalogue().listSong;
  std::ofstream(assets / "songs.json", std::ios::trunc)
      << R"([{"name":")" << songs[0].name << R"(","title":"x","preview":0},{"name":")" << songs[2].name
      << R"(","title":"y","preview":3.5}])";
  StartEngine(assets);
  MenuManager& menu = OpenMenu();
  EXPECT_LT(menu.audio->Time(), 0.1);
  menu.PlaySong(2);
  engine->Run(1);
  EXPECT_TRUE(menu.audio->IsPlaying());
  EXPECT_NEAR(menu.audio->Time(), 3.5, 0.05);
  menu.PlaySong(1);  // not listed: from the start
  engine->Run(1);
  EXPECT_LT(menu.audio->Time(), 0.1);
}

// An empty stored list would leave a menu without a song to play for good (every save writes the
// list back as it is): it is damage, and the menu offers the whole catalogue again.
TEST_F(MenuTest, AnEmptyStoredListIsRebuiltAndTheMenuOffersEverySong) {
  hb::PlayerPrefs::SetString("SaveData", R"({"listSongItem":[]})");
  MenuManager& menu = OpenMenu();
  EXPECT_EQ(menu.listSongItem.size(), hb::scenes::SongCatalogue().listSong.size());
  EXPECT_EQ(menu.CurrentSongID(), 0);
  Press(menu.PlayButton.Get());
  engine->Run(2);
  EXPECT_EQ(engine->ActiveScene().Name(), "MainGame");
  EXPECT_EQ(hb::PlayerPrefs::GetInt("CurrentSongID", -1), 0);
}

TEST_F(MenuTest, AWatchedVideoUnlocksThePendingSongAndAFailedOneClearsIt) {
  const std::vector<int> videos = OpenMenuWithAdsAndFindVideoRows();
  ASSERT_GE(videos.size(), 2u);
  MenuManager& menu = *MenuManager::Instance();
  const int video = videos[0], other = videos[1];
  const std::string before = hb::PlayerPrefs::GetString("SaveData");

  Press(Row(video).RewardGroup->GetChild(1));
  EXPECT_EQ(menu.UnlockId(), video);
  menu.ShowReward(other);  // a second request while one is pending keeps the first song
  EXPECT_EQ(menu.UnlockId(), video);
  hb::sdk::AdOverlay* overlay = nullptr;
  for (int frame = 0; frame < 60 * 60 && !(overlay && overlay->CloseAvailable()); ++frame) {
    engine->Run(1);
    overlay = engine->FindObjectOfType<hb::sdk::AdOverlay>();
  }
  ASSERT_TRUE(overlay && overlay->CloseAvailable());
  overlay->PressClose();
  engine->Run(10);
  EXPECT_EQ(menu.UnlockId(), -1);
  ItemSong& row = Row(video);
  EXPECT_EQ(row.Data()->ModeSong, SongItem::Mode::Rate);
  EXPECT_TRUE(row.RankGroup->ActiveSelf());
  EXPECT_FALSE(row.RewardGroup->ActiveSelf());
  hb::GameObject* panel = row.RankGroup->GetChild(0);
  EXPECT_EQ(Text(panel->GetChild(0)->GetChild(0)), "--");
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(panel->GetChild(1)->GetChild(i)->GetComponent<hb::Image>()->GetSprite(), row.starSprite[0]);
  const std::string after = hb::PlayerPrefs::GetString("SaveData");
  EXPECT_NE(after, before);
  EXPECT_EQ(nlohmann::json::parse(after)["listSongItem"][video]["ModeSong"], 1);
  EXPECT_EQ(nlohmann::json::parse(after)["listSongItem"][other]["ModeSong"], 3);
  EXPECT_TRUE(log.Contains("Json:" + after));
}

// What the player watched is paid for: an unlock whose video and fallback interstitial both failed
// to show is still granted when the coordinator's retry shows the interstitial after all, and the
// network's background loading failing during a later video does not cancel that video's unlock.
TEST_F(MenuTest, AnUnlockIsPaidWhenTheAdShowsAfterAFailureAndNotCancelledByAnotherAdsLoading) {
  const std::vector<int> videos = OpenMenuWithAdsAndFindVideoRows();
  ASSERT_GE(videos.size(), 2u);
  MenuManager& menu = *MenuManager::Instance();
  hb::sdk::IronSourceAgent& network = hb::sdk::IronSource::Agent();
  // Runs until an ad of `kind` is on screen (and, with `closable`, offers its close button).
  auto nextAd = [&](hb::sdk::AdOverlayKind kind, bool closable) -> hb::sdk::AdOverlay* {
    for (int frame = 0; frame < 30 * 60; ++frame) {
      engine->Run(1);
      hb::sdk::AdOverlay* overlay = network.Overlay();
      if (overlay && overlay->Kind() == kind && (!closable || overlay->CloseAvailable())) return overlay;
    }
    return nullptr;
  };
  auto closeNextAd = [&](hb::sdk::AdOverlayKind kind) {
    hb::sdk::AdOverlay* overlay = nextAd(kind, true);
    return overlay != nullptr && overlay->PressClose();
  };

  network.Script().failNextShows = 2;  // the video, then the interstitial standing in for it
  Press(Row(videos[0]).RewardGroup->GetChild(1));
  // Before the close: the next interstitial's preload is slow and fails.
  ASSERT_NE(nextAd(hb::sdk::AdOverlayKind::Interstitial, false), nullptr);
  network.Script().interstitialLoadSeconds = 2;
  network.Script().failNextLoads = 1;
  ASSERT_TRUE(closeNextAd(hb::sdk::AdOverlayKind::Interstitial));
  engine->Run(2);
  EXPECT_EQ(Row(videos[0]).Data()->ModeSong, SongItem::Mode::Rate) << "the interstitial shown after the failure";

  Press(Row(videos[1]).RewardGroup->GetChild(1));  // its video plays while the preload fails
  ASSERT_TRUE(closeNextAd(hb::sdk::AdOverlayKind::RewardedVideo));
  engine->Run(2);
  EXPECT_EQ(Row(videos[1]).Data()->ModeSong, SongItem::Mode::Rate);
  EXPECT_EQ(menu.UnlockId(), -1);
  const nlohmann::json saved = nlohmann::json::parse(hb::PlayerPrefs::GetString("SaveData"));
  EXPECT_EQ(saved["listSongItem"][videos[0]]["ModeSong"], 1);
  EXPECT_EQ(saved["listSongItem"][videos[1]]["ModeSong"], 1);
}

TEST_F(MenuTest, AVideoThatCannotBeShownClearsThePendingUnlock) {
  // The menu on its own has no ad network: the request fails.
  MenuManager& menu = OpenMenu();
  const std::string before = hb::PlayerPrefs::GetString("SaveData");
  const int video = 3;
  ASSERT_EQ(Row(video).Data()->ModeSong, SongItem::Mode::Video);
  Press(Row(video).RewardGroup->GetChild(1));
  engine->Run(60);
  EXPECT_EQ(menu.UnlockId(), -1);
  EXPECT_EQ(Row(video).Data()->ModeSong, SongItem::Mode::Video);
  EXPECT_TRUE(Row(video).RewardGroup->ActiveSelf());
  EXPECT_EQ(hb::PlayerPrefs::GetString("SaveData"), before);
}

// A song whose content or music file is missing or cannot be read is marked on its row when the
// menu opens, with the cause in the log, rather than failing only once Play is pressed.
TEST_F(MenuTest, RowsOfSongsWhoseFilesCannotBeReadAreMarkedWhenTheMenuOpens) {
  const fs::path assets = data.parent_path() / (data.filename().string() + "_assets");
  fs::remove_all(assets);
  fs::copy(kShippedAssets, assets, fs::copy_options::recursive);
  const DataSong& catalogue = hb::scenes::SongCatalogue();
  auto file = [&](int id, bool music) {
    const Song& song = catalogue.listSong[static_cast<std::size_t>(id)];
    return assets / (music ? song.clip : song.name + ".bin");
  };
  fs::remove(file(1, false));
  fs::remove(file(2, true));
  ASSERT_EQ(::mkfifo(file(2, true).c_str(), 0600), 0);
  fs::remove(file(3, false));
  fs::create_directory(file(3, false));
  std::ofstream(file(4, false), std::ios::binary | std::ios::trunc) << std::string((1u << 20) + 1, 'x');
  StartEngine(assets);
  OpenMenu();

  const std::pair<int, const char*> damaged[] = {{1, "No such file or directory"},
                                                 {2, "not a regular file"},
                                                 {3, "Is a directory"},
                                                 {4, "larger than 1048576 bytes"}};
  for (int id = 0; id < static_cast<int>(catalogue.listSong.size()); ++id) {
    const auto found =
        std::find_if(std::begin(damaged), std::end(damaged), [id](const auto& d) { return d.first == id; });
    const bool expected = found != std::end(damaged);
    EXPECT_EQ(Row(id).IsDamaged(), expected) << id;
    EXPECT_EQ(Row(id).DamagedMark->ActiveSelf(), expected) << id;
    if (expected) {
      EXPECT_TRUE(log.ContainsPart("Song " + std::to_string(id) + " (" +
                                   catalogue.listSong[static_cast<std::size_t>(id)].name + ") cannot be played: "))
          << id;
    }
  }
  for (const auto& [id, cause] : damaged) EXPECT_TRUE(log.ContainsPart(cause)) << id << ": " << cause;
  engine.reset();
  fs::remove_all(assets);
}

TEST_F(MenuTest, TheAbChoiceStoresTheForcedOrDrawnOptionOnce) {
  const std::string three = R"("options":[{"name":"A","weight":30},{"name":"B","weight":30},{"name":"C","weight":40}])";
  struct Case {
    std::string map;
    int draw;
    int stored;  // -1: nothing stored
    std::string name;
  };
  std::vector<Case> cases = {
      {R"({"id":"t","focus":"1",)" + three + "}", 99, 0, "A"},
      {R"({"id":"t","focus":"2",)" + three + "}", 0, 1, "B"},
      {R"({"id":"t","focus":"3",)" + three + "}", 0, 2, "C"},
      {R"({"id":"t","focus":"7",)" + three + "}", 0, 0, ""},
      {R"({"id":"t",)" + three + "}", 0, 0, ""},  // no focus at all
      {R"({"id":"t","focus":"3","options":[{"name":"A","weight":50},{"name":"B","weight":50}]})", 0, 0, ""},
      {R"({"id":"t","focus":"","options":[{"name":"A","weight":50}]})", 80, 0, ""},
      {"", 0, -1, ""},
      {"not json", 0, -1, ""},
      // Weights at the limits of int: the running sum must not overflow.
      {R"({"id":"t","focus":"","options":[{"name":"A","weight":10},{"name":"B","weight":2147483647},{"name":"C","weight":1}]})",
       50, 1, "B"},
      {R"({"id":"t","focus":"","options":[{"name":"A","weight":2147483647},{"name":"B","weight":2147483647},{"name":"C","weight":0}]})",
       100, 0, "A"},
      {R"({"id":"t","focus":"","options":[{"name":"A","weight":-2147483648},{"name":"B","weight":-2147483648},{"name":"C","weight":0}]})",
       0, 2, "C"},
  };
  for (int draw = 0; draw <= 100; ++draw)
    cases.push_back({R"({"id":"t","focus":"",)" + three + "}", draw,
                     draw < 30   ? 0
                     : draw < 60 ? 1
                                 : 2,
                     draw < 30   ? "A"
                     : draw < 60 ? "B"
                                 : "C"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.map + " draw " + std::to_string(c.draw));
    hb::PlayerPrefs::DeleteKey("OPTION_VALUE");
    log.Clear();
    MenuManager::ChooseOption(c.map, c.draw);
    EXPECT_EQ(hb::PlayerPrefs::HasKey("OPTION_VALUE"), c.stored >= 0);
    EXPECT_EQ(hb::PlayerPrefs::GetInt("OPTION_VALUE", -1), c.stored);
    EXPECT_EQ(log.Contains("==========EVENT NAME: videoads_show========="), c.stored >= 0);
    if (c.stored >= 0) {
      EXPECT_TRUE(log.Contains("PARA NAME: ab_test - PARA VALUE: " + c.name));
    } else {
      EXPECT_TRUE(log.ContainsPart("\"option_map\" is empty or not valid JSON"));
    }
  }

  // Already chosen: nothing is stored and nothing is reported.
  hb::PlayerPrefs::SetInt("OPTION_VALUE", 2);
  log.Clear();
  MenuManager::ChooseOption(R"({"id":"t","focus":"1",)" + three + "}", 0);
  EXPECT_EQ(hb::PlayerPrefs::GetInt("OPTION_VALUE", -1), 2);
  EXPECT_FALSE(log.ContainsPart("videoads_show"));
}

// A data folder that cannot be written is said on the menu, not only in the log.
TEST_F(MenuTest, AFolderWhereProgressCannotBeSavedIsSaidOnTheMenu) {
  std::ofstream(data / "file") << "not a folder";
  fs::create_directories(data / "store" / "prefs.db");  // a folder where the store's file belongs
  struct Case {
    fs::path folder;
    std::string shown;  // the start of the line on the menu; empty: no line
  };
  for (const Case& c : {Case{data / "fine", ""},
                        Case{data / "file" / "data", "Progress can't be saved: cannot create the folder " +
                                                         (data / "file" / "data").string() + " ("},
                        Case{data / "store", "Progress can't be saved: " + (data / "store" / "prefs.db").string() +
                                                 " cannot be written ("}}) {
    SCOPED_TRACE(c.folder.string());
    engine.reset();
    engine = std::make_unique<hb::Engine>(
        hb::EngineConfig{.streamingAssetsPath = kShippedAssets.string(), .persistentDataPath = c.folder.string()});
    hb::scenes::RegisterAll(engine->Scenes());
    OpenMenu();
    hb::GameObject* holder = hb::GameObject::Find("SaveProblem");
    ASSERT_NE(holder, nullptr);
    hb::GameObject* notice = holder->GetChild(0);
    EXPECT_EQ(notice->ActiveInHierarchy(), !c.shown.empty());
    EXPECT_EQ(Text(notice).rfind(c.shown, 0), 0u) << Text(notice);
    if (!c.shown.empty()) {
      EXPECT_TRUE(log.ContainsPart(Text(notice).substr(std::string("Progress can't be saved: ").size())));
    }
  }
}

}  // namespace
