// What a chart's notes mean, for the game's note generation and for the tools that write charts:
// the inclusive note-number range of each difficulty, the longest tap and the difficulties' names.
//
//   kLowestNotes[d] .. kHighestNotes[d]   the notes of difficulty d's chart (indexed by its value)
//   kLongestTapTicks                      a note this many ticks long or shorter is a tap; longer is held
//   kDifficultyNames[d]                   "SuperEasy", "Easy", "Normal", "Advanced", "SuperHard"
#pragma once

#include <array>
#include <cstdint>

namespace Velvora::Data {

inline constexpr std::array<std::uint8_t, 5> kLowestNotes = {60, 72, 84, 96, 120};
inline constexpr std::array<std::uint8_t, 5> kHighestNotes = {64, 76, 88, 102, 124};
inline constexpr std::uint32_t kLongestTapTicks = 86;
inline constexpr std::array<const char*, 5> kDifficultyNames = {"SuperEasy", "Easy", "Normal", "Advanced", "SuperHard"};

}  // namespace Velvora::Data
