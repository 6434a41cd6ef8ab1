#include "platform/audio/AudioDevice.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioClip.h"

namespace hb {

void AudioDevice::Attach(std::shared_ptr<Voice> voice) {
  std::lock_guard lock(mutex_);
  voices_.push_back(std::move(voice));
}

void AudioDevice::Detach(const Voice* voice) {
  std::lock_guard lock(mutex_);
  std::erase_if(voices_, [&](const auto& v) { return v.get() == voice; });
}

void AudioDevice::Advance(double deltaSeconds) {
  std::lock_guard lock(mutex_);
  Tick(deltaSeconds);
  for (const auto& voice : voices_) {
    Voice& v = *voice;
    if (!v.playing) continue;
    // What was heard only moves forward: a late device report never takes the song back.
    v.heard = std::max(v.heard, Heard(v, deltaSeconds));
    double length = v.clip ? v.clip->Length() : 0;
    if (!v.loop && v.heard >= length) {
      // Like the end of a record: it stops and goes back to the start.
      v.playing = false;
      v.mixedToEnd = false;
      v.cursor = v.heard = 0;
      v.heardAt = {0, Now(), 0};
    }
  }
}

void AudioDevice::Start(Voice& voice, double fromSeconds) {
  voice.playing = true;
  Seek(voice, fromSeconds);
}

void AudioDevice::Pause(Voice& voice) {
  // The device may have mixed ahead of what was heard; resuming starts from what was heard, so
  // nothing is skipped.
  voice.playing = false;
  voice.cursor = voice.heard;
  voice.mixedToEnd = false;
  voice.heardAt = {voice.heard, Now(), 0};
}

void AudioDevice::Seek(Voice& voice, double seconds) {
  voice.cursor = voice.heard = seconds;
  voice.mixedToEnd = false;
  // The first sample from here is heard once the device has played what it already holds.
  voice.heardAt = {seconds, Now() + DeviceLatencySeconds(), voice.playing ? voice.pitch : 0};
}

double AudioDevice::ClipTime(const Voice& voice, double playbackSeconds) {
  double length = voice.clip ? voice.clip->Length() : 0;
  if (length <= 0) return 0;
  if (voice.loop) return std::fmod(playbackSeconds, length);
  return std::min(playbackSeconds, length);
}

}  // namespace hb
