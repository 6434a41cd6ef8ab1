// Drag steering: a drag to the right spreads the two shoe carriers apart, a drag to the left
// brings them together; `sensitivity` (a fraction of the screen width, "CONTROL_SPEED") of drag
// takes them from closed to fully spread (`withShoe` from the centre each). A drag continues from
// the spread the shoes have when it begins.
//
// A game pad sets the spread directly, as a finger on a slider would: the left stick pushed right
// (past a small dead zone) or either trigger, at rest closed and fully in fully spread. The pad
// takes over whenever it moves; the next press of the pointer takes the shoes back.
//
// With the player's setting for stepping keys, the arrow keys no longer drag: each press of Right
// or Left moves the spread one step, sized to the next double column (see SpreadSteps).
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace hb {
class GameObject;
class InputState;
}  // namespace hb

class ShoeControler : public hb::Component {
 public:
  static constexpr float kDefaultSensitivity = 0.25f;  // when "CONTROL_SPEED" was never stored
  static constexpr float kPadDeadZone = 0.15f;         // of the stick's travel, ignored at rest

  // The pad's spread this frame, 0 (closed) to 1 (fully spread).
  static float PadAmount(const hb::InputState& input);
  // The stick position that gives `amount` (the inverse of PadAmount for the stick).
  static float StickFor(float amount);

  // Authored.
  hb::Ref<hb::GameObject> Shoe1;  // left carrier
  hb::Ref<hb::GameObject> Shoe2;  // right carrier
  float withShoe = 5;

  float sensitivity = kDefaultSensitivity;

  void SetDistanceShoe(float amount);

  void Start() override;
  void Update() override;
  void OnDestroy() override;

  bool KeySteps() const { return keySteps; }

  bool IsPress() const { return isPress; }
  float TmpDistance() const { return tmpDistance; }
  float TmpShoeDistance() const { return tmpShoeDistance; }

 private:
  void SetCarriers(float offset);
  bool SteerByPad(const hb::InputState& input);  // true while the pad has the shoes
  void StepByKeys(const hb::InputState& input);

  bool isPress = false;
  float mousePos1 = 0;
  float mousePos2 = 0;
  float tmpDistance = 0;
  float distanceShoe = 0;
  float tmpShoeDistance = 0;
  bool keySteps = false;
  bool padSteering = false;
  float padAmount = 0;
};
