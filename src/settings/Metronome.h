// The calibration metronome: a count-in, then the beats the player taps along to, all in one clip
// of synthesised clicks, so the tempo is exactly as steady as the sound device's own clock.
//
//   Metronome m;                  90 a minute, 4 clicks of count-in (lower), 8 to tap along
//   m.TapBeats()                  playback seconds of the 8 beats, for OffsetCalibration
//   m.MakeClip(sampleRate)        the clip to play through the effects path
#pragma once

#include <memory>
#include <vector>

namespace hb {
class AudioClip;
}

struct Metronome {
  // Half a beat (333 ms) is wider than any offset the game accepts, so a tap cannot be taken for
  // the neighbouring beat.
  double beatSeconds = 2.0 / 3.0;
  int countIn = 4;
  int beats = 8;
  double leadSeconds = 0.5;  // silence before the first click

  double ClickTime(int index) const { return leadSeconds + beatSeconds * index; }  // count-in first
  std::vector<double> TapBeats() const;
  double Length() const { return ClickTime(countIn + beats); }  // one beat after the last click
  std::shared_ptr<hb::AudioClip> MakeClip(int sampleRate) const;
};
