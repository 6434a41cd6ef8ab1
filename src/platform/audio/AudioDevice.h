// Where sound goes: the seam between audio sources and the machine. A device keeps the voices
// (one per audio source) and is the only thing that moves their clocks on, so a source's time is
// whatever the device says has been heard.
//
//   Voice                  what a source shares with the device; every field is read and written
//                          under the device's lock (Lock()), by the main thread and the device's
//                          own thread alike
//   PlaybackPosition       a clip position with the device-clock time it was heard at
//   Attach / Detach        a source's voice joins or leaves the device
//   Advance(delta)         once per frame, before anything else runs: publishes each voice's time
//   Start / Pause / Seek   the playback verbs, applied to a voice under the lock
//   Heard (per device)     how far the listener has got with a playing voice
//
// Devices: NullAudioDevice (headless: time = frame time × pitch, no samples) and SdlAudioDevice
// (samples pulled by SDL's audio callback; time from the samples it has consumed).
#pragma once

#include <memory>
#include <mutex>
#include <vector>

namespace hb {

class AudioClip;

// A clip position and when it was (or will be) heard: at device-clock time `sampledAt` the
// listener hears `seconds` of playback, which then moves at `rate` playback seconds per second.
// Between two device reports, seconds + (now - sampledAt) × rate is where the song is.
struct PlaybackPosition {
  double seconds = 0;    // playback seconds since the start, counting loops (not wrapped)
  double sampledAt = 0;  // device clock, see AudioDevice::Now
  double rate = 0;       // 0 while not playing
};

struct Voice {
  // Set by the source.
  std::shared_ptr<const AudioClip> clip;
  bool playing = false;  // playing, not paused or stopped
  bool loop = false;
  double pitch = 1;  // playback rate: time moves `pitch` seconds per second
  float volume = 1;
  const void* group = nullptr;  // the mixer group the voice is routed through, if any
  float groupPitch = 1;         // that group's pitch-shift ratio (tonal only)

  // Kept by the device.
  double cursor = 0;         // playback seconds of the next sample to mix (not wrapped)
  bool mixedToEnd = false;   // a non-looping voice whose last sample has been mixed
  PlaybackPosition heardAt;  // the latest report of what was heard when
  double heard = 0;          // playback seconds heard at the last Advance (not wrapped)
};

class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  virtual const char* Name() const = 0;
  // Rate of the samples the device consumes; 0 when it consumes none (MIDI is then not rendered).
  virtual int SampleRate() const = 0;
  // Seconds between a sample being handed to the device and being heard.
  virtual double DeviceLatencySeconds() const = 0;
  // The clock that PlaybackPosition::sampledAt is read on, in seconds.
  virtual double Now() const = 0;

  [[nodiscard]] std::unique_lock<std::mutex> Lock() { return std::unique_lock(mutex_); }
  void Attach(std::shared_ptr<Voice> voice);
  void Detach(const Voice* voice);

  // Once per frame, first of all: every voice's `heard` time is brought up to now and voices that
  // ran off the end of their clip stop. `deltaSeconds` is the frame's unscaled delta.
  void Advance(double deltaSeconds);

  // Playback verbs; the caller holds the lock.
  void Start(Voice& voice, double fromSeconds);  // plays from a clip position
  void Pause(Voice& voice);                      // holds the time where it was heard
  void Seek(Voice& voice, double seconds);       // keeps playing (or not) from there

  // Wraps a playback time into the clip (loops) and clamps it to the clip's length.
  static double ClipTime(const Voice& voice, double playbackSeconds);

 protected:
  // At the start of every Advance, under the lock.
  virtual void Tick(double /*deltaSeconds*/) {}
  // How far the listener has got with a playing voice; the caller holds the lock.
  virtual double Heard(Voice& voice, double deltaSeconds) = 0;

  std::mutex mutex_;
  std::vector<std::shared_ptr<Voice>> voices_;
};

}  // namespace hb
