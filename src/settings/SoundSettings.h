// Keeps a scene's sources at the player's volumes: the music sources (songs, previews) at
// "hopbeat.music_volume" and the effect sources (clicks and other short sounds) at
// "hopbeat.effects_volume". It looks every frame, so a settings slider is heard at once, and at
// wake-up, so a scene starts at the stored volumes.
//
// HoldMusic pauses whichever music is playing (the metronome of the calibration wants silence
// around it) and ReleaseMusic resumes exactly those sources.
#pragma once

#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace hb {
class AudioSource;
}

class SoundSettings : public hb::Component {
 public:
  std::vector<hb::Ref<hb::AudioSource>> music;
  std::vector<hb::Ref<hb::AudioSource>> effects;

  void Apply();
  void HoldMusic();
  void ReleaseMusic();

  void Awake() override { Apply(); }
  void Update() override { Apply(); }

 private:
  std::vector<hb::Ref<hb::AudioSource>> held_;
};
