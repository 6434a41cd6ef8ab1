// The map's motion: its rigid body carries every column towards the shoes at the speed a run gives
// it, and the map drifts vertically by verticalSpeed per second.
//
// While the run's music plays, the song as the player hears it decides where the map stands, not
// the sum of frame deltas: a column for song time t reaches the shoes when t is heard. Frames are
// not sound: the music only starts advancing an audio step after the start tap, a stall longer
// than the frame cap would leave the map behind for good, and the sound device has its own
// latency. So while it follows the music the map's rigid body is driven: each physics step puts
// it exactly where the song is heard at that frame, and the step sweeps the columns along the way,
// so a stall of the frame loop (the song played on meanwhile) still meets every column it carries
// past the shoes, in order. Without music (no source, a clip that ended) the velocity moves it.
#pragma once

#include <optional>

#include "platform/scene/Component.h"
#include "platform/scene/Math.h"
#include "platform/scene/Object.h"

namespace hb {
class AudioSource;
class Rigidbody;
}  // namespace hb

class MapScroll : public hb::Component {
 public:
  float timeoffset = 0;
  float verticalSpeed = 0;

  void MoveMap(float speed);
  void StopMoveMap();

  // True while the map's place comes from the music rather than from its velocity.
  bool FollowsMusic() const { return following_; }
  // The sound device's clock at the moment the map was last placed from the music: its place is
  // where the columns stand at that moment (for measuring against what was heard then).
  double PlacedAt() const { return placedAt_; }

  void Start() override;
  void Update() override;

 private:
  // The song time the player hears now: the source's report extrapolated to this moment, less
  // the player's offset (which runs at the song's rate).
  double HeardSongTime(const hb::AudioSource& music) const;
  void PlaceAt(double songTime);
  hb::Vec3 PositionAt(double songTime) const;
  // Where the music puts the map now, while it follows the music (the rigid body's driver).
  std::optional<hb::Vec3> Follow();
  void TakeBody();

  hb::Ref<hb::Rigidbody> rb;
  int columnTriggerIndex = -1;

  // While following: z = anchorZ_ - (song time - anchorSong_) x unitsPerSongSecond_, the song
  // time never below anchorSong_ (the map does not move back while the first samples of a start
  // or a resume are still on their way to the player).
  hb::Ref<hb::AudioSource> music_;
  bool following_ = false;
  bool stoppedOnMusic_ = false;  // stopped while following: a resume goes on from anchorSong_
  double anchorSong_ = 0;
  float anchorZ_ = 0;
  double unitsPerSongSecond_ = 0;
  double offsetSeconds_ = 0;
  double placedAt_ = 0;
};
