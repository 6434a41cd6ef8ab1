/*
 * Owns the groups and maps exposed parameter names to them, so setting a parameter writes straight
 * into its group's pitch shift.
 */
#include "platform/audio/AudioMixer.h"

namespace hb {

std::shared_ptr<AudioMixer> AudioMixer::Create(std::string name) {
  return std::shared_ptr<AudioMixer>(new AudioMixer(std::move(name)));
}

AudioMixerGroup& AudioMixer::AddGroup(std::string name) {
  // Held by pointer, so references handed out earlier survive the vector growing.
  groups_.push_back(std::make_unique<AudioMixerGroup>(*this, std::move(name)));
  return *groups_.back();
}

AudioMixerGroup* AudioMixer::FindGroup(std::string_view name) const {
  for (const auto& group : groups_)
    if (group->Name() == name) return group.get();
  return nullptr;
}

std::shared_ptr<AudioMixerGroup> AudioMixer::Share(AudioMixerGroup& group) {
  // The handle points at the group but shares the mixer's reference count.
  return std::shared_ptr<AudioMixerGroup>(shared_from_this(), &group);
}

void AudioMixer::ExposePitchShift(std::string parameter, AudioMixerGroup& group) {
  // Exposing a name again rebinds it.
  pitchParameters_[std::move(parameter)] = &group;
}

bool AudioMixer::SetFloat(std::string_view parameter, float value) {
  auto it = pitchParameters_.find(parameter);
  if (it == pitchParameters_.end()) return false;
  // A ratio of zero or less is stored as 1, still returning true.
  it->second->PitchShift(value);
  return true;
}

bool AudioMixer::GetFloat(std::string_view parameter, float& value) const {
  auto it = pitchParameters_.find(parameter);
  if (it == pitchParameters_.end()) return false;
  value = it->second->PitchShift();
  return true;
}

}  // namespace hb
