/*
 * Feeds interleaved stereo floats to libebur128 and reads back integrated loudness and true peak.
 * The library's state accumulates across Add calls, so both figures cover everything added so far.
 * Add also splits its input into steps of about 100 ms to track the loudest momentary value.
 */
#include "LoudnessMeter.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include <ebur128.h>

namespace hb::tools {

struct LoudnessMeter::State {
  explicit State(ebur128_state* m) : meter(m) {}
  State(const State&) = delete;
  State& operator=(const State&) = delete;
  ~State() { ebur128_destroy(&meter); }
  ebur128_state* meter;
};

// The step is at least one frame, since a step of 0 would keep Add looping without progress; 44100
// Hz gives 4410.
LoudnessMeter::LoudnessMeter(int sampleRate)
    : step_(static_cast<std::size_t>(std::max(1, sampleRate / 10))),
      maxMomentary_(-std::numeric_limits<double>::infinity()) {
  ebur128_state* meter = sampleRate > 0 ? ebur128_init(2, static_cast<unsigned long>(sampleRate),
                                                       EBUR128_MODE_I | EBUR128_MODE_M | EBUR128_MODE_TRUE_PEAK)
                                        : nullptr;
  if (meter) state_ = std::make_unique<State>(meter);
  if (!state_) throw std::runtime_error("the loudness meter cannot measure at " + std::to_string(sampleRate) + " Hz");
}

LoudnessMeter::~LoudnessMeter() = default;

void LoudnessMeter::Add(const float* samples, std::size_t frames) {
  while (frames > 0) {
    // sinceLook_ carries over between calls, so block sizes don't shift the looks: after 4096 of
    // 4410 frames, the next call takes 314 first.
    const std::size_t count = std::min(frames, step_ - sinceLook_);
    ebur128_add_frames_float(state_->meter, samples, count);
    samples += count * 2;
    frames -= count;
    sinceLook_ += count;
    if (sinceLook_ == step_) {
      sinceLook_ = 0;
      double momentary = 0;
      if (ebur128_loudness_momentary(state_->meter, &momentary) == EBUR128_SUCCESS)
        maxMomentary_ = std::max(maxMomentary_, momentary);
    }
  }
}

double LoudnessMeter::IntegratedLufs() const {
  double loudness = 0;
  if (ebur128_loudness_global(state_->meter, &loudness) != EBUR128_SUCCESS)
    return -std::numeric_limits<double>::infinity();
  return loudness;
}

double LoudnessMeter::TruePeakDbtp() const {
  double peak = 0;
  // The louder channel's linear peak counts, so 0.5 gives about -6 dBTP.
  for (unsigned channel = 0; channel < 2; ++channel) {
    double channelPeak = 0;
    if (ebur128_true_peak(state_->meter, channel, &channelPeak) == EBUR128_SUCCESS) peak = std::max(peak, channelPeak);
  }
  return 20 * std::log10(peak);  // -inf for silence
}

}  // namespace hb::tools
