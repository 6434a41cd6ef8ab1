// A named piece of sound that sources play: stereo float samples at a fixed rate, either given
// whole (PCM) or synthesised from a MIDI file on a worker thread.
//
//   AudioClip::FromPcm(name, samples, rate)              interleaved stereo floats
//   AudioClip::FromMidi(name, bytes, synth, error)       length from the file's tempo map, at once;
//                                                        samples rendered ahead on a worker thread
//   Length() / Frames() / SampleRate()                   known as soon as the clip exists
//   ReadyFrames() / Samples()                            frames below ReadyFrames() may be read,
//                                                        from any thread; the rest reads as silence
//
// A MIDI clip is usable at once: a source may play it while it is still being rendered, and plays
// silence where the samples are not there yet, with its clock running on regardless. Rendering
// runs ahead of real time by a wide margin (see bench/synth_cost), so in practice it is only the
// first few tens of milliseconds after loading (the SoundFont being read) that can be missing.
// A rendered clip holds all its samples: about 21 MB a minute at 44.1 kHz, so load songs when
// they are needed rather than a whole catalogue at once. A MIDI file's length is what its events
// claim (a few bytes can claim years), so a clip takes at most kMaxMidiSeconds of music and
// refuses longer files: the samples of the longest clip stay near 212 MB at 44.1 kHz.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <vector>

namespace hb {

// How MIDI clips are turned into sound. A clip made without one has its length but no samples
// (the null device needs no sound; a missing SoundFont leaves the game silent).
struct MidiRenderSettings {
  std::string soundFontPath;
  int sampleRate = 44100;
  float gain = 1;  // linear factor on the synthesiser's output (a song's loudness correction)
};

class AudioClip {
 public:
  static constexpr int kChannels = 2;
  // The longest music a MIDI clip takes: ten minutes, several times any song of the game.
  static constexpr double kMaxMidiSeconds = 600;
  // The largest MIDI file a clip is loaded from (LoadMidiClipFile): 1 MiB, about seventy times
  // the largest song of the game.
  static constexpr std::uint64_t kMaxMidiFileBytes = 1u << 20;

  static std::shared_ptr<AudioClip> FromPcm(std::string name, std::vector<float> interleavedStereo, int sampleRate);
  // Null, with `error` set, when the bytes are not a Standard MIDI File or last longer than
  // kMaxMidiSeconds.
  static std::shared_ptr<AudioClip> FromMidi(std::string name, std::span<const std::uint8_t> midi,
                                             const MidiRenderSettings* synth, std::string* error = nullptr);
  ~AudioClip();
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  const std::string& Name() const { return name_; }
  double Length() const { return length_; }        // seconds
  std::int64_t Frames() const { return frames_; }  // 0 for a clip without samples
  int SampleRate() const { return sampleRate_; }
  bool IsMidi() const { return isMidi_; }
  bool HasSamples() const { return frames_ > 0; }

  std::int64_t ReadyFrames() const { return ready_.load(std::memory_order_acquire); }
  const float* Samples() const { return samples_; }  // 2 × Frames() floats
  // Blocks until a MIDI clip's rendering has ended (finished, failed or cancelled) or the time is
  // up; true when it ended. For tools and tests: the game never waits.
  bool WaitUntilRendered(double timeoutSeconds) const;
  // CPU seconds the rendering worker used, once it has ended.
  double RenderCpuSeconds() const { return renderCpuSeconds_.load(); }
  // Why rendering failed; empty while it runs or when it succeeded. Read after WaitUntilRendered.
  std::string RenderError() const;

 private:
  AudioClip() = default;
  void RenderMidi(const std::stop_token& stop, const MidiRenderSettings& synth, std::vector<std::uint8_t> midi);
  void EndRendering(std::string error);

  std::string name_;
  double length_ = 0;
  std::int64_t frames_ = 0;
  int sampleRate_ = 0;
  bool isMidi_ = false;
  // Sized once, before any reader or the worker sees the clip. Rendered samples are not zeroed
  // first: nothing reads a frame before the worker has written it, and leaving the pages untouched
  // keeps loading a song off the frame's budget.
  std::vector<float> pcm_;
  std::unique_ptr<float[]> rendered_;
  const float* samples_ = nullptr;
  std::atomic<std::int64_t> ready_{0};
  std::atomic<double> renderCpuSeconds_{0};

  mutable std::mutex doneMutex_;
  mutable std::condition_variable doneChanged_;
  bool renderEnded_ = true;
  std::string renderError_;

  std::jthread worker_;  // last: stopped and joined before the samples go away
};

}  // namespace hb
