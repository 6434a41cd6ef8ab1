// Changes the pitch of a stereo stream without changing its speed: the classic delay-line
// shifter. Two read heads sweep a short delay line at a rate set by the pitch ratio, each faded
// in and out with a triangle window half a sweep apart, so their gains always sum to one.
// Used by mixer groups for their "pitch" effect; a ratio of 1 passes the sound through untouched.
#pragma once

#include <vector>

namespace hb {

class PitchShifter {
 public:
  explicit PitchShifter(int windowFrames = 2048);
  // Shifts `frames` interleaved stereo frames in place by `ratio` (2 = an octave up).
  void Process(float* interleavedStereo, int frames, float ratio);
  void Reset();  // forgets what it heard, so a stream that starts again does not echo the old one

 private:
  float Tap(int channel, double delayFrames) const;

  int window_;
  int size_;                 // delay-line length in frames
  std::vector<float> line_;  // interleaved stereo ring
  int write_ = 0;
  double phase_ = 0;  // position of the first head in its sweep, 0..1
};

}  // namespace hb
