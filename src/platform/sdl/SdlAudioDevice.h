// Sound through SDL2: SDL's audio thread calls back for samples, and the callback mixes every
// playing voice into them (resampled to the device rate by the voice's pitch, through its mixer
// group's pitch shifter when it has one). A voice's time is what the device has consumed minus
// what it still holds: each callback stamps "this block's first sample is heard at now + latency",
// and Advance extrapolates from the latest stamp, never past what has been mixed.
//
// The callback and the main thread share only the voices, under the device's lock (the same lock
// SDL_LockAudioDevice would take, but ours, so the null device and this one share one code path).
// Works with SDL_AUDIODRIVER=dummy, which consumes samples in real time and plays nothing.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/PitchShifter.h"

namespace hb {

class SdlAudioDevice final : public AudioDevice {
 public:
  // Null, with `error` set, when SDL has no audio device to give.
  static std::unique_ptr<SdlAudioDevice> Open(int wantedRate, int bufferFrames, std::string& error);
  ~SdlAudioDevice() override;

  const char* Name() const override { return "sdl"; }
  int SampleRate() const override { return rate_; }
  // SDL reports no latency of its own; what it holds is one buffer of `bufferFrames`.
  double DeviceLatencySeconds() const override { return latency_; }
  double Now() const override;

  // Read from any thread: the frames the device has taken, and the loudest sample of the last
  // block (a level meter, and how tests tell sound from silence).
  std::int64_t FramesConsumed() const { return consumed_.load(); }
  float LastPeak() const { return peak_.load(); }

  // A record of what went out, for measuring what the listener hears when: every block handed
  // to SDL while recording is on, with the clip position each playing voice put into it. A
  // block's first sample is heard once the device has played what it held before it, that is
  // `DeviceLatencySeconds()` after the callback.
  struct MixedBlock {
    struct Part {
      const AudioClip* clip = nullptr;
      double from = 0;  // playback seconds of the block's first sample
      double pitch = 1;
    };
    double calledAt = 0;  // device clock (Now) when SDL asked for the block
    int frames = 0;
    std::vector<Part> parts;
  };
  void RecordBlocks(bool on);
  std::vector<MixedBlock> RecordedBlocks();

 protected:
  double Heard(Voice& voice, double deltaSeconds) override;

 private:
  SdlAudioDevice() = default;
  static void Callback(void* self, std::uint8_t* stream, int bytes);
  void Mix(float* out, int frames);
  void MixVoice(Voice& voice, float* out, int frames);

  struct GroupBus {
    const void* group = nullptr;
    std::vector<float> samples;
    PitchShifter shifter;
    bool used = false;           // in this block
    bool usedLastBlock = false;  // a bus that went quiet starts afresh
  };

  std::uint32_t id_ = 0;  // SDL_AudioDeviceID
  int rate_ = 0;
  double latency_ = 0;
  std::chrono::steady_clock::time_point epoch_ = std::chrono::steady_clock::now();
  std::vector<GroupBus> buses_;  // the callback's own
  bool recording_ = false;       // under the lock, like the record
  std::vector<MixedBlock> record_;
  std::atomic<std::int64_t> consumed_{0};
  std::atomic<float> peak_{0};
};

}  // namespace hb
