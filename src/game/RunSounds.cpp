/*
 * Start hands each source its generated clip and subscribes to the game's landing and miss events,
 * whose handlers then play the sounds. A source that is not set is skipped, and without a game
 * manager nothing is subscribed.
 */
#include "game/RunSounds.h"

#include <cmath>

#include "game/GameManager.h"
#include "menu/FeedbackSounds.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"

float RunSounds::TickPitch(int countScore) {
  constexpr int kScale[5] = {0, 2, 4, 7, 9};  // semitones of a major pentatonic scale
  // A countScore of 8 gives step 6, so 2 + 12 = 14 semitones and a rate of about 2.24; 12 starts
  // again at step 0.
  const int step = countScore < 2 ? 0 : (countScore - 2) % 10;
  const int semitones = kScale[step % 5] + 12 * (step / 5);
  return static_cast<float>(std::pow(2.0, semitones / 12.0));
}

void RunSounds::Start() {
  const int rate = FeedbackSounds::SampleRate(GetEngine());
  if (hit) hit->Clip(FeedbackSounds::Hit(rate));
  if (tick) tick->Clip(FeedbackSounds::Tick(rate));
  if (miss) miss->Clip(FeedbackSounds::Miss(rate));
  if (GameManager* game = GameManager::Instance()) {
    landing_ = game->OnLanding.Subscribe([this](int countScore) { Landed(countScore); });
    missed_ = game->OnMiss.Subscribe([this] { Missed(); });
  }
}

void RunSounds::Landed(int countScore) {
  if (hit) hit->Play();
  if (tick && countScore > 1) {
    tick->Pitch(TickPitch(countScore));
    tick->Play();
  }
}

void RunSounds::Missed() {
  if (miss) miss->Play();
}
