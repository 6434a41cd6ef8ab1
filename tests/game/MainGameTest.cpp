// The main game end to end: the shipped songs played by the autoplay driver through injected
// pointer input, misses, continues, the track of a known chart, and interstitial pacing.
#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <new>

#include <sys/stat.h>

#include "MainGameFixture.h"
#include "MidiTrack.h"
#include "TestBytes.h"
#include "content/CryptoHelper.h"
#include "game/ColumnControler.h"
#include "game/ColumnEvent.h"
#include "game/ShoeAniEvent.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/io/PlayerPrefs.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scene/SceneManager.h"
#include "platform/sdk/AdOverlay.h"
#include "platform/sdk/IronSourceAgent.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextLabel.h"

namespace hb::test {
namespace {

using Mode = hb::app::AutoplayDriver::Mode;

int Count(const hb::LogCapture& log, std::string_view part) {
  int n = 0;
  for (const hb::LogEntry& entry : log.Entries()) n += entry.text.find(part) != std::string::npos;
  return n;
}

TEST_F(MainGameTest, AutoplayWinsEveryPackedSongLandingOnEveryColumnWithAnUnbrokenStreak) {
  for (int song = 0; song < static_cast<int>(hb::test::CatalogueWithTestSongs().listSong.size()); ++song) {
    SCOPED_TRACE("song " + std::to_string(song));
    printed.clear();
    const int starts = Count(*log, "==========EVENT NAME: song_start");
    const int results = Count(*log, "==========EVENT NAME: song_result");
    Play(song, Mode::Play);
    ASSERT_TRUE(RunToEnd());
    const hb::app::AutoplayDriver::Result& r = driver->GetResult();
    EXPECT_EQ(r.outcome, "win");
    EXPECT_GT(r.columns, 20);
    EXPECT_EQ(r.landings, r.columns);
    // Every landing is accurate: the streak grows by one each time, from 2 at the first landing.
    EXPECT_EQ(r.score, r.landings * (r.landings + 3) / 2);
    EXPECT_EQ(engine->ExitCode(), 0);
    ASSERT_GE(printed.size(), 2u);
    EXPECT_EQ(printed.front().rfind("progress: song=" + std::to_string(song), 0), 0u);
    EXPECT_EQ(printed.back(), hb::app::AutoplayDriver::ResultLine(r));
    EXPECT_EQ(Count(*log, "==========EVENT NAME: song_start"), starts + 1);
    EXPECT_EQ(Count(*log, "==========EVENT NAME: song_result"), results + 1);
    engine.reset();
  }
}

// A load reports the file and the chart in a few information lines; the chart's whole table (a
// line per note) would grow the log by every song played.
TEST_F(MainGameTest, ALoadReportsItsChartInOneInformationLineWithoutTheNoteTable) {
  Play(0, Mode::Play);
  ASSERT_TRUE(RunUntil([this] { return LevelReady(); }));
  const auto notes = std::count(Game().DataNode.begin(), Game().DataNode.end(), '#');  // one per note
  const std::string count = std::to_string(notes) + " notes from ";
  int summaries = 0;
  for (const hb::LogEntry& entry : log->Entries()) {
    EXPECT_EQ(entry.text.find("TimeAppear:"), std::string::npos) << entry.text.substr(0, 60);
    for (const char* loadLine :
         {"Load Content In:", "Size Of File:", "Here is the result of Content Tool", "Each Note of content"})
      if (entry.text.rfind(loadLine, 0) == 0) {
        EXPECT_EQ(entry.type, hb::LogType::Log) << entry.text;
      }
    if (entry.text.rfind(count, 0) == 0) {
      ++summaries;
      EXPECT_EQ(entry.type, hb::LogType::Log);
    }
  }
  EXPECT_EQ(summaries, 1);
}

TEST_F(MainGameTest, WithoutSteeringTheFirstDoubleColumnIsMissedAndTheLosePanelFollowsTheOfferBy7Point5Seconds) {
  Play(0, Mode::TapOnly);
  ASSERT_TRUE(RunUntil([this] { return GameManager::Instance() && Shown(Game().ContinuePanel); }));
  EXPECT_FALSE(Game().isStart);
  EXPECT_EQ(Game().gameState, 2);
  const std::int64_t offered = engine->Clock().FrameCount();
  ASSERT_TRUE(RunUntil([this] { return Shown(Game().panLose); }, 20));
  const double seconds = static_cast<double>(engine->Clock().FrameCount() - offered) / 60.0;
  EXPECT_NEAR(seconds, 7.5, 0.05);
  EXPECT_FALSE(Shown(Game().ContinuePanel));
  ASSERT_TRUE(RunToEnd(1));
  EXPECT_EQ(driver->GetResult().outcome, "lose");
  EXPECT_EQ(engine->ExitCode(), 1);
  EXPECT_EQ(Count(*log, "==========EVENT NAME: song_fail"), 1);
}

TEST_F(MainGameTest, AContinuePlacesTheShoesOnTheMissedColumnAndTheRunWins) {
  Play(0, Mode::MissOnce);
  ASSERT_TRUE(RunUntil([this] { return GameManager::Instance() && Shown(Game().ContinuePanel); }));
  hb::Ref<hb::GameObject> missed = Game().shoe1Event->nextColumTranform;
  ASSERT_TRUE(missed);
  const int before = Game().Landings();  // the single columns ahead of the first double
  // The song stopped with the run, and stays where it stopped while the offer shows.
  ASSERT_TRUE(Game().musicSource->Clip());
  EXPECT_FALSE(Game().musicSource->IsPlaying());
  const double pausedAt = Game().musicSource->Time();
  EXPECT_GT(pausedAt, 0.5);
  ASSERT_FALSE(missed->GetComponent<ColumnControler>()->single);
  // The video is watched and the start panel shows again with the shoes on the missed column.
  ASSERT_TRUE(RunUntil([this] { return Game().gameState == 1 && Shown(Game().panStart); }, 20));
  EXPECT_EQ(missed->GetTransform().Position(), (hb::Vec3{0, 10, 0}));
  EXPECT_EQ(Game().Shoe->GetTransform().Position(), (hb::Vec3{0, 10, 0}));
  const float half = missed->GetChild(0)->GetTransform().LocalPosition().x;  // -(1.9 + h)
  EXPECT_FLOAT_EQ(Game().Shoe->GetChild(0)->GetTransform().LocalPosition().x, half + 1);
  EXPECT_FLOAT_EQ(Game().Shoe->GetChild(1)->GetTransform().LocalPosition().x, -(half + 1));
  EXPECT_TRUE(Game().isContinuesCheck);
  EXPECT_DOUBLE_EQ(Game().musicSource->Time(), pausedAt);
  ASSERT_TRUE(RunUntil([this] { return Game().isStart; }, 5));
  EXPECT_TRUE(Game().musicSource->IsPlaying());
  EXPECT_NEAR(Game().musicSource->Time(), pausedAt, 0.02);  // resumed where it paused

  ASSERT_TRUE(RunToEnd());
  const hb::app::AutoplayDriver::Result& r = driver->GetResult();
  EXPECT_EQ(r.outcome, "win");
  EXPECT_EQ(r.continues, 1);
  EXPECT_EQ(r.landings, r.columns - 1);
  // Every landing is accurate, and so is the restart, which counts for the streak (before + 1 ->
  // before + 2) but not for the score: 2 + 3 + ... + (landings + 2) without the restart's points.
  EXPECT_EQ(r.score, (r.landings + 2) * (r.landings + 3) / 2 - 1 - (before + 2));
}

// The countdown would lose the run six seconds after the offer opens; a press at any moment before
// that continues it, also within the press pulse's 0.4 s of the end: no lose panel, no finished
// game counted, the interstitial counter untouched.
TEST_F(MainGameTest, AContinuePressedAtAnyMomentOfTheCountdownContinuesTheRun) {
  for (double pressAt : {0.5, 3.0, 5.65, 5.9}) {
    SCOPED_TRACE("pressed " + std::to_string(pressAt) + " s into the offer");
    Play(0, Mode::TapOnly);
    hb::PlayerPrefs::SetInt("CounterFull", 3);
    ASSERT_TRUE(RunUntil([this] { return GameManager::Instance() && Shown(Game().ContinuePanel); }));
    const int counted = Game().countShow;
    ASSERT_FALSE(RunUntil([this] { return !Shown(Game().ContinuePanel); }, pressAt));
    ASSERT_TRUE(Game().ContinuePanel->FindChild("Watch")->GetComponent<hb::Button>()->Press());
    bool lost = false;
    ASSERT_TRUE(RunUntil(
        [&] {
          lost = lost || Shown(Game().panLose);
          return Game().gameState == 1 && Shown(Game().panStart);
        },
        20));
    EXPECT_FALSE(lost);
    EXPECT_EQ(Game().countShow, counted);
    EXPECT_EQ(hb::PlayerPrefs::GetInt("CounterFull", -1), 3);
    EXPECT_FALSE(Shown(Game().ContinuePanel));
    EXPECT_TRUE(Game().isContinuesCheck);
    ASSERT_TRUE(RunUntil([this] { return Game().isStart; }, 5));  // and the run goes on
    engine.reset();
  }
}

// The lifetime "play_time" grows by what was played: from the start tap to the miss, and from the
// start tap after the continue to the finish.
TEST_F(MainGameTest, PlayTimeGrowsByEachStretchOfTheRun) {
  Play(0, Mode::MissOnce);
  double played = 0;
  int stretches = 0;
  bool wasMoving = false;
  ASSERT_TRUE(RunUntil([&] {
    const bool moving = GameManager::Instance() && Game().isStart;
    if (moving) played += 1.0 / 60;
    stretches += moving && !wasMoving;
    wasMoving = moving;
    return driver && driver->Finished();
  }));
  ASSERT_EQ(driver->GetResult().outcome, "win");
  EXPECT_EQ(stretches, 2);
  EXPECT_GT(played, 10);
  EXPECT_NEAR(hb::PlayerPrefs::GetFloat("play_time"), played, 0.1);

  // A run left for the menu while under way adds what was played of it.
  const float before = hb::PlayerPrefs::GetFloat("play_time");
  engine.reset();
  Play(0, Mode::Play);
  ASSERT_TRUE(RunUntil([this] { return GameManager::Instance() && Game().isStart; }, 20));
  engine->RunFor(3);
  hb::SceneManager::LoadScene("Menu");
  engine->Frame();
  ASSERT_EQ(GameManager::Instance(), nullptr);
  EXPECT_NEAR(hb::PlayerPrefs::GetFloat("play_time") - before, 3, 0.1);
}

TEST_F(MainGameTest, ASecondMissInAContinuedRunGoesStraightToTheLoseRoutine) {
  UseChart({1.0f, 2.0f, 3.0f, 4.0f, 5.0f});
  Play(0, Mode::TapOnly);
  ASSERT_TRUE(RunUntil([this] { return GameManager::Instance() && Shown(Game().ContinuePanel); }));
  // Pay for the continue by hand: the watch button, then the video's close button once it ends.
  ASSERT_TRUE(Game().ContinuePanel->FindChild("Watch")->GetComponent<hb::Button>()->Press());
  ASSERT_TRUE(RunUntil([this] { return Game().gameState == 1; }, 20));
  ASSERT_TRUE(RunUntil([this] { return Game().isStart && Game().gameState == 1; }, 5));  // the driver taps start
  ASSERT_TRUE(RunUntil([this] { return !Game().isStart; }, 10));                         // the next double is missed
  const std::int64_t missed = engine->Clock().FrameCount();
  ASSERT_TRUE(RunUntil([this] { return Shown(Game().panLose); }, 5));
  EXPECT_NEAR(static_cast<double>(engine->Clock().FrameCount() - missed) / 60.0, 1.5, 0.05);
  EXPECT_EQ(Count(*log, "==========EVENT NAME: song_fail"), 2);
  EXPECT_EQ(hb::PlayerPrefs::GetInt("CounterFull", -1), Game().ShowCountColumn);
}

// A continue video that cannot be shown falls back to an interstitial; when that fails too the
// run is lost, and an interstitial that the ad coordinator's retries put on screen afterwards
// must not bring the lost run back.
TEST_F(MainGameTest, AContinuePaidAfterTheRunWasLostDoesNotReviveIt) {
  Play(0, Mode::TapOnly);
  hb::PlayerPrefs::SetInt("CounterFull", 0);  // the lose panel asks for no interstitial of its own
  ASSERT_TRUE(RunUntil([this] { return GameManager::Instance() && Shown(Game().ContinuePanel); }));
  hb::sdk::IronSourceAgent& network = hb::sdk::IronSource::Agent();
  network.Script().failNextShows = 2;  // the video, then the fallback interstitial
  ASSERT_TRUE(Game().ContinuePanel->FindChild("Watch")->GetComponent<hb::Button>()->Press());
  ASSERT_TRUE(RunUntil([this] { return Shown(Game().panLose); }, 10));
  // The driver has finished with the loss; close what the network shows from here on by hand.
  const int shownBefore = network.InterstitialsShown();
  for (int frame = 0; frame < 15 * 60; ++frame) {
    engine->Frame();
    if (hb::sdk::AdOverlay* overlay = network.Overlay(); overlay && overlay->CloseAvailable()) overlay->PressClose();
  }
  EXPECT_GT(network.InterstitialsShown(), shownBefore) << "the coordinator's retry never showed its interstitial";
  EXPECT_TRUE(Shown(Game().panLose));
  EXPECT_FALSE(Shown(Game().panStart));
  EXPECT_EQ(Game().gameState, 2);
}

TEST_F(MainGameTest, TrackOfAKnownChartAndTheWindowOfVisibleColumns) {
  std::vector<float> times = {1.0f, 1.2f, 2.5f};
  for (int i = 0; i < 20; ++i) times.push_back(3.0f + 0.5f * static_cast<float>(i));
  UseChart(times);
  Play(0, Mode::Play);
  ASSERT_TRUE(RunUntil([this] { return LevelReady(); }, 5));
  GameManager& game = Game();
  // Fillers at 0.4, 1.4, 1.8; notes at 1.0 and 2.5; no column for 1.2.
  struct Expected {
    bool single;
    float time;
  };
  const Expected head[] = {{true, 0.4f}, {false, 1.0f}, {true, 1.4f}, {true, 1.8f}, {false, 2.5f}};
  for (int i = 0; i < 5; ++i) {
    hb::GameObject* column = game.listColumns[static_cast<std::size_t>(i)].Get();
    ASSERT_NE(column, nullptr);
    EXPECT_EQ(column->Name(), std::to_string(i));
    EXPECT_EQ(column->GetComponent<ColumnControler>()->single, head[i].single) << i;
    EXPECT_NEAR(column->GetTransform().Position().z, head[i].time * game.distanceCol * game.SpeedGame, 1e-3f) << i;
    EXPECT_EQ(column->GetChild(0)->GetComponent<ColumnEvent>()->index, i + 1);
  }
  const int count = static_cast<int>(game.listColumns.size());
  for (int i = 0; i < count; ++i) EXPECT_EQ(game.listColumns[static_cast<std::size_t>(i)]->ActiveSelf(), i < 10) << i;

  // Each take-off reveals one more column; the one that reveals the finish sends the backdrop away once.
  hb::GameObject* nui = hb::GameObject::Find("Nui");
  ASSERT_NE(nui, nullptr);
  hb::Ref<hb::Animator> backdrop = nui->GetComponent<hb::Animator>();
  int movedAway = 0;
  std::string lastState = backdrop->CurrentStateName();
  hb::Ref<hb::GameObject> finish = game.listColumns.back();
  bool finishRevealedWithBackdrop = false;
  ASSERT_TRUE(RunUntil([&] {
    if (backdrop && backdrop->CurrentStateName() != lastState) {
      lastState = backdrop->CurrentStateName();
      if (lastState == "MoveMoutain") ++movedAway, finishRevealedWithBackdrop = finish->ActiveSelf();
    }
    const int target = game.shoe1Event->indexColumn;
    for (int i = target + 10; i < count; ++i)
      if (game.listColumns[static_cast<std::size_t>(i)] && game.listColumns[static_cast<std::size_t>(i)]->ActiveSelf())
        ADD_FAILURE() << "column " << i << " revealed while the target is " << target - 1;
    return driver->Finished();
  }));
  EXPECT_EQ(movedAway, 1);
  EXPECT_TRUE(finishRevealedWithBackdrop);
  EXPECT_FALSE(backdrop);  // gone after its animation
  EXPECT_EQ(driver->GetResult().outcome, "win");
}

TEST_F(MainGameTest, LandingStreakFollowsWhereTheShoeStandsOnTheColumn) {
  UseChart({1.0f, 2.0f, 3.0f});
  Play(0, Mode::TapOnly);
  ASSERT_TRUE(RunUntil([this] { return LevelReady(); }, 5));
  ASSERT_TRUE(RunUntil([] { return true; }, 1));  // columns start
  GameManager& game = Game();
  hb::GameObject& carrier = *game.Shoe->GetChild(0);
  auto* shoe = game.Shoe->GetChild(0)->GetChild(0)->GetComponent<hb::BoxCollider>();
  ColumnEvent* single = game.listColumns[0]->GetChild(0)->GetComponent<ColumnEvent>();  // filler at 0.4
  ColumnEvent* left = game.listColumns[1]->GetChild(0)->GetComponent<ColumnEvent>();    // note at 1.0
  const float half = left->GetTransform().Position().x;
  struct Case {
    ColumnEvent* part;
    float carrierX;
    bool streak;
  };
  const Case cases[] = {
      {single, -0.2f, true}, {single, -0.21f, false},     {single, 30.0f, true},       {left, half + 1.0f, true},
      {left, half, true},    {left, half - 0.01f, false}, {left, half + 1.01f, false},
  };
  for (const Case& c : cases) {
    carrier.GetTransform().SetPosition({c.carrierX, 0, 0});
    game.CountScore = 5;
    c.part->ShowEffect(*shoe);
    EXPECT_EQ(game.CountScore, c.streak ? 6 : 1) << "carrier at " << c.carrierX;
  }
}

// Everything that keeps a song from being played ends the same way: the loading overlay stays and
// says the song's file is damaged, "Back to menu" is offered, no column is built, the driver
// reports an error (exit status 3), and the log says why. Each case replaces song 0's content or
// music file.
TEST_F(MainGameTest, ASongThatCannotBePlayedStaysOnTheLoadingOverlayAndSaysWhy) {
  using hb::tools::MidiFile;
  using hb::tools::MidiTrack;
  const Song song = hb::scenes::SongCatalogue().listSong[0];
  const fs::path content = assets / (song.name + ".bin");
  const fs::path music = assets / song.clip;
  auto write = [](const fs::path& file, const hb::tools::Bytes& bytes) {
    fs::remove(file);
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  };
  auto pack = [&](const hb::tools::Bytes& plain) {
    write(content, Velvora::Content::CryptoHelper::EnCryptContentFile(plain));
  };
  // Easy notes at ticks 480 and 1080, and a slow tempo (16.8 s a tick at one tick a quarter) for
  // notes far in the future.
  MidiTrack easy(true), advanced(true), tempoZero, slow, end;
  easy.NoteOn(480, 0, 72).NoteOn(120, 0, 72, 0).NoteOn(480, 0, 74).NoteOn(120, 0, 74, 0).End();
  advanced.NoteOn(480, 0, 96).NoteOn(120, 0, 96, 0).End();
  tempoZero.Tempo(0, 0).End();
  slow.Tempo(0, 0xFFFFFF).End();
  end.End();
  auto noteAt = [](std::uint32_t tick) {
    MidiTrack track;
    track.NoteOn(1, 0, 72).NoteOn(1, 0, 72, 0).NoteOn(tick, 0, 73).NoteOn(1, 0, 73, 0).End();
    return track;
  };
  MidiTrack longMusic;
  longMusic.Tempo(0, 0xFFFFFF).End(0x0FFFFFFF);

  struct Case {
    const char* what;
    std::function<void()> damage;
    const char* cause;  // in the log
  };
  const Case cases[] = {
      {"content that is not a song", [&] { write(content, hb::test::BytesOf("not a song")); }, "Error:"},
      {"empty content", [&] { pack({}); }, "Error:MIDI file is empty"},
      {"no time division",
       [&] {
         pack(MidiFile(1, 0, {end, easy}));
       },
       "no time division"},
      {"no note in the Easy chart",
       [&] {
         pack(MidiFile(1, 480, {end, advanced}));
       },
       "the Easy chart has no note"},
      {"a tempo of 0",
       [&] {
         pack(MidiFile(1, 480, {tempoZero, easy}));
       },
       "every note starts within 0.1 s"},
      {"a note a day in",
       [&] {
         pack(MidiFile(1, 1, {slow, noteAt(5150)}));
       },
       "not a time within the 600 s"},
      {"a note past where the layout stalls",
       [&] {
         pack(MidiFile(1, 1, {slow, noteAt(0x0FFFFFF0)}));
       },
       "not a time within the 600 s"},
      {"content that is a FIFO",
       [&] {
         fs::remove(content);
         ::mkfifo(content.c_str(), 0600);
       },
       "not a regular file"},
      {"content that is a link to /dev/zero",
       [&] {
         fs::remove(content);
         fs::create_symlink("/dev/zero", content);
       },
       "not a regular file"},
      {"content past 1 MiB", [&] { write(content, hb::tools::Bytes((1u << 20) + 16, 0)); },
       "larger than 1048576 bytes"},
      {"music claiming 4.5e9 s", [&] { write(music, MidiFile(0, 1, {longMusic})); },
       "longer than the 600 s a clip takes"},
      {"music that is a FIFO",
       [&] {
         fs::remove(music);
         ::mkfifo(music.c_str(), 0600);
       },
       "not a regular file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    c.damage();
    Play(0, Mode::Play);
    ASSERT_TRUE(RunToEnd(5));
    EXPECT_EQ(driver->GetResult().outcome, "error");
    EXPECT_EQ(engine->ExitCode(), 3);
    EXPECT_TRUE(Shown(Game().loadGame));
    EXPECT_TRUE(Shown(Game().loadErrorButton));
    EXPECT_EQ(Game().loadErrorText->Text(), GameManager::kDamagedSongMessage);
    EXPECT_FALSE(Shown(Game().panStart));
    EXPECT_TRUE(Game().listColumns.empty());
    EXPECT_TRUE(log->ContainsPart(c.cause)) << c.cause;
    EXPECT_FALSE(log->ContainsPart("EVENT NAME: song_start"));
    EXPECT_FALSE(log->ContainsPart("EVENT NAME: song_end"));
  }
}

// An error raised while the track is being laid out (memory running out, say) leaves what was
// built under the overlay instead of escaping the set-up.
TEST_F(MainGameTest, AnErrorWhileTheTrackIsLaidOutReachesTheLoadingOverlay) {
  UseChart({1.0f, 1.5f, 4.0f});
  Play(0, Mode::Play);
  ASSERT_TRUE(RunUntil([] { return GameManager::Instance() != nullptr; }, 5));
  ASSERT_TRUE(Game().listColumns.empty()) << "the content came before the test could step in";
  hb::Template& filler = Game().ColPrefab[0];
  filler.build = [build = filler.build, count = 0](hb::GameObject& root) mutable {
    if (++count == 3) throw std::bad_alloc();
    build(root);
  };
  ASSERT_TRUE(RunToEnd(5));
  EXPECT_EQ(driver->GetResult().outcome, "error");
  EXPECT_TRUE(Shown(Game().loadGame));
  EXPECT_TRUE(Shown(Game().loadErrorButton));
  EXPECT_EQ(Game().loadErrorText->Text(), GameManager::kDamagedSongMessage);
  EXPECT_FALSE(Shown(Game().panStart));
  EXPECT_TRUE(log->ContainsPart("Error:std::bad_alloc"));
}

// A note at the last moment a song may have: the track is as long as it can be, a filler every
// 0.4 s, and no longer.
TEST_F(MainGameTest, TheLongestTrackHasAColumnEveryFourTenthsOfASecondAndNoMore) {
  UseChart({1.0f, 599.5f});
  Play(0, Mode::TapOnly);
  ASSERT_TRUE(RunUntil([this] { return LevelReady(); }, 5));
  EXPECT_LE(Game().listColumns.size(), static_cast<std::size_t>(600 / 0.4f) + 2);
  EXPECT_GE(Game().listColumns.size(), static_cast<std::size_t>(598 / 0.4f));
}

TEST_F(MainGameTest, InterstitialOnEveryFifthFinishedGameAndTheCounterKept) {
  UseChart({1.0f, 1.5f, 2.0f});
  const std::string request = "Ads - Trigger interstitial";
  // A fresh install starts counting at ShowCountColumn: the first end panel already asks for one.
  Play(0, Mode::Play);
  ASSERT_TRUE(RunToEnd());
  EXPECT_EQ(driver->GetResult().outcome, "win");
  EXPECT_EQ(Count(*log, request), 1);
  EXPECT_EQ(hb::PlayerPrefs::GetInt("CounterFull", -1), 0);
  engine.reset();
  // From 0, four wins ask for none and the fifth does; the count is stored after each.
  for (int game = 1; game <= 5; ++game) {
    Play(0, Mode::Play);
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(Count(*log, request), game < 5 ? 1 : 2) << "game " << game;
    EXPECT_EQ(hb::PlayerPrefs::GetInt("CounterFull", -1), game % 5) << "game " << game;
    engine.reset();
  }
}

}  // namespace
}  // namespace hb::test
