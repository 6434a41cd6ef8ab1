#include "game/MapScroll.h"

#include <algorithm>

#include "game/GameManager.h"
#include "settings/PlayerSettings.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"

void MapScroll::Start() { rb = GetComponent<hb::Rigidbody>(); }

void MapScroll::MoveMap(float speed) {
  GameManager* game = GameManager::Instance();
  if (!game || !game->isStart) {
    StopMoveMap();
    return;
  }
  if (!rb) rb = GetComponent<hb::Rigidbody>();  // a run may start before this component's Start
  if (rb) rb->SetVelocity({0, 0, -speed});

  hb::AudioSource* music = game->musicSource.Get();
  const bool resuming = stoppedOnMusic_ && music == music_.Get();
  stoppedOnMusic_ = false;
  following_ = false;
  if (!music || !music->IsPlaying() || music->Pitch() <= 0 || speed <= 0) return;
  music_ = music;
  // The speed covers the song's pitch: the map moves `speed` per second while the song moves
  // `pitch` seconds per second.
  unitsPerSongSecond_ = static_cast<double>(speed) / music->Pitch();
  // The player's audio offset: positive when the music reaches their ears later than the device
  // reports (speakers far away, a wireless headset).
  offsetSeconds_ = PlayerSettings::AudioOffsetMs(GetEngine().Prefs()) / 1000.0;
  anchorZ_ = GetTransform().Position().z;
  // A first start: the map stands at song time 0 and the source starts from there. A resume: the
  // map stands where the song was stopped (see StopMoveMap), which is where the source goes on.
  if (!resuming) anchorSong_ = music->Time();
  following_ = true;
}

void MapScroll::StopMoveMap() {
  if (!rb) rb = GetComponent<hb::Rigidbody>();
  if (rb) rb->SetVelocity({0, 0, 0});
  // The source will go on from the time it last published; the map stops where that time is
  // heard, so a resume moves neither the song nor the map. (A clip that has just ended has no
  // such time: the map stays where its velocity took it.)
  if (following_ && music_ && music_->IsPlaying()) {
    const double stoppedAt = std::max(anchorSong_, music_->Time() - offsetSeconds_ * music_->Pitch());
    PlaceAt(stoppedAt);
    anchorSong_ = stoppedAt;
    anchorZ_ = GetTransform().Position().z;
    stoppedOnMusic_ = true;
  }
  following_ = false;
}

double MapScroll::HeardSongTime(const hb::AudioSource& music) const {
  return music.HeardTime() - offsetSeconds_ * music.Pitch();
}

void MapScroll::PlaceAt(double songTime) {
  hb::Transform& transform = GetTransform();
  hb::Vec3 position = transform.Position();
  position.z = static_cast<float>(anchorZ_ - std::max(0.0, songTime - anchorSong_) * unitsPerSongSecond_);
  transform.SetPosition(position);
}

void MapScroll::Update() {
  GetTransform().Translate({0, verticalSpeed * hb::Time::DeltaTime(), 0});
  if (!following_) return;
  const hb::AudioSource* music = music_.Get();
  // The song ended or was taken away: the velocity carries the map on from here.
  if (!music || !music->IsPlaying()) {
    following_ = false;
    return;
  }
  PlaceAt(HeardSongTime(*music));
  placedAt_ = GetEngine().Audio().DeviceNow();
}
