// Loudness and peak of stereo float samples, by EBU R128 (Debian's libebur128).
//
//   LoudnessMeter meter(sampleRate);
//   meter.Add(samples, frames);       interleaved stereo; call as often as needed
//   meter.IntegratedLufs()            gated loudness of everything added; -inf for silence
//   meter.MaxMomentaryLufs()          the loudest 400 ms window, looked at every 100 ms
//   meter.TruePeakDbtp()              the highest inter-sample peak of either channel
#pragma once

#include <cstddef>
#include <memory>

namespace hb::tools {

class LoudnessMeter {
 public:
  explicit LoudnessMeter(int sampleRate);
  ~LoudnessMeter();
  LoudnessMeter(const LoudnessMeter&) = delete;
  LoudnessMeter& operator=(const LoudnessMeter&) = delete;

  void Add(const float* interleavedStereo, std::size_t frames);
  double IntegratedLufs() const;
  double MaxMomentaryLufs() const { return maxMomentary_; }
  double TruePeakDbtp() const;

 private:
  struct State;  // libebur128's, which cannot be declared ahead
  std::unique_ptr<State> state_;
  std::size_t step_;           // frames between two looks at the momentary loudness
  std::size_t sinceLook_ = 0;  // frames added since the last look
  double maxMomentary_;
};

}  // namespace hb::tools
