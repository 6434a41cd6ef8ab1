/*
 * Apply carries the stored volumes to both groups of sources, touching only those that differ.
 * HoldMusic and ReleaseMusic form a pair that shares held_, the list of sources paused by the
 * hold.
 */
#include "settings/SoundSettings.h"

#include "platform/audio/AudioSource.h"
#include "platform/scene/Engine.h"
#include "settings/PlayerSettings.h"

namespace {

void SetVolume(const std::vector<hb::Ref<hb::AudioSource>>& sources, float volume) {
  for (const auto& source : sources)
    if (source && source->Volume() != volume) source->Volume(volume);
}

}  // namespace

void SoundSettings::Apply() {
  const hb::Preferences& prefs = GetEngine().Prefs();
  SetVolume(music, PlayerSettings::MusicVolume(prefs));
  SetVolume(effects, PlayerSettings::EffectsVolume(prefs));
}

void SoundSettings::HoldMusic() {
  for (const auto& source : music)
    if (source && source->IsPlaying()) {
      source->Pause();
      held_.push_back(source);
    }
}

void SoundSettings::ReleaseMusic() {
  for (const auto& source : held_)
    if (source) source->UnPause();
  // Emptied so that a later release does not resume the same sources again.
  held_.clear();
}
