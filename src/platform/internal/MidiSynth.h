// FluidSynth set up to be pulled from: it has no audio driver of its own, runs at the rate it is
// asked for, and its MIDI player is timed by the samples it renders, so rendering as fast as the
// CPU allows plays the file exactly in time.
//
//   MidiSynth::Open(soundFont, sampleRate, midiBytes, error) -> synth, or null with `error` set
//   Render(out, frames)     the next `frames` stereo frames, interleaved
//   Finished()              the player has sent every event of the file
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

// FluidSynth's own type names, declared here so that its header stays out of this one.
struct _fluid_hashtable_t;  // NOLINT(bugprone-reserved-identifier)
struct _fluid_synth_t;      // NOLINT(bugprone-reserved-identifier)
struct _fluid_player_t;     // NOLINT(bugprone-reserved-identifier)

namespace hb {

class MidiSynth {
 public:
  static std::unique_ptr<MidiSynth> Open(const std::string& soundFontPath, int sampleRate,
                                         std::span<const std::uint8_t> midi, std::string& error);
  ~MidiSynth();
  MidiSynth(const MidiSynth&) = delete;
  MidiSynth& operator=(const MidiSynth&) = delete;

  void Render(float* interleavedStereo, int frames);
  bool Finished() const;

 private:
  MidiSynth() = default;
  _fluid_hashtable_t* settings_ = nullptr;
  _fluid_synth_t* synth_ = nullptr;
  _fluid_player_t* player_ = nullptr;
};

}  // namespace hb
