/*
 * Dresses a segment once, at Start, with templates instantiated under it, and records its place
 * among its siblings.
 */
#include "game/GenerateColumn.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Random.h"

void GenerateColumn::Start() {
  hb::Engine& engine = GetEngine();
  // The authored list is never empty; an empty one dresses nothing.
  if (!columnObjs.empty())
    engine.Instantiate(columnObjs[static_cast<std::size_t>(hb::Random::Range(0, static_cast<int>(columnObjs.size())))],
                       &GetGameObject());
  index = GetGameObject().SiblingIndex();
  // One draw settles both chance and side: 0 puts the model at x = -9, 1 at x = 9, and 2 to 9 add
  // none.
  const int r = hb::Random::Range(0, 10);
  if ((r == 0 || r == 1) && ModelPreb.build) {
    const float z = GetTransform().Position().z;
    const float yaw = static_cast<float>(hb::Random::Range(0, 360));
    engine.Instantiate(ModelPreb, &GetGameObject(), {r == 0 ? -9.0f : 9.0f, -1.0f, z}, {0, yaw, 0});
  }
}
