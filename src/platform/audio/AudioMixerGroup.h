// A named bus of an AudioMixer that sources send their sound through. Its one effect is a pitch
// shifter: PitchShift() is the ratio by which the group raises or lowers the tonal pitch of what
// goes through it, without changing how fast it plays. A source's time therefore moves at the
// source's own pitch whatever group it goes through; the group only changes how it sounds.
// That is what lets a song play faster at its own key: source pitch 1.25, group shift 1 / 1.25.
#pragma once

#include <string>

namespace hb {

class AudioMixer;

class AudioMixerGroup {
 public:
  AudioMixerGroup(AudioMixer& mixer, std::string name) : mixer_(&mixer), name_(std::move(name)) {}
  AudioMixerGroup(const AudioMixerGroup&) = delete;
  AudioMixerGroup& operator=(const AudioMixerGroup&) = delete;

  const std::string& Name() const { return name_; }
  AudioMixer& Mixer() const { return *mixer_; }     // where its exposed parameters are set
  float PitchShift() const { return pitchShift_; }  // 1 = unchanged
  void PitchShift(float ratio) { pitchShift_ = ratio > 0 ? ratio : 1; }

 private:
  AudioMixer* mixer_;
  std::string name_;
  float pitchShift_ = 1;
};

}  // namespace hb
