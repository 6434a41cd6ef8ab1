// CPU seconds of synthesis per second of music for a two-minute, four-track song (piano melody,
// bass, string chords, drums): a MIDI AudioClip rendered on its worker thread, against
// FluidSynth's fast file renderer (what `fluidsynth -F` does) rendering the same bytes to
// /dev/null with the same SoundFont and rate. Both figures include loading the SoundFont. Each
// side runs three times, alternating; the best run of each counts.
//
// Prints:
//   synth_cpu_per_music_second: R     (target: at most 0.05)
//   peer_file_renderer_cpu_per_music_second: P
//   ratio_vs_file_renderer: R / P
//   first_block_ready_ms: T           how soon after loading the clip has its first sound
//   load_call_ms: L                   how long the loading call holds up its caller (the frame)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

#include <fluidsynth.h>
#include <sys/resource.h>

#include "MidiTrack.h"
#include "TestSoundFont.h"
#include "platform/audio/AudioClip.h"

namespace {

using hb::test::kSoundFont;
using hb::tools::Bytes;
using hb::tools::MidiTrack;
constexpr int kRate = 44100;

double ProcessCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  auto seconds = [](timeval t) { return double(t.tv_sec) + t.tv_usec * 1e-6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// 240 beats at 120 a minute, 480 ticks a beat.
Bytes TwoMinuteSong() {
  constexpr int beats = 240, q = 480;
  MidiTrack tempo;
  tempo.Tempo(0, 500000).End(static_cast<std::uint32_t>(beats * q));
  MidiTrack melody, bass, chords, drums;
  melody.Channel(0, 0xC0, {0});
  bass.Channel(0, 0xC1, {33});
  chords.Channel(0, 0xC2, {48});
  const std::uint8_t scale[] = {60, 62, 64, 65, 67, 69, 71, 72};
  for (int eighth = 0; eighth < beats * 2; ++eighth) {
    std::uint8_t note = scale[(eighth * 3 + eighth / 8) % 8];
    melody.NoteOn(0, 0, note, 96).NoteOff(q / 2, 0, note);
    // Drums: kick on beats, snare on off-beats of the bar, hi-hat on every eighth.
    drums.NoteOn(0, 9, 42, 70);
    if (eighth % 4 == 0) drums.NoteOn(0, 9, 36, 110);
    if (eighth % 4 == 2) drums.NoteOn(0, 9, 38, 100);
    drums.NoteOff(q / 2, 9, 42);
  }
  const std::uint8_t roots[] = {48, 53, 55, 48};
  for (int beat = 0; beat < beats; ++beat) {
    std::uint8_t root = roots[(beat / 4) % 4];
    bass.NoteOn(0, 1, static_cast<std::uint8_t>(root - 12), 100).NoteOff(q, 1, static_cast<std::uint8_t>(root - 12));
    if (beat % 4 == 0) {
      chords.NoteOn(0, 2, root, 70)
          .NoteOn(0, 2, static_cast<std::uint8_t>(root + 4), 70)
          .NoteOn(0, 2, static_cast<std::uint8_t>(root + 7), 70);
      chords.NoteOff(4 * q, 2, root)
          .NoteOff(0, 2, static_cast<std::uint8_t>(root + 4))
          .NoteOff(0, 2, static_cast<std::uint8_t>(root + 7));
    }
  }
  for (MidiTrack* t : {&melody, &bass, &chords, &drums}) t->End(0);
  return hb::tools::MidiFile(1, q, {tempo, melody, bass, chords, drums});
}

struct Run {
  double cpuPerMusicSecond = 0;
  double firstBlockMs = 0;
  double loadCallMs = 0;
};

Run RenderClip(const Bytes& midi) {
  hb::MidiRenderSettings synth{kSoundFont, kRate};
  double cpu0 = ProcessCpuSeconds();
  auto started = std::chrono::steady_clock::now();
  auto clip = hb::AudioClip::FromMidi("song", midi, &synth);
  double loadMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
  while (clip->ReadyFrames() == 0 && !clip->WaitUntilRendered(0)) std::this_thread::yield();
  double firstMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
  clip->WaitUntilRendered(600);
  double cpu = ProcessCpuSeconds() - cpu0;
  if (!clip->RenderError().empty()) std::fprintf(stderr, "render failed: %s\n", clip->RenderError().c_str());
  return {cpu / clip->Length(), firstMs, loadMs};
}

double RenderWithFileRenderer(const Bytes& midi, double musicSeconds) {
  double cpu0 = ProcessCpuSeconds();
  fluid_settings_t* settings = new_fluid_settings();
  fluid_settings_setnum(settings, "synth.sample-rate", kRate);
  fluid_settings_setstr(settings, "player.timing-source", "sample");
  fluid_settings_setint(settings, "synth.lock-memory", 0);
  fluid_settings_setstr(settings, "audio.file.name", "/dev/null");
  fluid_settings_setstr(settings, "audio.file.type", "raw");
  fluid_synth_t* synth = new_fluid_synth(settings);
  fluid_synth_sfload(synth, kSoundFont, 1);
  fluid_player_t* player = new_fluid_player(synth);
  fluid_player_add_mem(player, midi.data(), midi.size());
  fluid_player_play(player);
  fluid_file_renderer_t* renderer = new_fluid_file_renderer(synth);
  while (fluid_player_get_status(player) == FLUID_PLAYER_PLAYING)
    if (fluid_file_renderer_process_block(renderer) != FLUID_OK) break;
  delete_fluid_file_renderer(renderer);
  delete_fluid_player(player);
  delete_fluid_synth(synth);
  delete_fluid_settings(settings);
  return (ProcessCpuSeconds() - cpu0) / musicSeconds;
}

}  // namespace

int main() {
  if (!hb::test::HaveSoundFont()) {
    std::fprintf(stderr, "bench_synth_cost: no SoundFont at %s\n", kSoundFont);
    return 1;
  }
  Bytes midi = TwoMinuteSong();
  auto probe = hb::AudioClip::FromMidi("song", midi, nullptr);
  double musicSeconds = probe->Length();

  Run best{1e9, 1e9, 1e9};
  double peer = 1e9;
  for (int i = 0; i < 3; ++i) {
    Run run = RenderClip(midi);
    best.cpuPerMusicSecond = std::min(best.cpuPerMusicSecond, run.cpuPerMusicSecond);
    best.firstBlockMs = std::min(best.firstBlockMs, run.firstBlockMs);
    best.loadCallMs = std::min(best.loadCallMs, run.loadCallMs);
    peer = std::min(peer, RenderWithFileRenderer(midi, musicSeconds));
  }
  std::printf("music_seconds: %.1f\n", musicSeconds);
  std::printf("synth_cpu_per_music_second: %.4f\n", best.cpuPerMusicSecond);
  std::printf("peer_file_renderer_cpu_per_music_second: %.4f\n", peer);
  std::printf("ratio_vs_file_renderer: %.3f\n", best.cpuPerMusicSecond / peer);
  std::printf("first_block_ready_ms: %.1f\n", best.firstBlockMs);
  std::printf("load_call_ms: %.2f\n", best.loadCallMs);
  std::printf("target_synth_cpu_per_music_second_at_most_0.05: %s\n",
              best.cpuPerMusicSecond <= 0.05 ? "met" : "missed");
  return 0;
}
