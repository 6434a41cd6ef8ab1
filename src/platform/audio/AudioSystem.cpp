/*
 * Owns the output device and the list of live sources, and builds MIDI clips to suit that device.
 * The constructor settles on a device first, because its sample rate decides whether music_ is
 * filled, and music_ in turn decides whether later clips get a synthesiser. File loading adds a
 * bounded read and a gain, then goes through the same path as loading from bytes.
 */
#include "platform/audio/AudioSystem.h"

#include <algorithm>
#include <optional>

#include "platform/audio/AudioSource.h"
#include "platform/audio/MusicLoudness.h"
#include "platform/internal/NullAudioDevice.h"
#include "platform/io/LocalFile.h"
#include "platform/io/Log.h"

namespace hb {

AudioSystem::AudioSystem(const AudioSettings& settings) {
  if (settings.openDevice) {
    std::string error;
    device_ = settings.openDevice(settings.sampleRate, settings.bufferFrames, error);
    if (!device_) Log::Warning("No audio device (" + error + "): the game runs without sound");
  }
  // Reached with no factory or after a failed open, so device_ is non-null from here on and the
  // other methods use it unchecked.
  if (!device_) device_ = std::make_unique<NullAudioDevice>();

  // The null device never makes sound, so it needs neither the synthesiser nor the SoundFont.
  if (device_->SampleRate() > 0) {
    // With an error code, an unreadable path counts as missing instead of throwing.
    std::error_code ec;
    if (std::filesystem::is_regular_file(settings.soundFontPath, ec))
      music_ = MidiRenderSettings{settings.soundFontPath, device_->SampleRate()};
    else
      Log::Warning("SoundFont not found at '" + settings.soundFontPath + "': music plays silent");
  }
}

AudioSystem::~AudioSystem() = default;

// Compares addresses; a source that is not in the list changes nothing.
void AudioSystem::Unregister(AudioSource& source) { std::erase(sources_, &source); }

void AudioSystem::Step(double unscaledDelta) {
  // Mixer parameters may have changed since the last frame.
  for (AudioSource* source : sources_)
    if (source->OutputAudioMixerGroup()) source->SyncGroup();
  device_->Advance(unscaledDelta);
}

std::shared_ptr<AudioClip> AudioSystem::LoadMidiClip(const std::string& name, std::span<const std::uint8_t> bytes,
                                                     float gain, std::string* error) {
  std::string why;
  // A copy, so that one clip's gain does not carry over to the next.
  std::optional<MidiRenderSettings> synth = music_;
  if (synth) synth->gain = gain;
  auto clip = AudioClip::FromMidi(name, bytes, synth ? &*synth : nullptr, &why);
  if (!clip) {
    Log::Error("AudioClip '" + name + "' cannot be played: " + why);
    if (error) *error = why;
  }
  return clip;
}

std::shared_ptr<AudioClip> AudioSystem::LoadMidiClipFile(const std::filesystem::path& path, std::string* error) {
  LocalFile::Result read = LocalFile::Read(path, AudioClip::kMaxMidiFileBytes);
  if (!read.Ok()) {
    Log::Error("AudioClip file '" + path.string() + "' could not be read: " + read.error);
    if (error) *error = read.error;
    return nullptr;
  }
  // Music without figures (a file that was not measured) plays as the synthesiser makes it.
  const std::optional<MusicLoudness> loudness = MusicLoudness::Read(MusicLoudness::FileBeside(path));
  // The clip is named after the file without its extension: "songs/intro.mid" becomes "intro".
  return LoadMidiClip(path.stem().string(), read.bytes, loudness ? loudness->Gain() : 1.0f, error);
}

}  // namespace hb
