// The engine features working together the way a level uses them: a target column on a moving
// map meets the shoe, plays its hit animation, drops at the animation's end event and is
// destroyed a second later.
#include <memory>

#include <gtest/gtest.h>

#include "platform/anim/Animator.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Engine.h"

namespace {

using hb::Engine;
using hb::GameObject;
using hb::Vec3;

struct LandingPart : hb::Component {
  int landings = 0;
  int ends = 0;
  double landedAt = -1, endedAt = -1;
  void OnTriggerEnter(hb::Collider& other) override {
    if (!other.GetGameObject().CompareTag("Shoe")) return;
    ++landings;
    landedAt = GetEngine().Clock().Time();
    GetComponent<hb::BoxCollider>()->SetEnabled(false);
    GetComponent<hb::Animator>()->SetEnabled(true);
  }
  bool ReceiveMessage(const std::string& method, const std::string&) override {
    if (method != "EventTriggerShoeEnd") return false;
    ++ends;
    endedAt = GetEngine().Clock().Time();
    GetComponent<hb::Animator>()->SetEnabled(false);
    auto* body = GetComponent<hb::Rigidbody>();
    body->SetUseGravity(true);
    body->SetIsKinematic(false);
    hb::Destroy(*GetGameObject().Parent(), 1);
    return true;
  }
};

TEST(EngineFlow, ColumnLandsAnimatesDropsAndGoes) {
  Engine engine;  // 60 frames a second
  GameObject& shoe = GameObject::Create("shoe");
  shoe.SetTag("Shoe");
  shoe.AddComponent<hb::BoxCollider>(Vec3{}, Vec3{0.5f, 0.5f, 0.5f});
  shoe.AddComponent<hb::Rigidbody>().SetIsKinematic(true);

  GameObject& map = GameObject::Create("map");
  auto& mapBody = map.AddComponent<hb::Rigidbody>();
  mapBody.SetUseGravity(false);

  auto hit = std::make_shared<hb::AnimationClip>("Hit", 0.5f);
  hit->AddCurve("", hb::AnimatedProperty::LocalScaleY, {{0, 1}, {0.25f, 0.6f}, {0.5f, 1}});
  hit->AddEvent(0.5f, "EventTriggerShoeEnd");
  hb::Template column{"Column", [&](GameObject& root) {
                        GameObject& part = root.GetScene().CreateObject("part", &root);
                        auto& trigger = part.AddComponent<hb::BoxCollider>(Vec3{}, Vec3{1, 1, 1}, true);
                        trigger.SetEnabled(false);  // switched on when the column becomes the target
                        auto& body = part.AddComponent<hb::Rigidbody>();
                        body.SetIsKinematic(true);
                        body.SetUseGravity(false);
                        auto& animator = part.AddComponent<hb::Animator>();
                        animator.AddState({.name = "Hit", .clip = hit});
                        animator.SetEnabled(false);
                        part.AddComponent<LandingPart>();
                      }};
  GameObject& root = engine.Instantiate(column, &map, {0, 0, 3});
  hb::Ref<GameObject> rootRef(&root);
  GameObject& part = *root.GetChild(0);
  auto& logic = *part.GetComponent<LandingPart>();

  part.GetComponent<hb::BoxCollider>()->SetEnabled(true);
  mapBody.SetVelocity({0, 0, -6});
  engine.RunFor(0.25);  // the part's near face reaches the shoe's far face after 2.25 / 6 s
  EXPECT_EQ(logic.landings, 0);
  engine.RunFor(0.25);
  EXPECT_EQ(logic.landings, 1);
  EXPECT_NEAR(logic.landedAt, 0.375, 1.0 / 60 + 1e-6);

  engine.RunFor(0.75);
  EXPECT_EQ(logic.landings, 1);  // its trigger went off at the landing
  EXPECT_EQ(logic.ends, 1);
  EXPECT_NEAR(logic.endedAt - logic.landedAt, 0.5, 1.0 / 60 + 1e-6);
  EXPECT_LT(part.GetTransform().Position().y, -0.1f);  // falling

  engine.RunFor(1.0);
  EXPECT_FALSE(rootRef);
  EXPECT_EQ(engine.Physics().LiveColliderCount(), 1);  // the shoe's
  EXPECT_EQ(engine.Animators().LiveCount(), 0);
}

}  // namespace
