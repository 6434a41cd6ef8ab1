// The chart difficulties of a song-content file. Each one is a range of note numbers, so one file
// carries all five charts; NUM_TYPE is the count, not a difficulty.
#pragma once

namespace Velvora::Data {

enum class Difficulty { SuperEasy = 0, Easy = 1, Normal = 2, Advanced = 3, SuperHard = 4, NUM_TYPE = 5 };

}  // namespace Velvora::Data
