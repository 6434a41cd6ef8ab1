/*
 * Turns raw tap times into one signed correction: Differences pairs taps with beats, and Suggest
 * reduces the pairs to their median. MatchedBeats uses the same pairing, so its count is the one
 * Suggest tests against kMinTaps. Nothing is kept between calls.
 */
#include "settings/OffsetCalibration.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "settings/PlayerSettings.h"

std::vector<double> OffsetCalibration::Differences(const std::vector<double>& beats, const std::vector<double>& taps) {
  std::vector<std::optional<double>> firstTap(beats.size());
  if (beats.empty()) return {};
  // Half the average spacing: eight beats 2/3 s apart span 4.667 s, and 4.667 / 7 / 2 gives 0.333
  // s. A single beat has no spacing, so half a second is used.
  const double halfBeat =
      beats.size() > 1 ? (beats.back() - beats.front()) / static_cast<double>(beats.size() - 1) / 2 : 0.5;
  for (double tap : taps) {
    if (tap < beats.front() - halfBeat || tap > beats.back() + halfBeat) continue;
    std::size_t nearest = 0;
    // The strict comparison leaves a tap exactly between two beats with the earlier one.
    for (std::size_t i = 1; i < beats.size(); ++i)
      if (std::abs(tap - beats[i]) < std::abs(tap - beats[nearest])) nearest = i;
    if (!firstTap[nearest]) firstTap[nearest] = tap - beats[nearest];
  }
  std::vector<double> differences;
  for (const auto& difference : firstTap)
    if (difference) differences.push_back(*difference);
  return differences;
}

int OffsetCalibration::MatchedBeats(const std::vector<double>& beats, const std::vector<double>& taps) {
  return static_cast<int>(Differences(beats, taps).size());
}

std::optional<int> OffsetCalibration::Suggest(const std::vector<double>& beats, const std::vector<double>& taps) {
  std::vector<double> d = Differences(beats, taps);
  if (static_cast<int>(d.size()) < kMinTaps) return std::nullopt;
  std::sort(d.begin(), d.end());
  const std::size_t mid = d.size() / 2;
  // Sorted differences of 0.03, 0.04, 0.05, 0.06, 0.07 and 0.09 s average the middle two to 0.055
  // s, which is 55 ms.
  const double median = d.size() % 2 == 1 ? d[mid] : (d[mid - 1] + d[mid]) / 2;
  return PlayerSettings::ClampOffsetMs(static_cast<int>(std::lround(median * 1000)));
}
