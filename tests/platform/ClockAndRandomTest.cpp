// The frame clock's cap and scale, and the random numbers' range rule and seeding.
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "platform/scene/Engine.h"
#include "platform/scene/FrameClock.h"
#include "platform/scene/HeadlessBackend.h"
#include "platform/scene/RandomStream.h"

namespace {

// The cap comes before the scale: 2 s are cut to 1/3 s, then halved to 1/6 s, and Time advances by
// the scaled value.
TEST(FrameClock, CapsAStalledFrameAndScalesOnlyScaledTime) {
  hb::FrameClock clock;
  clock.SetTimeScale(0.5f);
  clock.BeginFrame(2.0);  // a two-second stall
  EXPECT_FLOAT_EQ(clock.UnscaledDeltaTime(), 1.0f / 3.0f);
  EXPECT_FLOAT_EQ(clock.DeltaTime(), 1.0f / 6.0f);
  EXPECT_DOUBLE_EQ(clock.Time(), clock.DeltaTime());
  EXPECT_EQ(clock.FrameCount(), 1);
}

TEST(FrameClock, HeadlessRealTimeMovesWithFramesAndStalls) {
  auto backend = std::make_unique<hb::HeadlessBackend>(0.01);
  // Taken before the move: the engine takes over the pointer, the object stays where it is, and
  // the reference holds as long as the engine lives.
  hb::HeadlessBackend& headless = *backend;
  hb::Engine engine({.backend = std::move(backend)});
  engine.Run(10);
  EXPECT_NEAR(engine.Clock().RealtimeSinceStartup(), 0.1, 1e-9);
  // The next frame sees this half second on top of its own 0.01 s, more than the cap of 1/3 s.
  headless.AdvanceRealTime(0.5);
  EXPECT_NEAR(engine.Clock().RealtimeSinceStartup(), 0.6, 1e-9);  // within the frame
  engine.Frame();
  EXPECT_FLOAT_EQ(engine.Clock().UnscaledDeltaTime(), 1.0f / 3.0f);  // the stall, capped
}

TEST(RandomStream, IntegerRangeExcludesItsUpperBound) {
  hb::RandomStream random(1);
  std::set<int> seen;
  // With 2000 draws over five values a missing value would mean a broken range, not bad luck; the
  // fixed seed makes the outcome repeatable.
  for (int i = 0; i < 2000; ++i) seen.insert(random.Range(0, 5));
  EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3, 4}));
  // An empty or reversed range returns its first argument instead of failing.
  EXPECT_EQ(random.Range(7, 7), 7);
  EXPECT_EQ(random.Range(9, 3), 9);
  for (int i = 0; i < 1000; ++i) {
    float f = random.Range(-1.0f, 1.0f);
    ASSERT_GE(f, -1.0f);
    ASSERT_LE(f, 1.0f);
  }
}

TEST(RandomStream, TheSameSeedGivesTheSameGame) {
  hb::RandomStream a(42), b(42), c(43);
  std::vector<int> first, second, other;
  for (int i = 0; i < 20; ++i) {
    first.push_back(a.Range(0, 1000));
    second.push_back(b.Range(0, 1000));
    other.push_back(c.Range(0, 1000));
  }
  EXPECT_EQ(first, second);
  EXPECT_NE(first, other);
}

}  // namespace
