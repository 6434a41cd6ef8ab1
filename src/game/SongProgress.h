// The run's progress bar: how far the shoes have come from the start tap to the finish, as the
// filled part of `fill` (an image of the Filled type). The finish rides on the map towards the
// shoes, so progress is the part of its distance at the start that it has covered; 0 before the
// run and 1 at the finish, continuing across a miss and its continue as the map does.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace hb {
class GameObject;
class Image;
}  // namespace hb

class SongProgress : public hb::Component {
 public:
  hb::Ref<hb::Image> fill;  // set in the scene

  float Progress() const { return progress_; }

  void Update() override;

 private:
  hb::Ref<hb::GameObject> finish_;  // the level's finish, once the level is set up
  float startDistance_ = 0;         // from the shoes to the finish before the map moved
  float progress_ = 0;
};
