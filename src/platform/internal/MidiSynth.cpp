/*
 * Builds a FluidSynth synthesiser with a player for one MIDI file and hands out its sound on
 * demand. Open makes the settings, the synth and the player in that order, since each is made from
 * the one before. Rendering then drives the player, as its time comes from the samples produced.
 */
#include "platform/internal/MidiSynth.h"

#include <fluidsynth.h>

namespace hb {

std::unique_ptr<MidiSynth> MidiSynth::Open(const std::string& soundFontPath, int sampleRate,
                                           std::span<const std::uint8_t> midi, std::string& error) {
  // Owned from the start, so each early return below destroys whatever has been made so far. Those
  // returns use the comma operator to set the error and yield null.
  std::unique_ptr<MidiSynth> synth(new MidiSynth());
  synth->settings_ = new_fluid_settings();
  if (synth->settings_ == nullptr) return error = "the synthesiser settings could not be made", nullptr;
  fluid_settings_setnum(synth->settings_, "synth.sample-rate", sampleRate);
  // The player's clock is the rendered sample count, not the wall clock: we render ahead.
  fluid_settings_setstr(synth->settings_, "player.timing-source", "sample");
  fluid_settings_setint(synth->settings_, "synth.lock-memory", 0);
  // One thread drives each synthesiser, so its internal locking is not needed.
  fluid_settings_setint(synth->settings_, "synth.threadsafe-api", 0);

  synth->synth_ = new_fluid_synth(synth->settings_);
  if (synth->synth_ == nullptr) return error = "the synthesiser could not be made", nullptr;
  if (fluid_synth_sfload(synth->synth_, soundFontPath.c_str(), 1) == FLUID_FAILED)
    return error = "the SoundFont '" + soundFontPath + "' could not be loaded", nullptr;

  synth->player_ = new_fluid_player(synth->synth_);
  if (synth->player_ == nullptr) return error = "the MIDI player could not be made", nullptr;
  // The player copies the bytes.
  if (fluid_player_add_mem(synth->player_, midi.data(), midi.size()) != FLUID_OK ||
      fluid_player_play(synth->player_) != FLUID_OK)
    return error = "the MIDI player refused the file", nullptr;
  return synth;
}

// Freed in reverse order of making, as the player uses the synth and the synth the settings.
// Members stay null when Open stopped early.
MidiSynth::~MidiSynth() {
  if (player_ != nullptr) {
    fluid_player_stop(player_);
    delete_fluid_player(player_);
  }
  if (synth_ != nullptr) delete_fluid_synth(synth_);
  if (settings_ != nullptr) delete_fluid_settings(settings_);
}

void MidiSynth::Render(float* interleavedStereo, int frames) {
  // Both channels share one buffer: left starts at 0, right at 1, each in steps of two.
  fluid_synth_write_float(synth_, frames, interleavedStereo, 0, 2, interleavedStereo, 1, 2);
}

bool MidiSynth::Finished() const { return fluid_player_get_status(player_) == FLUID_PLAYER_DONE; }

}  // namespace hb
