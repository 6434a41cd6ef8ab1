// Times PhysicsWorld::Step on a level-like scene (a moving map of trigger columns with kinematic
// bodies, a shoe and the ground) and prints ratios against peers measured in the same run:
//   - a brute-force check of every pair of the same world boxes (what the sweep saves);
//   - the same level with 3000 inactive columns added (should cost nothing: ratio near 1).
#include <chrono>
#include <cstdio>
#include <vector>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Engine.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Level {
  hb::GameObject* map = nullptr;
  std::vector<hb::BoxCollider*> colliders;
};

Level Build(hb::Engine& engine, int activeColumns, int inactiveColumns) {
  Level level;
  hb::Scene& scene = engine.ActiveScene();
  level.map = &hb::GameObject::Create("map");
  auto& body = level.map->AddComponent<hb::Rigidbody>();
  body.SetUseGravity(false);
  body.SetVelocity({0, 0, -6});
  for (int i = 0; i < activeColumns + inactiveColumns; ++i) {
    hb::GameObject& column = scene.CreateObject("c", level.map);
    column.GetTransform().SetLocalPosition({static_cast<float>(i % 3) * 2 - 2, 0, 4.0f * i});
    column.AddComponent<hb::Rigidbody>().SetIsKinematic(true);
    level.colliders.push_back(&column.AddComponent<hb::BoxCollider>(hb::Vec3{}, hb::Vec3{1.8f, 1, 1}, true));
    column.SetActive(i < activeColumns);
  }
  hb::GameObject& shoe = hb::GameObject::Create("shoe");
  shoe.AddComponent<hb::Rigidbody>().SetIsKinematic(true);
  level.colliders.push_back(&shoe.AddComponent<hb::BoxCollider>(hb::Vec3{}, hb::Vec3{0.5f, 0.5f, 0.5f}, false));
  hb::GameObject& ground = hb::GameObject::Create("ground");
  ground.GetTransform().SetPosition({0, -3, 0});
  level.colliders.push_back(&ground.AddComponent<hb::BoxCollider>(hb::Vec3{}, hb::Vec3{100, 1, 4}, false));
  return level;
}

template <typename F>
double SecondsPerCall(int calls, F f) {
  auto start = Clock::now();
  for (int i = 0; i < calls; ++i) f();
  return std::chrono::duration<double>(Clock::now() - start).count() / calls;
}

}  // namespace

int main() {
  constexpr int kActive = 200, kInactive = 3000, kSteps = 2000;
  double sweep = 0, brute = 0, withInactive = 0;
  std::size_t overlaps = 0;
  {
    hb::Engine engine;
    Level level = Build(engine, kActive, 0);
    SecondsPerCall(kSteps, [&] { engine.Physics().Step(1.0f / 60); });  // warm-up
    sweep = SecondsPerCall(kSteps, [&] { engine.Physics().Step(1.0f / 60); });
    // The peer: the same world boxes, every pair tested.
    brute = SecondsPerCall(kSteps, [&] {
      std::vector<hb::Bounds> boxes;
      for (hb::BoxCollider* c : level.colliders)
        if (c->IsActiveAndEnabled()) boxes.push_back(c->WorldBounds());
      for (std::size_t i = 0; i < boxes.size(); ++i)
        for (std::size_t j = i + 1; j < boxes.size(); ++j) overlaps += boxes[i].Intersects(boxes[j]);
    });
  }
  {
    hb::Engine engine;
    Build(engine, kActive, kInactive);
    SecondsPerCall(kSteps, [&] { engine.Physics().Step(1.0f / 60); });  // warm-up
    withInactive = SecondsPerCall(kSteps, [&] { engine.Physics().Step(1.0f / 60); });
  }
  std::printf("physics step, %d active colliders: %.2f us\n", kActive + 2, sweep * 1e6);
  std::printf("all-pairs check of the same boxes / sweep step: %.2f\n", brute / sweep);
  std::printf("step with %d inactive columns added / without: %.2f\n", kInactive, withInactive / sweep);
  std::printf("(%zu overlaps seen by the peer)\n", overlaps);
  return 0;
}
