/*
 * Keeps the latest frames in a ring and replaces each input frame with a blend of two delayed
 * reads from it. phase_ and write_ carry over between calls, so a stream can be processed in
 * blocks of any size.
 */
#include "platform/audio/PitchShifter.h"

#include <algorithm>
#include <cmath>

namespace hb {

// The four spare frames keep the longest delay and its interpolation neighbour clear of the write
// position.
PitchShifter::PitchShifter(int windowFrames)
    : window_(windowFrames), size_(windowFrames + 4), line_(static_cast<std::size_t>(size_) * 2, 0.0f) {}

float PitchShifter::Tap(int channel, double delayFrames) const {
  double read = write_ - 1 - delayFrames;
  while (read < 0) read += size_;
  int i0 = static_cast<int>(read);
  double frac = read - i0;
  int i1 = (i0 + 1) % size_;
  float a = line_[static_cast<std::size_t>(i0) * 2 + channel];
  float b = line_[static_cast<std::size_t>(i1) * 2 + channel];
  return static_cast<float>(a + (b - a) * frac);
}

void PitchShifter::Reset() {
  std::fill(line_.begin(), line_.end(), 0.0f);
  write_ = 0;
  phase_ = 0;
}

void PitchShifter::Process(float* interleavedStereo, int frames, float ratio) {
  bool bypass = std::fabs(ratio - 1.0f) < 1e-4f;
  // A head reading a delay that shrinks by (ratio - 1) frames per frame plays `ratio` times faster.
  double step = (1.0 - ratio) / window_;
  for (int f = 0; f < frames; ++f) {
    float* frame = interleavedStereo + static_cast<std::ptrdiff_t>(f) * 2;
    // Stored even when bypassed, so that the line holds recent sound once the ratio changes.
    line_[static_cast<std::size_t>(write_) * 2] = frame[0];
    line_[static_cast<std::size_t>(write_) * 2 + 1] = frame[1];
    write_ = (write_ + 1) % size_;
    if (bypass) continue;

    phase_ += step;
    phase_ -= std::floor(phase_);
    double second = phase_ + 0.5 - std::floor(phase_ + 0.5);
    // Zero where the first head's delay jumps between its ends, which hides the jump.
    double gainA = 1.0 - std::fabs(2.0 * phase_ - 1.0);
    double gainB = 1.0 - gainA;
    for (int c = 0; c < 2; ++c)
      frame[c] = static_cast<float>(gainA * Tap(c, phase_ * window_) + gainB * Tap(c, second * window_));
  }
}

}  // namespace hb
