// The music and the charts come from one source, so the shoes land on each column when its note
// sounds: measured against the music's own clock over a whole autoplayed song.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/AutoplayDriver.h"
#include "game/ColumnControler.h"
#include "game/GameManager.h"
#include "game/MapScroll.h"
#include "game/ShoeAniEvent.h"
#include "platform/audio/AudioSource.h"
#include "platform/io/PlayerPrefs.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "scenes/GameScenes.h"
#include "settings/PlayerSettings.h"

namespace {

constexpr double kFrame = 1.0 / 60;

struct Landings {
  std::vector<double> errors;  // music time at each landing - its column's song time
  std::string outcome;
  int reported = 0;  // landings the driver counted
  int continues = 0;
};

// Autoplays song 0 headless with the player's audio offset set to `offsetMs` and records, at every
// landing, how far the music's clock is from the landed column's note.
// `musicSpeed` is given to the level before its start tap (the song then plays at that pitch).
Landings PlaySong(int offsetMs, hb::app::AutoplayDriver::Mode mode = hb::app::AutoplayDriver::Mode::Play,
                  float musicSpeed = 1) {
  // One folder per test: ctest runs these cases side by side.
  const std::string data =
      ::testing::TempDir() + "/music_clock_" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
  std::filesystem::remove_all(data);
  hb::Engine engine(
      {.streamingAssetsPath = std::string(HB_BUILD_DIR) + "/assets/StreamingAssets", .persistentDataPath = data});
  if (offsetMs != 0) hb::PlayerPrefs::SetInt(PlayerSettings::kAudioOffsetKey, offsetMs);
  hb::scenes::RegisterAll(engine.Scenes());
  engine.LoadScene("Boot");
  hb::GameObject& object = hb::GameObject::Create("[AutoplayDriver]");
  auto& driver = object.AddComponent<hb::app::AutoplayDriver>(0, mode, [](const std::string&) {});
  engine.DontDestroyOnLoad(object);

  Landings result;
  bool speedSet = false;
  for (int frame = 0; frame < 60 * 60 * 10 && !driver.Finished(); ++frame) {
    GameManager* game = GameManager::Instance();
    if (game && !speedSet && game->gameState == 1 && !game->isStart) {
      game->MusicSpeed = musicSpeed;
      game->UpdateMusicSpeed(musicSpeed);
      speedSet = true;
    }
    const int before = game ? game->Landings() : 0;
    // The column the shoes are hopping to is the one a landing in this frame lands on.
    hb::Ref<hb::GameObject> target = game && game->shoe1Event ? game->shoe1Event->nextColumTranform : nullptr;
    engine.Run(1);
    game = GameManager::Instance();
    if (!game || game->Landings() == before) continue;
    EXPECT_EQ(game->Landings(), before + 1) << "two landings in one frame";
    auto* controller = target ? target->GetComponent<ColumnControler>() : nullptr;
    EXPECT_NE(controller, nullptr) << "landing " << before;
    EXPECT_TRUE(game->musicSource && game->musicSource->IsPlaying());
    if (!controller || !game->musicSource) break;
    result.errors.push_back(game->musicSource->Time() - controller->timePos);
  }
  EXPECT_TRUE(driver.Finished());
  result.outcome = driver.GetResult().outcome;
  result.reported = driver.GetResult().landings;
  result.continues = driver.GetResult().continues;
  return result;
}

TEST(MusicClock, EveryLandingOfAnAutoplayedSongFallsWithinOneFrameOfItsNoteInTheMusic) {
  const Landings landings = PlaySong(0);
  double worst = 0;
  for (std::size_t i = 0; i < landings.errors.size(); ++i) {
    worst = std::max(worst, std::abs(landings.errors[i]));
    EXPECT_LE(std::abs(landings.errors[i]), kFrame + 1e-4) << "column " << i << " music " << landings.errors[i];
  }
  EXPECT_EQ(landings.outcome, "win");
  EXPECT_GT(landings.errors.size(), 100u);
  EXPECT_EQ(static_cast<int>(landings.errors.size()), landings.reported);
  RecordProperty("worst_seconds", std::to_string(worst));
}

// A miss stops the map and the song together; after the continue both go on from there.
TEST(MusicClock, AfterAContinueTheLandingsStayWithinOneFrameOfTheirNotes) {
  const Landings landings = PlaySong(0, hb::app::AutoplayDriver::Mode::MissOnce);
  EXPECT_EQ(landings.outcome, "win");
  EXPECT_EQ(landings.continues, 1);
  ASSERT_GT(landings.errors.size(), 100u);
  for (std::size_t i = 0; i < landings.errors.size(); ++i)
    EXPECT_LE(std::abs(landings.errors[i]), kFrame + 1e-4) << "landing " << i << " music " << landings.errors[i];
}

// At another music speed the song and the map both run at that rate: still within a frame of
// real time, which is MusicSpeed / 60 s of the song.
TEST(MusicClock, AtAnotherMusicSpeedTheLandingsStayWithinOneFrameOfTheirNotes) {
  constexpr float kSpeed = 0.8f;
  const Landings landings = PlaySong(0, hb::app::AutoplayDriver::Mode::Play, kSpeed);
  EXPECT_EQ(landings.outcome, "win");
  ASSERT_GT(landings.errors.size(), 100u);
  for (std::size_t i = 0; i < landings.errors.size(); ++i) {
    const double late = landings.errors[i];
    EXPECT_TRUE(late >= -1e-4 && late <= kSpeed * kFrame + 1e-4) << "landing " << i << " music " << late;
  }
}

// A player who hears the music late (a positive offset) lands that much later in the device's
// music clock, and one who hears it early that much sooner; out-of-range values are clamped.
TEST(MusicClock, ThePlayersAudioOffsetShiftsEveryLandingByThatMuch) {
  struct Case {
    int offsetMs;
    double shiftSeconds;
  };
  for (const Case c : {Case{120, 0.120}, Case{-80, -0.080}, Case{900, 0.300}}) {
    SCOPED_TRACE("offset " + std::to_string(c.offsetMs) + " ms");
    const Landings landings = PlaySong(c.offsetMs);
    EXPECT_EQ(landings.outcome, "win");
    ASSERT_GT(landings.errors.size(), 100u);
    for (std::size_t i = 0; i < landings.errors.size(); ++i) {
      const double late = landings.errors[i] - c.shiftSeconds;
      EXPECT_TRUE(late >= -1e-4 && late <= kFrame + 1e-4) << "column " << i << " music " << landings.errors[i];
    }
  }
}

}  // namespace
