// Drag steering: a drag to the right spreads the two shoe carriers apart, a drag to the left
// brings them together; `sensitivity` (a fraction of the screen width, "CONTROL_SPEED") of drag
// takes them from closed to fully spread (`withShoe` from the centre each). A drag continues from
// the spread the shoes have when it begins.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace hb {
class GameObject;
}

class ShoeControler : public hb::Component {
 public:
  static constexpr float kDefaultSensitivity = 0.25f;  // when "CONTROL_SPEED" was never stored

  // Authored.
  hb::Ref<hb::GameObject> Shoe1;  // left carrier
  hb::Ref<hb::GameObject> Shoe2;  // right carrier
  float withShoe = 5;

  float sensitivity = kDefaultSensitivity;

  void SetDistanceShoe(float amount);

  void Start() override;
  void Update() override;

  bool IsPress() const { return isPress; }
  float TmpDistance() const { return tmpDistance; }
  float TmpShoeDistance() const { return tmpShoeDistance; }

 private:
  void SetCarriers(float offset);

  bool isPress = false;
  float mousePos1 = 0;
  float mousePos2 = 0;
  float tmpDistance = 0;
  float distanceShoe = 0;
  float tmpShoeDistance = 0;
};
