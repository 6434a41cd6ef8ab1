#include "platform/sdl/SdlAudioDevice.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <SDL.h>

#include "platform/audio/AudioClip.h"

namespace hb {

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open(int wantedRate, int bufferFrames, std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = SDL_GetError();
    return nullptr;
  }
  std::unique_ptr<SdlAudioDevice> device(new SdlAudioDevice());
  SDL_AudioSpec want{};
  want.freq = wantedRate;
  want.format = AUDIO_F32SYS;
  want.channels = AudioClip::kChannels;
  want.samples = static_cast<Uint16>(bufferFrames);
  want.callback = &SdlAudioDevice::Callback;
  want.userdata = device.get();
  SDL_AudioSpec have{};
  // The rate may differ from the one asked for; clips are rendered at whatever the device runs at.
  device->id_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (device->id_ == 0) {
    error = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  device->rate_ = have.freq;
  device->latency_ = static_cast<double>(have.samples) / have.freq;
  SDL_PauseAudioDevice(device->id_, 0);
  return device;
}

SdlAudioDevice::~SdlAudioDevice() {
  if (id_ == 0) return;
  SDL_CloseAudioDevice(id_);  // waits for a callback in progress
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

double SdlAudioDevice::Now() const {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - epoch_).count();
}

void SdlAudioDevice::Callback(void* self, std::uint8_t* stream, int bytes) {
  auto& device = *static_cast<SdlAudioDevice*>(self);
  int frames = bytes / static_cast<int>(sizeof(float) * AudioClip::kChannels);
  auto* out = reinterpret_cast<float*>(stream);
  std::memset(stream, 0, static_cast<std::size_t>(bytes));
  {
    std::lock_guard lock(device.mutex_);
    device.Mix(out, frames);
  }
  float peak = 0;
  for (int i = 0; i < frames * AudioClip::kChannels; ++i) {
    out[i] = std::clamp(out[i], -1.0f, 1.0f);
    peak = std::max(peak, std::fabs(out[i]));
  }
  device.peak_.store(peak);
  device.consumed_.fetch_add(frames);
}

void SdlAudioDevice::Mix(float* out, int frames) {
  for (GroupBus& bus : buses_) {
    bus.usedLastBlock = bus.used;
    bus.used = false;
  }
  const double calledAt = Now();
  double heardAt = calledAt + latency_;
  if (recording_) record_.push_back({calledAt, frames, {}});
  for (const auto& voice : voices_) {
    Voice& v = *voice;
    // A voice mixed to its end keeps the stamp of its last block, which runs on past the end, so
    // the listener reaches the end and the voice stops. Stamping the end again at every block
    // would keep what was heard a latency short of it: a clip whose last block ends just past its
    // last sample would then play on forever.
    if (!v.playing || !v.clip || v.mixedToEnd) continue;
    v.heardAt = {v.cursor, heardAt, v.pitch};
    if (recording_) record_.back().parts.push_back({v.clip.get(), v.cursor, v.pitch});
    float* target = out;
    if (v.group != nullptr && std::fabs(v.groupPitch - 1.0f) > 1e-4f) {
      auto bus = std::find_if(buses_.begin(), buses_.end(), [&](const GroupBus& b) { return b.group == v.group; });
      if (bus == buses_.end()) {
        buses_.emplace_back();
        buses_.back().group = v.group;
        bus = std::prev(buses_.end());
      }
      bus->samples.resize(static_cast<std::size_t>(frames) * AudioClip::kChannels);
      if (!bus->used) std::fill(bus->samples.begin(), bus->samples.end(), 0.0f);
      if (!bus->used && !bus->usedLastBlock) bus->shifter.Reset();
      bus->used = true;
      target = bus->samples.data();
    }
    MixVoice(v, target, frames);
  }
  // Every voice of a group shares one group pitch, so the first voice's value is the group's.
  for (GroupBus& bus : buses_) {
    if (!bus.used) continue;
    float ratio = 1;
    for (const auto& voice : voices_)
      if (voice->group == bus.group) ratio = voice->groupPitch;
    bus.shifter.Process(bus.samples.data(), frames, ratio);
    for (int i = 0; i < frames * AudioClip::kChannels; ++i) out[i] += bus.samples[static_cast<std::size_t>(i)];
  }
}

void SdlAudioDevice::MixVoice(Voice& v, float* out, int frames) {
  const AudioClip& clip = *v.clip;
  double length = clip.Length();
  double advance = frames * v.pitch / rate_;  // playback seconds this block covers
  if (clip.HasSamples()) {
    const float* samples = clip.Samples();
    std::int64_t count = clip.Frames();
    std::int64_t ready = clip.ReadyFrames();  // beyond this the worker is still rendering: silence
    double step = v.pitch * clip.SampleRate() / rate_;
    double pos = ClipTime(v, v.cursor) * clip.SampleRate();
    for (int f = 0; f < frames; ++f) {
      if (pos >= count) {
        if (!v.loop) break;
        pos -= count;
      }
      auto i0 = static_cast<std::int64_t>(pos);
      std::int64_t i1 = i0 + 1 < count ? i0 + 1 : (v.loop ? 0 : i0);
      float frac = static_cast<float>(pos - i0);
      if (i0 < ready && i1 < ready) {
        for (int c = 0; c < AudioClip::kChannels; ++c) {
          float a = samples[i0 * AudioClip::kChannels + c];
          float b = samples[i1 * AudioClip::kChannels + c];
          out[f * AudioClip::kChannels + c] += v.volume * (a + (b - a) * frac);
        }
      }
      pos += step;
    }
  }
  // The clock runs on whether or not there were samples to play.
  v.cursor += advance;
  if (!v.loop && v.cursor >= length) v.mixedToEnd = true;
}

void SdlAudioDevice::RecordBlocks(bool on) {
  std::lock_guard lock(mutex_);
  recording_ = on;
}

std::vector<SdlAudioDevice::MixedBlock> SdlAudioDevice::RecordedBlocks() {
  std::lock_guard lock(mutex_);
  return record_;
}

double SdlAudioDevice::Heard(Voice& v, double /*deltaSeconds*/) {
  double estimate = v.heardAt.seconds + (Now() - v.heardAt.sampledAt) * v.heardAt.rate;
  // Never ahead of what the device has been given.
  return std::min(estimate, v.cursor);
}

}  // namespace hb
