// A set of mixer groups with named, exposed float parameters that code sets at run time.
//
//   auto mixer = AudioMixer::Create("Music");
//   auto& group = mixer->AddGroup("PitchBend");
//   mixer->ExposePitchShift("pitchBend", group);   // "pitchBend" now drives group's pitch shifter
//   mixer->SetFloat("pitchBend", 0.8f);            // false for a name that is not exposed
//
// Mixers are assets, shared by the sources that send to their groups (hence shared_ptr); groups
// live as long as their mixer. Main thread only: the audio system hands the values to the device.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioMixerGroup.h"

namespace hb {

class AudioMixer : public std::enable_shared_from_this<AudioMixer> {
 public:
  static std::shared_ptr<AudioMixer> Create(std::string name);
  AudioMixer(const AudioMixer&) = delete;
  AudioMixer& operator=(const AudioMixer&) = delete;

  const std::string& Name() const { return name_; }
  AudioMixerGroup& AddGroup(std::string name);
  AudioMixerGroup* FindGroup(std::string_view name) const;  // null when there is none
  // A handle to one of this mixer's groups that keeps the mixer alive, for a source to hold.
  std::shared_ptr<AudioMixerGroup> Share(AudioMixerGroup& group);

  // Binds an exposed parameter to `group`'s pitch shifter; its value starts at the group's.
  void ExposePitchShift(std::string parameter, AudioMixerGroup& group);
  bool SetFloat(std::string_view parameter, float value);         // false when not exposed
  bool GetFloat(std::string_view parameter, float& value) const;  // false when not exposed

 private:
  explicit AudioMixer(std::string name) : name_(std::move(name)) {}

  std::string name_;
  std::vector<std::unique_ptr<AudioMixerGroup>> groups_;
  std::map<std::string, AudioMixerGroup*, std::less<>> pitchParameters_;
};

}  // namespace hb
