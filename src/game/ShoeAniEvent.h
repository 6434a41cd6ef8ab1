// The shoes' motion. The shoes stand at world z = 0 while the map brings the columns to them; each
// hop is the "ShoeJump" animation driven by its progress p ("speed"): 0 at take-off, 1 when the
// target column arrives at z = 0. A take-off makes the target landable and reveals one more column
// at the far end of the visible window; reaching the finish (tag "End") wins.
#pragma once

#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Event.h"
#include "platform/scene/Object.h"

namespace hb {
class Animator;
class Collider;
class GameObject;
}  // namespace hb

class ShoeAniEvent : public hb::Component {
 public:
  // Authored.
  hb::Ref<hb::GameObject> shoe1;  // left shoe body
  hb::Ref<hb::GameObject> shoe2;  // right shoe body
  hb::Ref<hb::GameObject> Nui;    // the backdrop behind the end of the track

  hb::Ref<hb::GameObject> nextColumTranform;  // root of the current target column
  int indexColumn = 0;
  float distanceNextColumn = 0;
  float distancediv2 = 0;

  void GetNextColumnJump();
  void ShowEffectNextColumn();
  void SetContinuesShoePos();

  void Start() override;
  void Update() override;
  void OnTriggerEnter(hb::Collider& other) override;

  // The hop progress of the current target: 1 at once for a target that stood at z <= 0 when the
  // hop began, so a hop never divides by zero.
  float HopProgress() const;
  const std::vector<hb::Ref<hb::GameObject>>& Columns() const { return listcolums; }

 private:
  void OnGetStartVarHandle(const std::vector<hb::Ref<hb::GameObject>>& listColumn);
  void SetSpeed(float p);

  hb::Ref<hb::Animator> shoe1Ani, shoe2Ani;
  hb::Ref<hb::GameObject> shoe1Parent, shoe2Parent;
  int ShowCountColumn = 0;
  std::vector<hb::Ref<hb::GameObject>> listcolums;
  hb::EventToken startVarToken_;
};
