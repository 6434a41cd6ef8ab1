// The audio offset suggested by taps along a metronome: each tap is matched to the nearest beat,
// and the median of (tap - beat) is the offset, in whole milliseconds within -300..300. Times are
// playback seconds of the metronome as the player hears them, so a player who hears the clicks
// later than the device reports taps late, and the offset comes out positive.
//
// The median ignores a stray tap or two; a beat tapped twice counts its first tap only; taps
// further than half a beat outside the tapped beats are ignored. Fewer than kMinTaps matched beats
// give no suggestion: too little to tell a steady lag from chance.
#pragma once

#include <optional>
#include <vector>

class OffsetCalibration {
 public:
  static constexpr int kMinTaps = 5;  // of the eight beats

  // Beat times in increasing order, equally spaced; taps in the order they came.
  static std::optional<int> Suggest(const std::vector<double>& beats, const std::vector<double>& taps);
  // How many beats the taps matched (each at most once).
  static int MatchedBeats(const std::vector<double>& beats, const std::vector<double>& taps);

 private:
  // (tap - beat) in seconds for each matched beat, in beat order.
  static std::vector<double> Differences(const std::vector<double>& beats, const std::vector<double>& taps);
};
