// The one decision of whether a chart can be played, which the level set-up and the packer share.
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/PlayableChart.h"

namespace {

using Velvora::Data::Difficulty;
using Velvora::Data::NoteData;
using Velvora::Data::PlayableChart;

// The order is taken from the size before the note is added, so the notes are numbered 0, 1, 2 and
// so on. The tests keep the times in the order given, even when that order makes no musical sense.
std::vector<NoteData> Notes(const std::vector<float>& times) {
  std::vector<NoteData> notes;
  notes.reserve(times.size());
  for (float t : times) notes.push_back({.timeAppear = t, .noteOrder = static_cast<int>(notes.size())});
  return notes;
}

TEST(PlayableChart, AChartIsPlayableOnlyWithAKeptNoteAtATimeWithinTheLongestSong) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* what;
    std::vector<float> times;
    const char* problem;  // nullptr: playable
  };
  // Both limits show here. 600 s itself is allowed and 600.5 s is not, while a chart needs at
  // least one note beyond the first tenth of a second. A NaN compares false with every number, so
  // a check that only asked whether a time is greater than 600 would let it through. The number in
  // a message is the position of the offending note, counted from 0.
  const Case cases[] = {
      {"an ordinary chart", {1.0f, 1.5f, 2.0f}, nullptr},
      {"one note at the last moment a song may have", {0.5f, 600.0f}, nullptr},
      {"no note at all", {}, "the Easy chart has no note"},
      {"every note at 0 (a tempo of 0)", {0, 0, 0}, "every note starts within 0.1 s of the start"},
      {"notes only before a tenth of a second", {0.05f, 0.09f}, "every note starts within 0.1 s"},
      {"a note after the longest song", {1.0f, 600.5f}, "note 1 starts at 600.5 s, not a time within the 600 s"},
      {"a note a day in", {1.0f, 1e5f}, "note 1 starts at 1e+05 s"},
      {"a note where the layout's float arithmetic stalls", {1.0f, 9e6f}, "note 1 starts at 9e+06 s"},
      {"an infinite time (no time division)", {inf}, "note 0 starts at inf s"},
      {"a time that is no number", {1.0f, nan}, "note 1 starts at nan s"},
      {"a negative time", {-1.0f, 1.0f}, "note 0 starts at -1 s"},
  };
  for (const Case& c : cases) {
    const std::string problem = PlayableChart::Problem(Notes(c.times), Difficulty::Easy);
    if (c.problem == nullptr)
      EXPECT_EQ(problem, "") << c.what;
    else
      EXPECT_NE(problem.find(c.problem), std::string::npos) << c.what << ": " << problem;
  }
  EXPECT_NE(PlayableChart::Problem({}, Difficulty::Advanced).find("the Advanced chart"), std::string::npos);
}

// Times no track can be built to are never kept, whatever the caller checked before.
TEST(PlayableChart, KeptTimesAreAtLeastATenthApartAndWithinTheLongestSong) {
  const float inf = std::numeric_limits<float>::infinity();
  // Traced in order: 0.05 is too close to the start, 0.5 is kept, 0.55 is only 0.05 after it, 0.7
  // is kept, 650 is past the end and 599 is kept. Infinity, NaN and -3 are dropped and must not
  // become the time that the next one is measured against. The smallest gap left is 0.7 - 0.5 =
  // 0.2.
  const PlayableChart::Kept kept =
      PlayableChart::KeepTimes({0.05f, 0.5f, inf, 0.55f, std::nanf(""), 0.7f, 650.0f, -3.0f, 599.0f});
  EXPECT_EQ(kept.listTime, (std::vector<float>{0.5f, 0.7f, 599.0f}));
  EXPECT_NEAR(kept.minTime, 0.2f, 1e-6f);
}

}  // namespace
