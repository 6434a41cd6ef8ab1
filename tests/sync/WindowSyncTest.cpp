// The notes stay in time with what the player hears in the window build: every column reaches
// the shoes within 5 ms of the moment its note is heard, over a whole song, after the frame loop
// has stalled for half a second (longer than the frame cap, which a map moved by summed frame
// deltas would never catch up on), across a pause on focus loss and its resume, and across a miss
// and its continue.
#include <SDL.h>

#include "platform/ui/Button.h"
#include "sync/WindowSyncFixture.h"

namespace hb::test {
namespace {

void ExpectEveryArrivalInTime(const std::vector<Arrival>& arrivals, std::size_t columns, std::size_t from = 0) {
  EXPECT_EQ(arrivals.size(), columns) << "a column never reached the shoes";
  double worst = 0;
  for (const Arrival& a : arrivals) {
    if (a.column < from) continue;
    ASSERT_FALSE(std::isnan(a.heard)) << "column " << a.column << " arrived while no music was heard";
    worst = std::max(worst, std::abs(a.Error()));
    EXPECT_LT(std::abs(a.Error()), kTolerance)
        << "column " << a.column << " at " << a.noteTime << ": heard " << a.heard;
  }
  ::testing::Test::RecordProperty("worst_ms", std::to_string(worst * 1000));
}

SDL_Event WindowEvent(Uint8 which) {
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.event = which;
  return event;
}

TEST_F(WindowSyncTest, OverAWholeSongEveryColumnArrivesWhenItsNoteIsHeard) {
  ASSERT_TRUE(RunToEnd());
  EXPECT_EQ(driver->GetResult().outcome, "win");
  ASSERT_FALSE(noteTimes.empty());
  ExpectEveryArrivalInTime(Arrivals(), noteTimes.size());
}

TEST_F(WindowSyncTest, AfterAHalfSecondStallOfTheFrameLoopTheColumnsAreBackInTime) {
  // Right after the fifth landing the frame loop stops for 0.5 s while the sound plays on.
  ASSERT_TRUE(RunUntil([this] { return Landings() >= 5; }));
  const std::size_t stalledAt = samples.size();
  Stall(0.5);
  ASSERT_TRUE(RunToEnd());
  EXPECT_EQ(driver->GetResult().outcome, "win");
  ASSERT_GT(samples.size(), stalledAt);
  // The stall was real: one frame spans it.
  EXPECT_GT(samples[stalledAt].at - samples[stalledAt - 1].at, 0.45);
  ExpectEveryArrivalInTime(Arrivals(), noteTimes.size());
}

TEST_F(WindowSyncTest, AFocusLossPausesTheRunAndTheResumeButtonGoesOnInTime) {
  ASSERT_TRUE(RunUntil([this] { return Landings() >= 5; }));
  window->HandleEvent(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST), *engine);
  ASSERT_TRUE(Game()->IsRunPaused());
  const int landings = Landings();
  const double songAt = Game()->musicSource->Time();
  // A second in the background, then the focus is back: still paused until the button.
  const auto paused = std::chrono::steady_clock::now();
  ASSERT_FALSE(RunUntil([] { return false; }, 1.0));
  window->HandleEvent(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), *engine);
  Frame();
  EXPECT_TRUE(Game()->IsRunPaused());
  EXPECT_EQ(Landings(), landings);
  EXPECT_DOUBLE_EQ(Game()->musicSource->Time(), songAt);
  ASSERT_TRUE(Game()->ResumeButton->GetComponent<hb::Button>()->Press());
  ASSERT_TRUE(RunUntil([this] { return !Game()->IsRunPaused(); }, 5));
  const double pausedFor = std::chrono::duration<double>(std::chrono::steady_clock::now() - paused).count();
  // The second away and the full countdown; a loaded machine may only add to it.
  EXPECT_GT(pausedFor, 1 + 3 - 0.05);
  EXPECT_LT(pausedFor, 1 + 3 + 1.0);
  ASSERT_TRUE(RunToEnd());
  EXPECT_EQ(driver->GetResult().outcome, "win");
  EXPECT_EQ(driver->GetResult().landings, driver->GetResult().columns);
  ExpectEveryArrivalInTime(Arrivals(), noteTimes.size());
}

// A miss, the continue offer, a short video, the start tap again: the song goes on from where the
// run stopped and the columns after it still arrive with their notes.
class WindowSyncContinueTest : public WindowSyncTest {
 protected:
  WindowSyncContinueTest() {
    mode = hb::app::AutoplayDriver::Mode::MissOnce;
    adScript = R"({"interstitialLoadSeconds": 0.2, "rewardedLoadSeconds": 0.2,
                   "interstitialCountdownSeconds": 1, "rewardedCountdownSeconds": 1})";
  }
};

TEST_F(WindowSyncContinueTest, AfterAMissAndAContinueTheColumnsArriveWhenTheirNotesAreHeard) {
  ASSERT_TRUE(RunToEnd(45));
  EXPECT_EQ(driver->GetResult().outcome, "win");
  EXPECT_EQ(driver->GetResult().continues, 1);
  ExpectEveryArrivalInTime(Arrivals(), noteTimes.size());
}

}  // namespace
}  // namespace hb::test
