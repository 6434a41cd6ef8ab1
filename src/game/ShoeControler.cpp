/*
 * Turns pointer drags, pad axes and arrow presses into one spread, which SetCarriers mirrors onto
 * the two carriers. A running frame handles key steps first, then the pad, and reaches the drag
 * only while the pad is not steering. Drags and key steps read the current spread back from
 * Shoe2's local x, so each continues from where another input left it. Start has to come before
 * Update, because it sets the scale that drags divide by.
 */
#include "game/ShoeControler.h"

#include <algorithm>
#include <cmath>

#include "game/GameManager.h"
#include "game/SettingControl.h"
#include "game/ShoeAniEvent.h"
#include "game/SpreadSteps.h"
#include "platform/io/PlayerPrefs.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "settings/PlayerSettings.h"

void ShoeControler::Start() {
  sensitivity = SettingControl::StoredSpeed(kDefaultSensitivity);
  // Spread per screen width of drag: 5 / 0.25 = 20, so dragging a tenth of the width moves each
  // carrier 2 units.
  tmpShoeDistance = withShoe / sensitivity;
  keySteps = PlayerSettings::KeySteps(GetEngine().Prefs());
  // The arrow keys are this component's while it steps; the virtual pointer rests meanwhile.
  if (keySteps) GetEngine().Input().SetArrowKeysDrag(false);
}

void ShoeControler::OnDestroy() {
  if (keySteps) GetEngine().Input().SetArrowKeysDrag(true);
}

float ShoeControler::PadAmount(const hb::InputState& input) {
  // Rescaled so the spread grows from 0 at the dead zone's edge instead of jumping: 0.575 gives
  // 0.425 / 0.85 = 0.5. A resting or left-pushed stick comes out negative and is clamped to 0.
  const float stick = (input.PadAxis("leftx") - kPadDeadZone) / (1 - kPadDeadZone);
  const float trigger = std::max(input.PadAxis("lefttrigger"), input.PadAxis("righttrigger"));
  return std::clamp(std::max(stick, trigger), 0.0f, 1.0f);
}

float ShoeControler::StickFor(float amount) {
  return kPadDeadZone + std::clamp(amount, 0.0f, 1.0f) * (1 - kPadDeadZone);
}

bool ShoeControler::SteerByPad(const hb::InputState& input) {
  const float amount = PadAmount(input);
  // Only a change claims the shoes, so a pad at rest, or held still after a press, leaves them to
  // the pointer.
  if (amount != padAmount) {
    padAmount = amount;
    padSteering = true;
    isPress = false;  // a drag under way gives way
  }
  if (input.PointerDown()) padSteering = false;
  if (padSteering) SetCarriers(withShoe * padAmount);
  return padSteering;
}

void ShoeControler::StepByKeys(const hb::InputState& input) {
  // Both keys pressed in the same frame cancel out.
  const int direction = (input.KeyDown("right") ? 1 : 0) - (input.KeyDown("left") ? 1 : 0);
  if (direction == 0 || !Shoe2) return;
  GameManager* game = GameManager::Instance();
  const hb::GameObject* target = game && game->shoe1Event ? game->shoe1Event->nextColumTranform.Get() : nullptr;
  const float step = game ? SpreadSteps::StepSize(target, game->listColumns) : 0;
  SetCarriers(SpreadSteps::Next(Shoe2->GetTransform().LocalPosition().x, step, direction, withShoe));
  // SteerByPad runs next in the same frame and would otherwise overwrite the step with the pad's
  // old amount.
  padSteering = false;
}

void ShoeControler::Update() {
  GameManager* game = GameManager::Instance();
  if (!game || !game->isStart) return;
  if (game->IsRunPaused()) {
    // The finger that was dragging lifted while the game was not looking (the window lost its
    // focus): the next touch after the pause starts a new drag from the shoes' spread.
    isPress = false;
    return;
  }
  const hb::InputState& input = GetEngine().Input();
  if (keySteps) StepByKeys(input);
  if (SteerByPad(input)) return;
  if (!isPress) {
    if (input.PointerDown()) {
      hb::Time::SetTimeScale(1);
      isPress = true;
      mousePos1 = input.PointerPosition().x;
      // The present spread expressed as drag: a spread of 2 at scale 20 is 0.1, which is added to
      // the new drag so the shoes don't jump.
      tmpDistance = (Shoe2 ? Shoe2->GetTransform().LocalPosition().x : 0) / tmpShoeDistance;
    }
  } else if (input.PointerUp()) {
    isPress = false;
  } else {
    mousePos2 = input.PointerPosition().x;
    distanceShoe = (mousePos2 - mousePos1) / input.ScreenSize().x;
    SetDistanceShoe(distanceShoe + tmpDistance);
  }
}

void ShoeControler::SetDistanceShoe(float amount) {
  if (amount > sensitivity) {
    SetCarriers(withShoe);
  } else if (amount > 0) {
    SetCarriers(tmpShoeDistance * amount);
  } else {
    // Dropping the carried-over part means the rest of this drag counts from the press point
    // alone.
    SetCarriers(0);
    tmpDistance = 0;
  }
}

void ShoeControler::SetCarriers(float offset) {
  for (auto [carrier, sign] : {std::pair{Shoe1.Get(), -1.0f}, std::pair{Shoe2.Get(), 1.0f}}) {
    if (!carrier) continue;
    hb::Vec3 p = carrier->GetTransform().LocalPosition();
    carrier->GetTransform().SetLocalPosition({sign * offset, p.y, p.z});
  }
}
