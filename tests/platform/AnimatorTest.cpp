// Animators: parameter-driven states, clip curves on children, clip events and enable-restart.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/anim/Animator.h"
#include "platform/io/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/MeshRenderer.h"
#include "platform/scene/SpriteRenderer.h"

namespace {

using hb::AnimatedProperty;
using hb::AnimationClip;
using hb::Animator;
using hb::Engine;
using hb::GameObject;

// Writes down the messages it receives; optionally switches its animator off on one of them.
struct MessageLog : hb::Component {
  std::vector<std::string> received;
  std::string stopOn;
  bool ReceiveMessage(const std::string& method, const std::string& argument) override {
    // A message without an argument is noted by its bare name, "Begin"; one with an argument as
    // "EventTriggerShoeEnd(x)".
    received.push_back(method + (argument.empty() ? "" : "(" + argument + ")"));
    // Runs inside the animator's own event call, so the animator must cope with being disabled in
    // the middle of an update. The animator has to sit on the same object as this component.
    if (method == stopOn) GetComponent<Animator>()->SetEnabled(false);
    return true;
  }
};

TEST(Animator, ParameterDrivenStatePosesTheClipAtTheParameter) {
  Engine engine;
  auto hop = std::make_shared<AnimationClip>("Hop", 2.0f);
  // The path names a child of the animator's object, and the keys are pairs of seconds and value:
  // up to 4 at one second, back to 0 at two.
  hop->AddCurve("body", AnimatedProperty::LocalPositionY, {{0, 0}, {1, 4}, {2, 0}});
  GameObject& shoe = GameObject::Create("shoe");
  GameObject& body = engine.ActiveScene().CreateObject("body", &shoe);
  auto& animator = shoe.AddComponent<Animator>();
  animator.AddState({.name = "Idle"});
  animator.AddState({.name = "ShoeJump", .clip = hop, .timeParameter = "speed"});

  animator.SetFloat("speed", 0);
  animator.Play("ShoeJump");
  struct Step {
    float speed, y;
  };
  // The parameter is a fraction of the two-second clip: 0.25 is 0.5 s and gives y 2, 0.1 is 0.2 s
  // and gives 0.8. At 1.5 the pose holds the last key while NormalizedTime still reports 1.5. The
  // step back to 0.1 shows that nothing accumulates.
  for (Step step : {Step{0.25f, 2}, Step{0.5f, 4}, Step{1.0f, 0}, Step{1.5f, 0}, Step{0.1f, 0.8f}}) {
    animator.SetFloat("speed", step.speed);
    engine.Frame();  // time passes, but only the parameter moves the playhead
    EXPECT_NEAR(body.GetTransform().LocalPosition().y, step.y, 1e-4f) << "speed " << step.speed;
    EXPECT_FLOAT_EQ(animator.NormalizedTime(), step.speed);
  }
  EXPECT_EQ(animator.CurrentStateName(), "ShoeJump");
  // A parameter that was never set reads as 0 and needs no declaration.
  EXPECT_FLOAT_EQ(animator.GetFloat("never set"), 0);
}

TEST(Animator, EnablingRestartsTheDefaultStateAndClipEventsFireOncePerPass) {
  Engine engine;  // 60 frames a second
  auto hit = std::make_shared<AnimationClip>("Hit", 0.5f);
  // An empty path means the animator's own object, here the column.
  hit->AddCurve("", AnimatedProperty::LocalScaleY, {{0, 1}, {0.5f, 2}});
  hit->AddEvent(0, "Begin");
  // This event lies exactly at the clip's end, so it must fire even though the playhead has
  // nowhere further to go.
  hit->AddEvent(0.5f, "EventTriggerShoeEnd", "x");
  GameObject& column = GameObject::Create("column");
  auto& log = column.AddComponent<MessageLog>();
  log.stopOn = "EventTriggerShoeEnd";
  auto& animator = column.AddComponent<Animator>();
  animator.AddState({.name = "Hit", .clip = hit});
  // Disabled before the first frame, so not even the event at time 0 may fire in the ten frames
  // below.
  animator.SetEnabled(false);  // the hit animation waits for a landing

  for (int i = 0; i < 10; ++i) engine.Frame();
  EXPECT_TRUE(log.received.empty());

  animator.SetEnabled(true);
  engine.Frame();
  EXPECT_EQ(log.received, (std::vector<std::string>{"Begin"}));
  // One frame is 1/60 s of a 0.5 s clip, or 1/30 of the way from 1 to 2.
  EXPECT_NEAR(column.GetTransform().LocalScale().y, 1 + 1.0f / 30, 1e-4f);  // one frame into the clip
  // Forty frames are about 0.67 s, well past the clip's end, which leaves time for a second, wrong
  // firing to show.
  for (int i = 0; i < 40; ++i) engine.Frame();
  EXPECT_EQ(log.received, (std::vector<std::string>{"Begin", "EventTriggerShoeEnd(x)"}));
  EXPECT_FALSE(animator.Enabled());  // the end event switched it off
  // The last key's value is applied although the end event disables the animator in that same
  // pass.
  EXPECT_FLOAT_EQ(column.GetTransform().LocalScale().y, 2);

  animator.Play("Hit", 0.5f);  // played while off: enabling starts over anyway
  animator.SetEnabled(true);
  engine.Frame();
  EXPECT_EQ(log.received.back(), "Begin");
  // One frame into a fresh start is about 0.033; had the position given to Play survived, this
  // would be above 0.5.
  EXPECT_LT(animator.NormalizedTime(), 0.1f);
}

TEST(Animator, LoopingClipFiresItsEventEveryLoopAndStatesHaveSpeeds) {
  Engine engine;
  auto tick = std::make_shared<AnimationClip>("Tick", 0.25f, true);
  tick->AddEvent(0.1f, "Tick");
  GameObject& object = GameObject::Create("clock");
  auto& log = object.AddComponent<MessageLog>();
  auto& animator = object.AddComponent<Animator>();
  // The state added first is the default: Slow plays without a call to Play. In one second at half
  // speed the clip advances 0.5 s, two loops of 0.25 s.
  animator.AddState({.name = "Slow", .clip = tick, .speed = 0.5f});
  animator.AddState({.name = "Fast", .clip = tick, .speed = 2});

  engine.RunFor(1.0);  // half speed: two loops
  EXPECT_EQ(log.received.size(), 2u);
  // Play starts Fast from zero. One second at double speed is 2 s of clip time, or eight loops, so
  // the log grows from 2 to 10 entries and NormalizedTime, which counts whole loops, reads 8
  // rather than 10.
  animator.Play("Fast");
  engine.RunFor(1.0);  // double speed: eight loops
  EXPECT_EQ(log.received.size(), 10u);
  EXPECT_NEAR(animator.NormalizedTime(), 8, 0.01f);
}

TEST(Animator, ColourCurvesReachSpriteRenderersAndUnknownStatesChangeNothing) {
  Engine engine;
  auto fade = std::make_shared<AnimationClip>("Fade", 1.0f);
  fade->AddCurve("glow", AnimatedProperty::ColorA, {{0, 1}, {1, 0}});
  GameObject& root = GameObject::Create("effect");
  GameObject& glow = engine.ActiveScene().CreateObject("glow", &root);
  auto& sprite = glow.AddComponent<hb::SpriteRenderer>(nullptr, hb::Color{1, 0, 0, 1});
  auto& animator = root.AddComponent<Animator>();
  animator.AddState({.name = "Fade", .clip = fade});
  auto shared = std::make_shared<hb::Material>(hb::Color{0, 1, 0, 1});
  GameObject& box = engine.ActiveScene().CreateObject("box", &root);
  auto& mesh = box.AddComponent<hb::MeshRenderer>(shared);
  // The state already holds this clip through a shared pointer, so a curve added now still plays,
  // as long as it is there before the frames run.
  fade->AddCurve("box", AnimatedProperty::ColorR, {{0, 0}, {1, 1}});
  // Half of a one-second clip puts both curves at 0.5; the tolerance of 0.02 leaves room for one
  // frame, 1/60.
  engine.RunFor(0.5);
  EXPECT_NEAR(sprite.GetColor().a, 0.5f, 0.02f);
  EXPECT_EQ(sprite.GetColor().r, 1);
  // The animated red is read from the renderer's material and is absent from the shared one, so
  // other renderers using the shared material would keep their colour.
  EXPECT_NEAR(mesh.GetMaterial().GetColor().r, 0.5f, 0.02f);
  EXPECT_EQ(shared->GetColor().r, 0);  // the shared material is left alone

  // Created just before the bad call, so the count below covers that call alone.
  hb::LogCapture capture;
  animator.Play("Nope");
  EXPECT_EQ(animator.CurrentStateName(), "Fade");
  EXPECT_EQ(capture.Count(hb::LogType::Warning), 1);
}

}  // namespace
