// The engine's audio: picks the device, loads clips for it, and brings every source's song
// position up to date once per frame, before anything else in the frame reads it.
//
//   AudioSettings                     how to open the device, the SoundFont, the wanted rate and buffer
//   Step(delta)                       first step of Engine::Frame
//   LoadMidiClip(name, bytes[, gain]) a MIDI clip fit for this device: synthesised when the device
//                                     makes sound and the SoundFont is there, silent otherwise;
//                                     `gain` scales the synthesiser's output
//   LoadMidiClipFile(path)            the same from a file, at the gain of the loudness figures
//                                     beside it (MusicLoudness.h), if there are any
//   MusicAvailable()                  MIDI clips will be heard
//   DeviceLatencySeconds / DeviceNow  with AudioSource::Position(), where the song is between
//                                     two audio callbacks: seconds + (DeviceNow() - sampledAt) × rate
//
// A missing SoundFont is reported once, when the system starts; music clips then keep their
// length and their clock but are silent. A sound device that cannot be opened is reported once
// and the null device takes its place, so time still comes from one place.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"

namespace hb {

class AudioSource;

// Opens a sound device at about `sampleRate` with `bufferFrames` per callback, or returns null with
// `error` set. The backends hand theirs in (SdlAudioDevice::Open); the engine core opens none itself.
using AudioDeviceFactory =
    std::function<std::unique_ptr<AudioDevice>(int sampleRate, int bufferFrames, std::string& error)>;

struct AudioSettings {
  AudioDeviceFactory openDevice;  // empty: the null device (headless: time from frame time × pitch)
  std::string soundFontPath = "/usr/share/sounds/sf2/TimGM6mb.sf2";
  int sampleRate = 44100;  // asked for; the device may choose another
  int bufferFrames = 512;  // per callback; also the device's latency
};

class AudioSystem {
 public:
  explicit AudioSystem(const AudioSettings& settings = {});
  ~AudioSystem();
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  AudioDevice& Device() { return *device_; }
  double DeviceLatencySeconds() const { return device_->DeviceLatencySeconds(); }
  double DeviceNow() const { return device_->Now(); }  // the clock of PlaybackPosition::sampledAt
  bool MusicAvailable() const { return music_.has_value(); }

  // Publishes every source's time for this frame; `unscaledDelta` is the frame's real seconds
  // (sound does not follow the time scale).
  void Step(double unscaledDelta);

  // Null, with an error in the log (and in `error` when given), when the bytes are not a MIDI
  // file a clip takes (see AudioClip::FromMidi), or the file is not a regular file of at most
  // AudioClip::kMaxMidiFileBytes. `gain` scales the synthesised music (a file's measured gain).
  std::shared_ptr<AudioClip> LoadMidiClip(const std::string& name, std::span<const std::uint8_t> bytes, float gain = 1,
                                          std::string* error = nullptr);
  std::shared_ptr<AudioClip> LoadMidiClipFile(const std::filesystem::path& path, std::string* error = nullptr);

 private:
  friend class AudioSource;
  void Register(AudioSource& source) { sources_.push_back(&source); }
  void Unregister(AudioSource& source);

  std::unique_ptr<AudioDevice> device_;
  std::optional<MidiRenderSettings> music_;  // empty: MIDI clips are silent
  std::vector<AudioSource*> sources_;        // live sources, main thread only
};

}  // namespace hb
