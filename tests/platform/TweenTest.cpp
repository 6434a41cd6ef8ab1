// Scale tweens: the press pulse's timing and shape, unscaled time, and death with the target.
#include <vector>

#include <gtest/gtest.h>

#include "platform/scene/Engine.h"

namespace {

using hb::Engine;
using hb::GameObject;

// Runs scale tweens frame by frame on a real Engine and checks the scale, the callbacks and the
// number of active tweens. A pulse takes its duration to reach the peak and the same time again to
// return, so 0.2 s means 24 frames in all. Tweens advance inside engine.Frame() or RunFor(), so
// nothing moves between those calls.
TEST(Tween, PulseScalesUpAndBackThenCallsBackOnTheLastFrame) {
  Engine engine;  // 60 frames a second: 0.2 s is 12 frames
  GameObject& button = GameObject::Create("button");
  int completions = 0;
  double completedAt = -1;
  engine.Tweens().Pulse(button.GetTransform(), 1.1f, 0.2f, [&] {
    ++completions;
    completedAt = engine.Clock().Time();
  });
  // 6 of the 12 rising frames: 1 + 0.1 * 6 / 12 = 1.05.
  for (int i = 0; i < 6; ++i) engine.Frame();
  EXPECT_NEAR(button.GetTransform().LocalScale().x, 1.05f, 1e-4f);  // half way up
  for (int i = 0; i < 6; ++i) engine.Frame();
  EXPECT_NEAR(button.GetTransform().LocalScale().y, 1.1f, 1e-4f);
  // This brings the count to 23 frames, one short of the end; the 24th completes the pulse at 24 /
  // 60 = 0.4 s.
  for (int i = 0; i < 11; ++i) engine.Frame();
  EXPECT_EQ(completions, 0);
  engine.Frame();
  EXPECT_EQ(completions, 1);
  EXPECT_NEAR(completedAt, 0.4, 1e-6);
  EXPECT_EQ(button.GetTransform().LocalScale(), (hb::Vec3{1, 1, 1}));
  engine.RunFor(1);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(engine.Tweens().ActiveCount(), 0);
}

TEST(Tween, DestroyedOrKilledTargetsNeverCallBack) {
  Engine engine;
  GameObject& doomed = GameObject::Create("doomed");
  GameObject& kept = GameObject::Create("kept");
  int calls = 0;
  engine.Tweens().ScaleSequence(doomed.GetTransform(), {{2.f, 0.1f}, {1.f, 0.1f}}, [&] { ++calls; });
  hb::TweenHandle killed = engine.Tweens().Pulse(kept.GetTransform(), 1.2f, 0.05f, [&] { ++calls; });
  // One frame lets both tweens get under way, so they are stopped in mid-run.
  engine.Frame();
  engine.Destroy(doomed);
  engine.Tweens().Kill(killed);
  EXPECT_FALSE(engine.Tweens().IsActive(killed));
  engine.RunFor(1);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(engine.Tweens().ActiveCount(), 0);
}

TEST(Tween, UnscaledTweensRunWhileTheGameIsPaused) {
  Engine engine;
  GameObject& a = GameObject::Create("a");
  GameObject& b = GameObject::Create("b");
  bool scaledDone = false, realDone = false;
  engine.Tweens().Pulse(a.GetTransform(), 1.1f, 0.1f, [&] { scaledDone = true; });
  engine.Tweens().Pulse(b.GetTransform(), 1.1f, 0.1f, [&] { realDone = true; }, {.unscaledTime = true});
  engine.Clock().SetTimeScale(0);
  // 30 frames are 0.5 s of real time, well over the 0.2 s the pulse needs.
  for (int i = 0; i < 30; ++i) engine.Frame();
  EXPECT_TRUE(realDone);
  EXPECT_FALSE(scaledDone);
  EXPECT_EQ(a.GetTransform().LocalScale().x, 1);
}

TEST(Tween, ACallbackMayStartTheNextTween) {
  Engine engine;
  GameObject& object = GameObject::Create("o");
  std::vector<double> ends;
  hb::Transform& t = object.GetTransform();
  // The inner pulse is added while the manager is still finishing the outer one. The captured
  // variables belong to the test body, so they outlive the outer callback.
  engine.Tweens().Pulse(t, 1.2f, 0.05f, [&] {
    ends.push_back(engine.Clock().Time());
    engine.Tweens().Pulse(t, 1.2f, 0.05f, [&] { ends.push_back(engine.Clock().Time()); });
  });
  engine.RunFor(1);
  ASSERT_EQ(ends.size(), 2u);
  // Each pulse lasts 2 * 0.05 = 0.1 s; the tolerance allows one frame for when the second starts
  // counting.
  EXPECT_NEAR(ends[1] - ends[0], 0.1, 1.0 / 60 + 1e-6);
}

}  // namespace
