// Plays an AudioClip on a scene object. Its time is the song position the device reports, read
// once at the top of each frame (AudioSystem::Step), so every component in a frame sees the same
// position; setting the time or starting playback takes effect at once.
//
//   Clip(clip)                 the clip to play; a different clip stops playback and rewinds
//   Play()                     plays from the current time: the start after Stop, after the clip
//                              ended or for a new clip; where it was after Pause or Time(s);
//                              a playing source starts over
//   Pause / UnPause            hold and resume (UnPause does nothing unless paused)
//   Stop                       stops and rewinds to 0
//   IsPlaying()                playing and not paused; false again once a non-looping clip ends
//   Time() / Time(seconds)     position in seconds of the clip; a set value is clamped to [0, Length]
//   Pitch(rate)                playback rate (no reverse: below 0 reads as 0); time moves at this rate
//   Volume, Loop, PlayOnAwake (false unless set), OutputAudioMixerGroup
//   Position()                 the device's latest report with its time stamp, for interpolating
//                              between audio callbacks (see PlaybackPosition)
//   HeardTime()                what the listener hears at this very moment (see below)
//
// Deactivating the object pauses a playing source; activating it again resumes it.
#pragma once

#include <memory>

#include "platform/audio/AudioDevice.h"
#include "platform/scene/Component.h"

namespace hb {

class AudioClip;
class AudioMixerGroup;
class AudioSystem;

class AudioSource : public Component {
 public:
  AudioSource();
  ~AudioSource() override;

  const std::shared_ptr<AudioClip>& Clip() const { return clip_; }
  void Clip(std::shared_ptr<AudioClip> clip);

  void Play();
  void Pause();
  void UnPause();
  void Stop();
  bool IsPlaying() const;

  double Time() const;
  void Time(double seconds);
  float Pitch() const { return pitch_; }
  void Pitch(float rate);
  float Volume() const { return volume_; }
  void Volume(float volume);  // 0..1
  bool Loop() const { return loop_; }
  void Loop(bool loop);
  bool PlayOnAwake() const { return playOnAwake_; }
  void PlayOnAwake(bool play) { playOnAwake_ = play; }
  const std::shared_ptr<AudioMixerGroup>& OutputAudioMixerGroup() const { return group_; }
  void OutputAudioMixerGroup(std::shared_ptr<AudioMixerGroup> group);  // null: straight to the output

  PlaybackPosition Position() const;
  // The clip position the listener hears now: the device's latest report extrapolated to the
  // device clock's now, never past what the device has been given. Unlike Time() it moves within
  // a frame on a real device, and its report already counts the device's latency, so right after
  // Play it reads up to that latency before the start (not yet heard). Time() while not playing.
  double HeardTime() const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class AudioSystem;
  void SyncGroup();  // hands the group's current pitch shift to the voice

  AudioSystem& system_;
  AudioDevice& device_;
  std::shared_ptr<Voice> voice_ = std::make_shared<Voice>();
  std::shared_ptr<AudioClip> clip_;
  std::shared_ptr<AudioMixerGroup> group_;
  float pitch_ = 1;
  float volume_ = 1;
  bool loop_ = false;
  bool playOnAwake_ = false;
  bool paused_ = false;
  bool resumeOnEnable_ = false;
};

}  // namespace hb
