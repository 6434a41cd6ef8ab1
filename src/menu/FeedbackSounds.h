// The game's short sounds, synthesised here (nothing is recorded or downloaded): a landing's hit,
// the light tick of a streak step, the miss, a button's click. Each is a PCM clip for the effects
// sources, whose volume the player's "hopbeat.effects_volume" sets.
//
//   FeedbackSounds::Hit(rate)     a short marimba-like knock with a bright attack (0.18 s)
//   FeedbackSounds::Tick(rate)    a faint high tick (0.05 s); played a little higher each step
//   FeedbackSounds::Miss(rate)    a low tone that falls away (0.45 s)
//   FeedbackSounds::Click(rate)   a soft wooden tock (0.04 s)
//   FeedbackSounds::SampleRate(engine)   the device's rate, or 44100 where it takes no samples
//
// Level: the music plays at -16 LUFS (MusicLoudness.h); the effects have a level of their own
// at least 6 LU below it (their loudest 400 ms), with peaks at most kPeak, so a hit stands out by
// its attack rather than by being loud. The miss, long and low, is made quieter still. The songs
// peak around -5 dBTP, so music and an effect together stay clear of clipping.
#pragma once

#include <memory>

namespace hb {
class AudioClip;
class Engine;
}  // namespace hb

struct FeedbackSounds {
  static constexpr float kPeak = 0.32f;  // -10 dBFS

  static std::shared_ptr<hb::AudioClip> Hit(int sampleRate);
  static std::shared_ptr<hb::AudioClip> Tick(int sampleRate);
  static std::shared_ptr<hb::AudioClip> Miss(int sampleRate);
  static std::shared_ptr<hb::AudioClip> Click(int sampleRate);
  static int SampleRate(hb::Engine& engine);
};
