// The map's motion: its rigid body carries every column towards the shoes at the speed a run gives
// it, and the map drifts vertically by verticalSpeed per second.
#pragma once

#include "platform/Component.h"
#include "platform/Object.h"

namespace hb {
class Rigidbody;
}

class MapScroll : public hb::Component {
 public:
  float timeoffset = 0;
  float verticalSpeed = 0;

  void MoveMap(float speed);
  void StopMoveMap();

  void Start() override;
  void Update() override;

 private:
  hb::Ref<hb::Rigidbody> rb;
  int columnTriggerIndex = -1;
};
