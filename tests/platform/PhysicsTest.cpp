// Rigid bodies and trigger enters: which pairs report, when, and to whom.
#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Engine.h"
#include "platform/scene/HeadlessBackend.h"

namespace {

using hb::BoxCollider;
using hb::Collider;
using hb::Engine;
using hb::GameObject;
using hb::Rigidbody;
using hb::Vec3;

// Notes "<own object>:<other object>" for every trigger enter it is told about.
struct ContactLog : hb::Component {
  explicit ContactLog(std::vector<std::string>& log) : log_(log) {}
  void OnTriggerEnter(Collider& other) override {
    log_.push_back(GetGameObject().Name() + ":" + other.GetGameObject().Name());
  }
  std::vector<std::string>& log_;
};

struct Side {
  bool trigger;
  bool body;
};

GameObject& MakeBox(std::vector<std::string>& log, const std::string& name, Vec3 at, Side side) {
  GameObject& object = GameObject::Create(name);
  object.GetTransform().SetPosition(at);
  object.AddComponent<BoxCollider>(Vec3{}, Vec3{1, 1, 1}, side.trigger);
  if (side.body) {
    auto& body = object.AddComponent<Rigidbody>();
    body.SetIsKinematic(true);
  }
  object.AddComponent<ContactLog>(log);
  return object;
}

TEST(Physics, WhichOverlappingPairsReport) {
  struct Case {
    const char* what;
    Side a, b;
    bool reports;
  };
  const Case cases[] = {
      {"trigger with body meets plain collider", {true, true}, {false, false}, true},
      {"trigger meets plain collider with body", {true, false}, {false, true}, true},
      {"two triggers, one body", {true, false}, {true, true}, true},
      {"two triggers without a body", {true, false}, {true, false}, false},
      {"two plain colliders with bodies", {false, true}, {false, true}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> log;
    Engine engine;
    MakeBox(log, "a", {0, 0, 0}, c.a);
    MakeBox(log, "b", {0.5f, 0.5f, 0}, c.b);
    engine.Frame();
    engine.Frame();
    if (c.reports)
      EXPECT_EQ(log, (std::vector<std::string>{"a:b", "b:a"}));  // once, both sides
    else
      EXPECT_TRUE(log.empty());
  }
}

TEST(Physics, ReportsOncePerOverlapStartAndAgainAfterSeparating) {
  std::vector<std::string> log;
  Engine engine;
  MakeBox(log, "trigger", {0, 0, 0}, {true, true});
  GameObject& mover = MakeBox(log, "mover", {0.9f, 0, 0}, {false, false});
  for (int i = 0; i < 5; ++i) engine.Frame();
  EXPECT_EQ(log.size(), 2u);
  mover.GetTransform().SetPosition({1.0f, 0, 0});  // faces touching: no longer overlapping
  engine.Frame();
  mover.GetTransform().SetPosition({0.2f, 0, 0});
  engine.Frame();
  engine.Frame();
  EXPECT_EQ(log, (std::vector<std::string>{"trigger:mover", "mover:trigger", "trigger:mover", "mover:trigger"}));
}

TEST(Physics, SwitchedOffCollidersAreNotExaminedAndReportWhenSwitchedOnOverlapping) {
  std::vector<std::string> log;
  Engine engine;
  MakeBox(log, "shoe", {0, 0, 0}, {true, true});
  GameObject& column = MakeBox(log, "column", {0, 0, 0}, {true, true});
  auto& collider = *column.GetComponent<BoxCollider>();
  collider.SetEnabled(false);
  GameObject& hidden = MakeBox(log, "hidden", {0, 0, 0}, {true, true});
  hidden.SetActive(false);
  for (int i = 0; i < 3; ++i) engine.Frame();
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(engine.Physics().LiveColliderCount(), 1);

  collider.SetEnabled(true);  // already overlapping the shoe: the contact is reported
  engine.Frame();
  EXPECT_EQ(log, (std::vector<std::string>{"shoe:column", "column:shoe"}));

  collider.SetEnabled(false);
  engine.Frame();
  collider.SetEnabled(true);  // switching off forgot the contact, so it is new again
  hidden.SetActive(true);
  engine.Frame();
  EXPECT_EQ(log.size(), 2u + 6u);  // column-shoe again, plus hidden with shoe and with column
}

TEST(Physics, ThousandsOfInactiveCollidersAreNotOnTheLiveList) {
  std::vector<std::string> log;
  Engine engine;
  GameObject& map = GameObject::Create("map");
  for (int i = 0; i < 3000; ++i) {
    GameObject& column = engine.ActiveScene().CreateObject("c", &map);
    column.AddComponent<BoxCollider>(Vec3{}, Vec3{1, 1, 1}, true);
    column.AddComponent<Rigidbody>();
    column.SetActive(i < 3);
  }
  EXPECT_EQ(engine.Physics().LiveColliderCount(), 3);
  EXPECT_EQ(engine.Physics().LiveBodyCount(), 3);
}

TEST(Physics, ContactSwitchedOffByAnEarlierCallbackIsNotReported) {
  std::vector<std::string> log;
  Engine engine;
  // The shoe disables itself on its first contact, as a landing column does.
  struct OffOnFirstContact : hb::Component {
    void OnTriggerEnter(Collider&) override { GetComponent<BoxCollider>()->SetEnabled(false); }
  };
  GameObject& shoe = MakeBox(log, "shoe", {0, 0, 0}, {true, true});
  shoe.AddComponent<OffOnFirstContact>();
  MakeBox(log, "left", {-0.4f, 0, 0}, {false, false});  // met first: the sweep runs along x
  MakeBox(log, "right", {0.4f, 0, 0}, {false, false});
  engine.Frame();
  // Both sides of the first contact are told; the shoe's second contact is gone with it.
  ASSERT_EQ(log.size(), 2u);
  for (const std::string& entry : log) EXPECT_EQ(entry.find("right"), std::string::npos) << entry;
  EXPECT_EQ(engine.Physics().ContactCount(), 0);
}

TEST(Physics, ARigidBodyOnAnAncestorCountsAndIsTold) {
  std::vector<std::string> log;
  Engine engine;
  GameObject& shoe = GameObject::Create("shoeRig");
  shoe.AddComponent<Rigidbody>().SetIsKinematic(true);
  shoe.AddComponent<ContactLog>(log);
  GameObject& foot = engine.ActiveScene().CreateObject("foot", &shoe);
  foot.AddComponent<BoxCollider>(Vec3{}, Vec3{1, 1, 1}, false);
  MakeBox(log, "target", {0, 0.5f, 0}, {true, false});
  engine.Frame();
  EXPECT_EQ(log, (std::vector<std::string>{"shoeRig:target", "target:foot"}));
}

TEST(Physics, BodiesFallWithGravityMoveWithVelocityAndKinematicOnesStay) {
  Engine engine;  // 60 frames a second
  GameObject& falling = GameObject::Create("falling");
  falling.AddComponent<Rigidbody>();
  GameObject& map = GameObject::Create("map");
  auto& mapBody = map.AddComponent<Rigidbody>();
  mapBody.SetUseGravity(false);
  mapBody.SetVelocity({0, 0, -6});
  GameObject& column = engine.ActiveScene().CreateObject("column", &map);
  column.GetTransform().SetLocalPosition({0, 0, 10});
  auto& columnBody = column.AddComponent<Rigidbody>();
  columnBody.SetIsKinematic(true);  // rides on the map

  for (int i = 0; i < 60; ++i) engine.Frame();
  EXPECT_NEAR(falling.GetComponent<Rigidbody>()->Velocity().y, -9.81f, 1e-3f);
  EXPECT_NEAR(falling.GetTransform().Position().y, -0.5f * 9.81f, 0.1f);  // ½ g t² after 1 s
  EXPECT_NEAR(map.GetTransform().Position().z, -6.0f, 1e-3f);
  EXPECT_NEAR(column.GetTransform().Position().z, 4.0f, 1e-3f);

  columnBody.SetIsKinematic(false);  // the column drops off the map
  for (int i = 0; i < 30; ++i) engine.Frame();
  EXPECT_LT(column.GetTransform().Position().y, -1.0f);
  EXPECT_NEAR(column.GetTransform().Position().z, 1.0f, 1e-3f);  // still carried along z by the map
}

// A shoe (thin trigger with a body) stands still while a thin box carried by a moving "map" body
// passes it: the whole overlap lasts 0.02 s, far less than the longer steps.
TEST(Physics, AnOverlapThatBeginsAndEndsInsideOneStepIsReportedOnceAtAnyStepLength) {
  for (double step : {1.0 / 240, 1.0 / 60, 0.05, 0.1, 0.2, 1.0 / 3}) {
    SCOPED_TRACE("step " + std::to_string(step));
    std::vector<std::string> log;
    Engine engine({.backend = std::make_unique<hb::HeadlessBackend>(step)});
    GameObject& shoe = GameObject::Create("shoe");
    shoe.AddComponent<BoxCollider>(Vec3{}, Vec3{1, 1, 0.1f}, true);
    shoe.AddComponent<Rigidbody>().SetUseGravity(false);
    shoe.AddComponent<ContactLog>(log);
    GameObject& map = GameObject::Create("map");
    map.GetTransform().SetPosition({0, 0, 3});
    auto& body = map.AddComponent<Rigidbody>();
    body.SetUseGravity(false);
    body.SetVelocity({0, 0, -10});
    GameObject& column = engine.ActiveScene().CreateObject("column", &map);
    column.AddComponent<BoxCollider>(Vec3{}, Vec3{1, 1, 0.1f}, true);
    column.AddComponent<ContactLog>(log);
    engine.RunFor(0.6);
    std::sort(log.begin(), log.end());
    EXPECT_EQ(log, (std::vector<std::string>{"column:shoe", "shoe:column"}));
    EXPECT_LT(map.GetTransform().Position().z, -2.0f);  // it went right past
  }
}

// Where the path of the step starts: code that moves an object between steps has put it there
// before the step begins (a steered shoe is steered for the whole next step), and a body moved
// by its velocity sweeps from there.
TEST(Physics, CodeMovesBetweenStepsAreWhereTheStepStarts) {
  struct Case {
    const char* what;
    float shoeX;  // where code puts the shoe after the first step
    bool reports;
  };
  for (const Case c : {Case{"moved into the column's lane", 0, true}, Case{"moved out of it", 3, false}}) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> log;
    Engine engine({.backend = std::make_unique<hb::HeadlessBackend>(1.0 / 3)});
    GameObject& shoe = GameObject::Create("shoe");
    shoe.GetTransform().SetPosition({3.0f - c.shoeX, 0, 0});
    shoe.AddComponent<BoxCollider>(Vec3{}, Vec3{1, 1, 0.1f}, true);
    shoe.AddComponent<Rigidbody>().SetIsKinematic(true);
    shoe.AddComponent<ContactLog>(log);
    GameObject& column = GameObject::Create("column");
    column.GetTransform().SetPosition({0, 0, 0.3f});
    column.AddComponent<BoxCollider>(Vec3{}, Vec3{1, 1, 0.1f}, true);
    auto& body = column.AddComponent<Rigidbody>();
    body.SetUseGravity(false);
    engine.Frame();  // the step sees the shoe where it first stood
    shoe.GetTransform().SetPosition({c.shoeX, 0, 0});
    body.SetVelocity({0, 0, -6});  // passes the shoe a tenth to a fifth into the next step
    engine.Frame();
    EXPECT_EQ(log.size(), c.reports ? 1u : 0u);
  }
}

// One long step carries a box past two others: they are told in the order the box meets them,
// whatever order the colliders were made in.
TEST(Physics, EntersOfOneStepAreToldInTheOrderTheyHappen) {
  std::vector<std::string> log;
  Engine engine({.backend = std::make_unique<hb::HeadlessBackend>(1.0 / 3)});
  MakeBox(log, "far", {0, 0, -2.5f}, {true, false});
  MakeBox(log, "near", {0, 0, -1}, {true, false});
  GameObject& mover = GameObject::Create("mover");
  mover.GetTransform().SetPosition({0, 0, 1.5f});
  mover.AddComponent<BoxCollider>(Vec3{}, Vec3{1, 1, 1}, false);
  auto& body = mover.AddComponent<Rigidbody>();
  body.SetUseGravity(false);
  body.SetVelocity({0, 0, -15});
  engine.Frame();
  EXPECT_EQ(log, (std::vector<std::string>{"near:mover", "far:mover"}));
}

// A landing switches the next column on, as the game's columns do: in one long step that carries
// three columns past the shoe, each is met in turn. A column that its body carried past the shoe
// before the moment it was switched on is not met.
TEST(Physics, AColliderSwitchedOnByACallbackJoinsTheRestOfTheStep) {
  struct SwitchOnNext : hb::Component {
    std::vector<std::string>* log = nullptr;
    hb::Ref<BoxCollider> next;
    void OnTriggerEnter(Collider& other) override {
      log->push_back(GetGameObject().Name() + ":" + other.GetGameObject().Name());
      GetComponent<BoxCollider>()->SetEnabled(false);
      if (next) next->SetEnabled(true);
    }
  };
  struct Case {
    float thirdZ;  // where the third column stands on the map
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {3.0f, {"c1:shoe", "c2:shoe", "c3:shoe"}},
      {0.5f, {"c1:shoe", "c2:shoe"}},  // the third passed the shoe before the second was met
  };
  for (const Case& c : cases) {
    std::vector<std::string> log;
    Engine engine({.backend = std::make_unique<hb::HeadlessBackend>(1.0 / 3)});
    GameObject& shoe = GameObject::Create("shoe");
    shoe.AddComponent<BoxCollider>(Vec3{}, Vec3{1, 1, 0.1f}, true);
    shoe.AddComponent<Rigidbody>().SetIsKinematic(true);
    GameObject& map = GameObject::Create("map");
    auto& body = map.AddComponent<Rigidbody>();
    body.SetUseGravity(false);
    body.SetVelocity({0, 0, -12});  // 4 units in the step
    hb::Ref<BoxCollider> next;
    const float at[] = {1.0f, 2.0f, c.thirdZ};
    for (int i = 2; i >= 0; --i) {  // the last first, so each can name its successor
      GameObject& column = engine.ActiveScene().CreateObject("c" + std::to_string(i + 1), &map);
      column.GetTransform().SetLocalPosition({0, 0, at[i]});
      auto& collider = column.AddComponent<BoxCollider>(Vec3{}, Vec3{1, 1, 0.1f}, true);
      collider.SetEnabled(i == 0);
      column.AddComponent<Rigidbody>().SetIsKinematic(true);  // rides on the map, as column parts do
      auto& part = column.AddComponent<SwitchOnNext>();
      part.log = &log;
      part.next = next;
      next = &collider;
    }
    engine.Frame();
    EXPECT_EQ(log, c.expected) << "third at " << c.thirdZ;
  }
}

// A driven body goes where its driver says, however far, and its colliders are swept on the way;
// a driver that answers nothing leaves the step to the velocity.
TEST(Physics, ADrivenBodyGoesWhereItsDriverSaysAndSweepsItsColliders) {
  std::vector<std::string> log;
  Engine engine;
  MakeBox(log, "shoe", {0, 0, 0}, {true, true});
  GameObject& map = GameObject::Create("map");
  map.GetTransform().SetPosition({0, 0, 5});
  auto& body = map.AddComponent<Rigidbody>();
  body.SetUseGravity(false);
  body.SetVelocity({0, 0, -1});
  GameObject& column = engine.ActiveScene().CreateObject("column", &map);
  column.AddComponent<BoxCollider>(Vec3{}, Vec3{1, 1, 0.1f}, false);
  std::optional<Vec3> target = Vec3{0, 0, -20};
  body.SetDriver([&target] { return target; });
  engine.Frame();
  EXPECT_EQ(map.GetTransform().Position(), (Vec3{0, 0, -20}));
  EXPECT_EQ(log, (std::vector<std::string>{"shoe:column"}));
  target.reset();
  engine.Frame();
  EXPECT_NEAR(map.GetTransform().Position().z, -20 - 1.0f / 60, 1e-4f);
}

TEST(Physics, FirstOverlapOfTwoSweptBoxes) {
  using hb::Bounds;
  using hb::PhysicsWorld;
  const Bounds unit{{0, 0, 0}, {1, 1, 1}};
  auto at = [](Vec3 c) { return Bounds{c, {1, 1, 1}}; };
  // Passing straight through: the overlap starts when the faces meet, a quarter of the way.
  EXPECT_NEAR(*PhysicsWorld::FirstOverlap(at({0, 0, 2}), at({0, 0, -2}), unit, unit), 0.25f, 1e-6f);
  EXPECT_EQ(PhysicsWorld::FirstOverlap(at({0, 0, 2}), at({0, 0, -2}), unit, unit, 0.8f), std::nullopt);  // over by then
  EXPECT_EQ(*PhysicsWorld::FirstOverlap(unit, unit, at({0.5f, 0, 0}), at({0.5f, 0, 0})),
            0.0f);  // overlapping throughout
  EXPECT_EQ(PhysicsWorld::FirstOverlap(at({0, 0, 2}), at({0, 0, 1}), unit, unit), std::nullopt);   // ends touching
  EXPECT_EQ(PhysicsWorld::FirstOverlap(at({2, 0, 2}), at({2, 0, -2}), unit, unit), std::nullopt);  // passes beside
  // Both moving: they cross at the middle of the step, even though neither end overlaps.
  EXPECT_NEAR(*PhysicsWorld::FirstOverlap(at({-2, 0, 0}), at({2, 0, 0}), at({2, 0, 0.2f}), at({-2, 0, 0.2f})), 0.375f,
              1e-6f);
}

TEST(Physics, ScaledAndQuarterTurnedBoxesHaveTheirWorldBounds) {
  Engine engine;
  GameObject& parent = GameObject::Create("parent");
  parent.GetTransform().SetLocalScale({2, 2, 2});
  GameObject& child = engine.ActiveScene().CreateObject("child", &parent);
  child.GetTransform().SetLocalPosition({1, 0, 0});
  child.GetTransform().SetLocalEulerAngles({0, 0, 90});
  auto& box = child.AddComponent<BoxCollider>(Vec3{0.5f, 0, 0}, Vec3{1, 3, 1});
  hb::Bounds b = box.WorldBounds();
  // Centre: (1 + turned (0.5, 0)) × 2 = (2, 1); the turned 1×3 box scaled by 2 spans 6 × 2.
  EXPECT_NEAR(b.center.x, 2, 1e-4f);
  EXPECT_NEAR(b.center.y, 1, 1e-4f);
  EXPECT_NEAR(b.size.x, 6, 1e-4f);
  EXPECT_NEAR(b.size.y, 2, 1e-4f);
}

}  // namespace
