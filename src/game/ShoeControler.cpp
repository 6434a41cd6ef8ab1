#include "game/ShoeControler.h"

#include "game/GameManager.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/io/PlayerPrefs.h"
#include "platform/scene/Time.h"
#include "game/SettingControl.h"

void ShoeControler::Start() {
  sensitivity = SettingControl::StoredSpeed(kDefaultSensitivity);
  tmpShoeDistance = withShoe / sensitivity;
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
  if (!isPress) {
    if (input.PointerDown()) {
      hb::Time::SetTimeScale(1);
      isPress = true;
      mousePos1 = input.PointerPosition().x;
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
