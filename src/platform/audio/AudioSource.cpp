/*
 * Drives one voice shared with the device. Settings are kept here and copied into the voice under
 * the device's lock, while the playback position lives only in the voice. The lock is not
 * recursive, so a method that calls another locking one, as OnDisable does, must not hold it at
 * the time.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixerGroup.h"
#include "platform/audio/AudioSystem.h"
#include "platform/scene/Engine.h"

namespace hb {

AudioSource::AudioSource() : system_(Engine::Current().Audio()), device_(system_.Device()) {
  device_.Attach(voice_);
  system_.Register(*this);
}

AudioSource::~AudioSource() {
  system_.Unregister(*this);
  device_.Detach(voice_.get());
}

void AudioSource::Clip(std::shared_ptr<AudioClip> clip) {
  if (clip == clip_) return;  // giving a source its own clip again keeps its place
  clip_ = std::move(clip);
  paused_ = false;
  auto lock = device_.Lock();
  // Cleared before the Seek, which would otherwise report the old pitch as the rate of a stopped
  // voice.
  voice_->playing = false;
  voice_->clip = clip_;
  device_.Seek(*voice_, 0);
}

void AudioSource::Play() {
  if (!clip_) return;
  paused_ = false;
  auto lock = device_.Lock();
  device_.Start(*voice_, voice_->playing ? 0.0 : voice_->heard);
}

void AudioSource::Pause() {
  // Cleared even when nothing is playing, so a Pause or Stop made while the source is disabled is
  // not undone by OnEnable.
  resumeOnEnable_ = false;
  auto lock = device_.Lock();
  if (!voice_->playing) return;
  device_.Pause(*voice_);
  paused_ = true;
}

void AudioSource::UnPause() {
  if (!paused_) return;
  paused_ = false;
  auto lock = device_.Lock();
  device_.Start(*voice_, voice_->heard);
}

void AudioSource::Stop() {
  resumeOnEnable_ = false;
  paused_ = false;
  auto lock = device_.Lock();
  voice_->playing = false;
  device_.Seek(*voice_, 0);
}

bool AudioSource::IsPlaying() const {
  auto lock = device_.Lock();
  return voice_->playing;
}

double AudioSource::Time() const {
  auto lock = device_.Lock();
  return AudioDevice::ClipTime(*voice_, voice_->heard);
}

void AudioSource::Time(double seconds) {
  double length = clip_ ? clip_->Length() : 0;
  auto lock = device_.Lock();
  device_.Seek(*voice_, std::clamp(seconds, 0.0, length));
}

void AudioSource::Pitch(float rate) {
  pitch_ = std::max(rate, 0.0f);
  auto lock = device_.Lock();
  voice_->pitch = pitch_;
}

void AudioSource::Volume(float volume) {
  volume_ = std::clamp(volume, 0.0f, 1.0f);
  auto lock = device_.Lock();
  voice_->volume = volume_;
}

void AudioSource::Loop(bool loop) {
  loop_ = loop;
  auto lock = device_.Lock();
  voice_->loop = loop;
}

void AudioSource::OutputAudioMixerGroup(std::shared_ptr<AudioMixerGroup> group) {
  group_ = std::move(group);
  SyncGroup();
}

void AudioSource::SyncGroup() {
  auto lock = device_.Lock();
  voice_->group = group_.get();
  // The ratio is copied, so a later change in the group reaches the voice only at the next sync.
  voice_->groupPitch = group_ ? group_->PitchShift() : 1.0f;
}

PlaybackPosition AudioSource::Position() const {
  auto lock = device_.Lock();
  return voice_->heardAt;
}

double AudioSource::HeardTime() const {
  auto lock = device_.Lock();
  const Voice& v = *voice_;
  if (!v.playing) return AudioDevice::ClipTime(v, v.heard);
  // A report of 10 s taken 0.02 s ago at rate 1.25 gives 10.025. Just after a Play from 0 with
  // 0.05 s of latency, the report's time lies ahead and the estimate is -0.05 at pitch 1.
  const double estimate = v.heardAt.seconds + (device_.Now() - v.heardAt.sampledAt) * v.heardAt.rate;
  const double heard = std::min(estimate, v.cursor);
  // Before the start nothing wraps: a looping clip's first samples are simply not heard yet.
  return heard < 0 ? heard : AudioDevice::ClipTime(v, heard);
}

void AudioSource::Awake() {
  if (playOnAwake_) Play();
}

void AudioSource::OnEnable() {
  if (resumeOnEnable_) UnPause();
  resumeOnEnable_ = false;
}

void AudioSource::OnDisable() {
  // Read before Pause() clears it, and stored afterwards because Pause() also resets
  // `resumeOnEnable_`. A source already paused by hand yields false and stays paused when enabled
  // again.
  bool wasPlaying = IsPlaying();
  Pause();
  resumeOnEnable_ = wasPlaying;
}

}  // namespace hb
