/*
 * Listens to the engine's button presses while enabled and plays one shared source for them.
 */
#include "menu/ClickSound.h"

#include <algorithm>

#include "menu/FeedbackSounds.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/Engine.h"
#include "platform/ui/Button.h"

void ClickSound::OnEnable() {
  // A clip set beforehand is kept; the synthesised click only fills an empty source.
  if (source && !source->Clip()) source->Clip(FeedbackSounds::Click(FeedbackSounds::SampleRate(GetEngine())));
  pressed_ = GetEngine().UIEvents().ButtonPressed().Subscribe([this](hb::Button& button) { Pressed(button); });
}

// The handler captures this component, so the subscription must not outlast its enabled time.
void ClickSound::OnDisable() { pressed_.Reset(); }

void ClickSound::Pressed(hb::Button& button) {
  if (!source) return;
  if (std::any_of(quiet.begin(), quiet.end(), [&](const hb::Ref<hb::Button>& q) { return q.Get() == &button; })) return;
  source->Play();
}
