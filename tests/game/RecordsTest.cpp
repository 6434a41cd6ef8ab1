// Personal bests: runs of a short test song (each run a fresh start on the same data folder,
// as a player restarting the game), then what the record holds, what the result line, the win
// panel and the menu's row show.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "MainGameFixture.h"
#include "TestSongs.h"
#include "menu/ItemSong.h"
#include "menu/MenuManager.h"
#include "menu/PersonalBest.h"
#include "platform/io/PlayerPrefs.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"

namespace {

namespace fs = std::filesystem;
using Mode = hb::app::AutoplayDriver::Mode;
const int kSong = hb::test::StepsSongId();  // 63 columns, a few seconds of play

struct Ran {
  hb::app::AutoplayDriver::Result result;
  std::string line;
  std::string winBest;  // the win panel's best label, empty after a loss
  bool newBest = false;
};

class RecordsTest : public hb::test::MainGameTest {
 protected:
  Ran Run(Mode mode) {
    engine.reset();
    printed.clear();
    Play(kSong, mode);
    EXPECT_TRUE(RunToEnd());
    Ran ran;
    ran.result = driver->GetResult();
    for (const std::string& line : printed)
      if (line.rfind("result: ", 0) == 0) ran.line = line;
    if (Shown(Game().panWIN)) {
      ran.winBest = Game().textWinBest->Text();
      ran.newBest = Shown(Game().newBestMark);
    }
    return ran;
  }
  static std::string Name() { return hb::test::CatalogueWithTestSongs().listSong[kSong].name; }
};

TEST(PersonalBest, StarsCountAFinishAndItsShareOfLandedColumns) {
  struct Case {
    PersonalBest::Run run;
    int stars;
  };
  const Case cases[] = {
      {{.won = false, .score = 900, .landings = 99, .columns = 100}, 0},  // a loss earns none
      {{.won = true, .score = 10, .landings = 100, .columns = 100}, 3},
      {{.won = true, .score = 10, .landings = 95, .columns = 100}, 2},  // exactly the threshold
      {{.won = true, .score = 10, .landings = 94, .columns = 100}, 1},
      {{.won = true, .score = 0, .landings = 0, .columns = 0}, 1},  // a song without columns
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.run.landings) + "/" + std::to_string(c.run.columns));
    EXPECT_EQ(PersonalBest::StarsFor(c.run), c.stars);
    const PersonalBest after = PersonalBest{}.After(c.run);
    EXPECT_TRUE(after.played);
    EXPECT_EQ(after.stars, c.stars);
    EXPECT_EQ(after.score, c.run.score);
  }
  // Each part keeps its own best: a high-scoring loss after a clean win lowers nothing.
  const PersonalBest won = PersonalBest{}.After({.won = true, .score = 50, .landings = 10, .columns = 10});
  const PersonalBest after = won.After({.won = false, .score = 80, .landings = 3, .columns = 10});
  EXPECT_EQ(after.score, 80);
  EXPECT_FLOAT_EQ(after.share, 1.0f);
  EXPECT_EQ(after.stars, 3);
  EXPECT_FALSE(won.BeatenBy({.score = 50}));
  EXPECT_TRUE(won.BeatenBy({.score = 51}));
  EXPECT_TRUE(PersonalBest{}.BeatenBy({.score = 1}));
}

TEST_F(RecordsTest, RunsOfASongLeaveTheirBestInTheRecordTheResultLineThePanelAndTheRow) {
  struct Case {
    const char* name;
    std::vector<Mode> runs;
    std::vector<const char*> outcomes;
    int stars;           // after the last run
    bool lastIsNewBest;  // "New best!" on the last run's win panel
  };
  const Case cases[] = {
      {"a win", {Mode::Play}, {"win"}, 3, true},
      {"a loss", {Mode::TapOnly}, {"lose"}, 0, false},
      {"a continued win", {Mode::MissOnce}, {"win"}, 2, true},
      {"a better second run", {Mode::TapOnly, Mode::Play}, {"lose", "win"}, 3, true},
      {"a worse second run", {Mode::Play, Mode::MissOnce}, {"win", "win"}, 3, false},
      {"a loss after a win", {Mode::Play, Mode::TapOnly}, {"win", "lose"}, 3, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine.reset();
    fs::remove_all(data);
    fs::create_directories(data);
    int best = 0;
    float share = 0;
    Ran last;
    for (std::size_t i = 0; i < c.runs.size(); ++i) {
      last = Run(c.runs[i]);
      ASSERT_EQ(last.result.outcome, c.outcomes[i]) << "run " << i;
      best = std::max(best, last.result.score);
      share = std::max(share, static_cast<float>(last.result.landings) / static_cast<float>(last.result.columns));
    }
    EXPECT_GT(best, 0);
    const hb::app::AutoplayDriver::Result& r = last.result;
    EXPECT_EQ(r.best, best);
    EXPECT_EQ(r.stars, c.stars);
    EXPECT_TRUE(last.line.ends_with(" best=" + std::to_string(best) + " stars=" + std::to_string(c.stars)))
        << last.line;
    if (r.outcome == "win") {
      EXPECT_EQ(last.winBest, "Best: " + std::to_string(best));
      EXPECT_EQ(last.newBest, c.lastIsNewBest);
    }

    // What is stored, read back by a fresh start: the score and share under our keys, the stars
    // in the save text; then the song's row in the menu.
    engine.reset();
    engine = std::make_unique<hb::Engine>(
        hb::EngineConfig{.streamingAssetsPath = assets.string(), .persistentDataPath = data.string()});
    hb::test::UseTestSongs(*engine);
    hb::scenes::RegisterAll(engine->Scenes());
    EXPECT_EQ(hb::PlayerPrefs::GetInt(PersonalBest::ScoreKey(Name()), -1), best);
    EXPECT_FLOAT_EQ(hb::PlayerPrefs::GetFloat(PersonalBest::ShareKey(Name()), -1), share);
    engine->LoadScene("Menu");  // which makes the save text if no run had stars to store
    engine->Run(2);
    const nlohmann::json save = nlohmann::json::parse(hb::PlayerPrefs::GetString("SaveData"));
    EXPECT_EQ(save["listSongItem"][kSong]["Star"], c.stars);
    EXPECT_EQ(save["listSongItem"][kSong]["Rank"], 0);  // the record changes no other field
    ItemSong& row = *MenuManager::Instance()->Row(kSong);
    hb::GameObject* panel = row.RankGroup->GetChild(0);
    ASSERT_TRUE(row.RankGroup->ActiveSelf());
    for (int star = 0; star < 3; ++star)
      EXPECT_EQ(panel->GetChild(1)->GetChild(star)->GetComponent<hb::Image>()->GetSprite(),
                row.starSprite[star < c.stars ? 1 : 0])
          << "star " << star;
    EXPECT_EQ(row.bestText->GetComponent<hb::TextLabel>()->Text(), "Best: " + std::to_string(best));
    // A song never played shows no best.
    EXPECT_EQ(MenuManager::Instance()->Row(0)->bestText->GetComponent<hb::TextLabel>()->Text(), "");
  }
}

}  // namespace
