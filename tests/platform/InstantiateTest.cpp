// Templates instantiated under a parent at a world position keep their own authored rotation.
#include <gtest/gtest.h>

#include "platform/scene/Engine.h"

namespace {

TEST(Instantiate, AtAWorldPositionUnderAMovedParentKeepingTheTemplateRotation) {
  hb::Engine engine;
  hb::GameObject& map = hb::GameObject::Create("map");
  map.GetTransform().SetPosition({0, 0, -30});
  hb::Template column{"Column", [](hb::GameObject& root) { root.GetTransform().SetLocalEulerAngles({0, 90, 0}); }};
  hb::GameObject& placed = engine.Instantiate(column, &map, {1, 2, 12});
  EXPECT_EQ(placed.Parent(), &map);
  EXPECT_EQ(placed.GetTransform().Position(), (hb::Vec3{1, 2, 12}));
  EXPECT_EQ(placed.GetTransform().LocalPosition(), (hb::Vec3{1, 2, 42}));
  EXPECT_EQ(placed.GetTransform().LocalEulerAngles(), (hb::Vec3{0, 90, 0}));
}

}  // namespace
