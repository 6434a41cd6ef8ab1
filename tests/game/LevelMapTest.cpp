#include <gtest/gtest.h>

#include "game/LevelMap.h"

namespace {

using Kind = LevelMap::Kind;

TEST(LevelMapTest, KeepsTimesAtLeastATenthApartInTheirOrder) {
  struct Case {
    const char* dataNode;
    std::vector<float> kept;
    float minTime;
  };
  const Case cases[] = {
      {"0.05#0.3#0.35#0.45#", {0.3f, 0.45f}, 0.15f},   // first before 0.1 dropped; 0.05 after a kept one dropped
      {"1#0.5#1.1#1.25#", {1.0f, 1.1f, 1.25f}, 0.1f},  // an earlier time is dropped; exactly 0.1 kept
      {"x#2#", {2.0f}, 2.0f},                          // pieces that are no number are skipped
      {"", {}, 9999.0f},
  };
  for (const Case& c : cases) {
    LevelMap::Times times = LevelMap::KeepTimes(c.dataNode);
    ASSERT_EQ(times.listTime.size(), c.kept.size()) << c.dataNode;
    for (std::size_t i = 0; i < c.kept.size(); ++i) EXPECT_FLOAT_EQ(times.listTime[i], c.kept[i]) << c.dataNode;
    EXPECT_NEAR(times.minTime, c.minTime, 1e-5f) << c.dataNode;
  }
}

TEST(LevelMapTest, NormalLayoutPlacesFillersInLongGapsAndSkipsCrowdedNotes) {
  // distanceCol 1 and speed 1 make z equal to the song time.
  auto map = LevelMap::Normal({1.0f, 1.2f, 2.5f}, 0.4f, 1.0f, 1.0f, 10);
  struct Expected {
    Kind kind;
    float time;
  };
  const Expected expected[] = {{Kind::Filler, 0.4f}, {Kind::Note, 1.0f}, {Kind::Filler, 1.4f},
                               {Kind::Filler, 1.8f}, {Kind::Note, 2.5f}, {Kind::Finish, 3.0f}};
  ASSERT_EQ(map.size(), std::size(expected));
  for (std::size_t i = 0; i < map.size(); ++i) {
    EXPECT_EQ(map[i].kind, expected[i].kind) << i;
    EXPECT_NEAR(map[i].z, expected[i].time, 1e-5f) << i;
  }
  EXPECT_EQ(map[4].number, 5);
  EXPECT_TRUE(map[5].active);  // a track shorter than the window: nothing would reveal the finish
  EXPECT_FALSE(LevelMap::Normal({1.0f, 1.2f, 2.5f}, 0.4f, 1.0f, 1.0f, 5).back().active);

  auto scaled = LevelMap::Normal({1.0f}, 0.4f, 4.0f, 2.5f, 10);
  EXPECT_NEAR(scaled[1].z, 10.0f, 1e-5f);  // t x distanceCol x SpeedGame
}

TEST(LevelMapTest, NormalLayoutFillerSpacingAndVisibleWindow) {
  std::vector<float> halfSeconds, spread;
  for (int i = 1; i <= 20; ++i) halfSeconds.push_back(0.5f * i), spread.push_back(0.9f * i);
  auto dense = LevelMap::Normal(halfSeconds, 0.4f, 1, 1, 10);
  for (const auto& e : dense) EXPECT_NE(e.kind, Kind::Filler);

  auto sparse = LevelMap::Normal(spread, 0.4f, 1, 1, 10);
  float lastNote = 0;
  for (std::size_t i = 0; i < sparse.size(); ++i) {
    if (sparse[i].kind == Kind::Note) lastNote = sparse[i].timePos;
    if (sparse[i].kind == Kind::Filler) {
      EXPECT_NEAR(sparse[i].timePos - (i ? sparse[i - 1].timePos : 0), 0.4f, 1e-4f);
      auto next = std::find_if(sparse.begin() + i, sparse.end(), [](auto& e) { return e.kind == Kind::Note; });
      EXPECT_GE(next->timePos - sparse[i].timePos, 0.4f - 1e-4f);
    }
    EXPECT_EQ(sparse[i].active, i < 10) << i;
  }
  EXPECT_GT(lastNote, 0);
}

TEST(LevelMapTest, SpeedLayoutSpacesColumnsByIndex) {
  auto map = LevelMap::Speed({1.0f, 1.5f}, 0.5f, 0.4f, 3.0f, 2);  // window of 2
  // c=0: 0.5 <= 0.6 gives one filler (c=0.4; 0.9 > 0.6 ends); then the note; 1.5: 1.5 <= 1.1 no.
  const Kind kinds[] = {Kind::Filler, Kind::Note, Kind::Note, Kind::Finish};
  ASSERT_EQ(map.size(), std::size(kinds));
  for (std::size_t i = 0; i < map.size(); ++i) {
    EXPECT_EQ(map[i].kind, kinds[i]);
    EXPECT_FLOAT_EQ(map[i].z, 3.0f * static_cast<float>(i + 1));
    EXPECT_EQ(map[i].active, i < 2);
  }
}

}  // namespace
