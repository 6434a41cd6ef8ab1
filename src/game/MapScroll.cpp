#include "game/MapScroll.h"

#include <algorithm>

#include "game/GameManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"
#include "settings/PlayerSettings.h"

void MapScroll::Start() { TakeBody(); }

void MapScroll::TakeBody() {
  if (rb) return;
  rb = GetComponent<hb::Rigidbody>();
  if (rb) rb->SetDriver([self = hb::Ref<MapScroll>(this)] { return self ? self->Follow() : std::nullopt; });
}

void MapScroll::MoveMap(float speed) {
  GameManager* game = GameManager::Instance();
  if (!game || !game->isStart) {
    StopMoveMap();
    return;
  }
  TakeBody();  // a run may start before this component's Start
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
  TakeBody();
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

hb::Vec3 MapScroll::PositionAt(double songTime) const {
  hb::Vec3 position = GetTransform().Position();
  position.z = static_cast<float>(anchorZ_ - std::max(0.0, songTime - anchorSong_) * unitsPerSongSecond_);
  return position;
}

void MapScroll::PlaceAt(double songTime) { GetTransform().SetPosition(PositionAt(songTime)); }

std::optional<hb::Vec3> MapScroll::Follow() {
  if (!following_) return std::nullopt;
  const hb::AudioSource* music = music_.Get();
  // The song ended or was taken away: the velocity carries the map on from here.
  if (!music || !music->IsPlaying()) {
    following_ = false;
    return std::nullopt;
  }
  placedAt_ = GetEngine().Audio().DeviceNow();
  return PositionAt(HeardSongTime(*music));
}

void MapScroll::Update() {
  GetTransform().Translate({0, verticalSpeed * hb::Time::DeltaTime(), 0});
  // Without a rigid body no physics step moves the map: it is placed here instead.
  if (!rb)
    if (std::optional<hb::Vec3> at = Follow()) GetTransform().SetPosition(*at);
}
