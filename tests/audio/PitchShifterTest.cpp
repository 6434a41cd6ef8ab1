// The mixer group's pitch shifter: a tone comes out at its frequency times the ratio, at the same
// length, and a ratio of 1 leaves the stream as it was.
#include <cmath>
#include <numbers>
#include <vector>

#include <gtest/gtest.h>

#include "platform/audio/PitchShifter.h"

namespace {

constexpr int kRate = 44100;

std::vector<float> Tone(double hz, double seconds) {
  std::vector<float> out(static_cast<std::size_t>(seconds * kRate) * 2);
  for (std::size_t f = 0; f < out.size() / 2; ++f)
    out[f * 2] = out[f * 2 + 1] = float(0.5 * std::sin(2 * std::numbers::pi * hz * double(f) / kRate));
  return out;
}

// The tone's frequency from upward zero crossings of the left channel over a span of frames.
double Frequency(const std::vector<float>& s, std::size_t from, std::size_t to) {
  int crossings = 0;
  for (std::size_t f = from + 1; f < to; ++f)
    if (s[(f - 1) * 2] < 0 && s[f * 2] >= 0) ++crossings;
  return crossings * double(kRate) / double(to - from);
}

TEST(PitchShifter, MovesAToneByTheRatio) {
  for (float ratio : {0.8f, 1.25f, 1.5f}) {
    std::vector<float> s = Tone(440, 2);
    hb::PitchShifter shifter;
    for (std::size_t f = 0; f < s.size() / 2; f += 512)  // in device-sized blocks
      shifter.Process(s.data() + f * 2, int(std::min<std::size_t>(512, s.size() / 2 - f)), ratio);
    EXPECT_NEAR(Frequency(s, kRate / 2, 2 * kRate), 440 * ratio, 440 * ratio * 0.03) << "ratio " << ratio;
  }
}

TEST(PitchShifter, RatioOneIsUntouched) {
  std::vector<float> s = Tone(440, 0.5);
  std::vector<float> original = s;
  hb::PitchShifter shifter;
  shifter.Process(s.data(), int(s.size() / 2), 1.0f);
  EXPECT_EQ(s, original);
}

}  // namespace
