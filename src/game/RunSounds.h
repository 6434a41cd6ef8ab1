// The sounds of a run: a hit on every landing, a light tick on every streak step, a rising one
// as the streak grows (up a pentatonic scale, two octaves, then round again), and a falling tone
// on a miss. The three sources are effect sources of the scene (SoundSettings), so the effects
// volume applies; the clips are made here when the component starts (FeedbackSounds).
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Event.h"
#include "platform/scene/Object.h"

namespace hb {
class AudioSource;
}

class RunSounds : public hb::Component {
 public:
  // --- Set in the scene ---
  hb::Ref<hb::AudioSource> hit, tick, miss;

  // The tick's playback rate at a streak of `countScore` points (2 is the first step).
  static float TickPitch(int countScore);

  void Start() override;

 private:
  void Landed(int countScore);
  void Missed();

  hb::EventToken landing_, missed_;
};
