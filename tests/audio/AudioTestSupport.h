// Shared by the audio tests: clips made on the spot and a tiny MIDI file.
#pragma once

#include <cmath>
#include <memory>
#include <vector>

#include "MidiTrack.h"
#include "TestSoundFont.h"
#include "platform/audio/AudioClip.h"

namespace hb::test {

// `seconds` of a constant level on both channels.
inline std::shared_ptr<hb::AudioClip> ConstantClip(double seconds, float level = 0.5f, int rate = 44100) {
  std::vector<float> samples(static_cast<std::size_t>(seconds * rate) * 2, level);
  return hb::AudioClip::FromPcm("constant", std::move(samples), rate);
}

// Silence for 0.5 s, middle C on a piano from 0.5 s to 1 s, then silence until the end at 2 s
// (120 beats a minute, 480 ticks a beat).
inline hb::tools::Bytes OneNoteMidi() {
  hb::tools::MidiTrack track;
  track.Tempo(0, 500000).Channel(0, 0xC0, {0}).NoteOn(480, 0, 60, 110).NoteOff(480, 0, 60).End(960);
  return hb::tools::MidiFile(0, 480, {track});
}

inline double Rms(const float* interleaved, std::int64_t fromFrame, std::int64_t toFrame) {
  double sum = 0;
  for (std::int64_t i = fromFrame * 2; i < toFrame * 2; ++i) sum += double(interleaved[i]) * interleaved[i];
  return std::sqrt(sum / double((toFrame - fromFrame) * 2));
}

}  // namespace hb::test
