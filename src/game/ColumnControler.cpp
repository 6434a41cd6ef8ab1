#include "game/ColumnControler.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Random.h"

void ColumnControler::Awake() {
  // An empty palette would leave the draw without an entry: keep the colour as authored.
  if (!listColorsOp3.empty()) Columncolor = listColorsOp3[hb::Random::Range(0, static_cast<int>(listColorsOp3.size()))];
  if (single) return;
  isMove = false;
  hb::GameObject* left = GetGameObject().GetChild(0);
  hb::GameObject* right = GetGameObject().GetChild(1);
  if (!left || !right) return;
  left->GetTransform().SetLocalPosition({-1.9f, 0, 0});
  right->GetTransform().SetLocalPosition({1.9f, 0, 0});
  distanceCol = hb::Random::Range(0, 7);
  // NOLINTNEXTLINE(bugprone-integer-division): the halves are whole on purpose
  const float h = static_cast<float>(distanceCol / 2);  // whole halves: 0, 0, 1, 1, 2, 2, 3
  left->GetTransform().Translate({-h, 0, 0});
  right->GetTransform().Translate({h, 0, 0});
}
