// A backdrop layer that comes nearer as the track goes by: it moves along z by `share` of the
// distance `follow` (the map) has moved since the layer started, so nearer layers (a larger
// share) close in faster than farther ones, and distant mountains grow as the finish nears.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"

class ParallaxLayer : public hb::Component {
 public:
  hb::Ref<hb::GameObject> follow;
  float share = 0;

  void Start() override;
  void Update() override;

 private:
  float followStartZ_ = 0;
  float startZ_ = 0;
};
