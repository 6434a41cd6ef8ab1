// Timed routines: what they wait for, when they resume, and what stops them.
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/io/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/HeadlessBackend.h"
#include "platform/scene/Time.h"

namespace {

using hb::Engine;
using hb::GameObject;
using hb::Routine;

// Routines are started on a component and end with it, so the tests need one that does nothing
// else.
struct Host : hb::Component {};

// Resumption frames of a routine, in the order they happened.
struct Trace {
  std::vector<std::int64_t> frames;
  void Mark() { frames.push_back(hb::Time::FrameCount()); }
};

// The coroutine frame stores just the reference, so the trace must outlive the routine. The tests
// declare it before the engine, which is then destroyed first.
Routine Waits(Trace& trace) {
  trace.Mark();
  co_await hb::NextFrame{};
  trace.Mark();
  co_await hb::WaitForSeconds{1.5f};
  trace.Mark();
}

TEST(Routine, RunsToItsFirstWaitAtOnceAndResumesOnLaterFrames) {
  Trace trace;
  Engine engine;  // 60 frames a second
  Host& host = GameObject::Create("h").AddComponent<Host>();
  engine.Frame();  // frame 1
  host.StartCoroutine(Waits(trace));
  // The first mark is made inside StartCoroutine itself, before another frame runs.
  EXPECT_EQ(trace.frames, std::vector<std::int64_t>{1});
  engine.Run(100);
  // Next frame is 2; 1.5 s after frame 2 is exactly 90 frames later.
  EXPECT_EQ(trace.frames, (std::vector<std::int64_t>{1, 2, 92}));
  EXPECT_EQ(host.RunningRoutineCount(), 0);
}

TEST(Routine, ScaledWaitsStopWithTimeButRealTimeWaitsDoNot) {
  Trace scaled, real;
  Engine engine;
  Host& host = GameObject::Create("h").AddComponent<Host>();
  engine.Clock().SetTimeScale(0);
  // The lambda captures nothing on purpose: captures live in the closure, a temporary that is gone
  // after this statement, while parameters are kept in the coroutine frame and stay valid across
  // waits.
  host.StartCoroutine([](Trace& t) -> Routine {
    co_await hb::WaitForSeconds{0.1f};
    t.Mark();
  }(scaled));
  host.StartCoroutine([](Trace& t) -> Routine {
    co_await hb::WaitForSecondsRealtime{0.5f};
    t.Mark();
  }(real));
  engine.Run(60);
  EXPECT_TRUE(scaled.frames.empty());
  // 0.5 s at 60 frames a second is 30 frames, counted although the scaled clock stands still.
  EXPECT_EQ(real.frames, std::vector<std::int64_t>{30});
}

TEST(Routine, WaitUntilAndNestedRoutines) {
  Trace trace;
  bool open = false;
  Engine engine;
  Host& host = GameObject::Create("h").AddComponent<Host>();
  auto inner = [](bool& gate, Trace& t) -> Routine {
    co_await hb::WaitUntil{[&gate] { return gate; }};
    t.Mark();
  };
  // This one may capture by reference because the closure is a named local that outlives the
  // routine.
  auto outer = [&](Trace& t) -> Routine {
    co_await inner(open, t);
    t.Mark();
  };
  host.StartCoroutine(outer(trace));
  engine.Run(5);
  EXPECT_TRUE(trace.frames.empty());
  // Set between frames 5 and 6, so the condition is first seen to hold in frame 6.
  open = true;
  engine.Run(3);
  ASSERT_EQ(trace.frames.size(), 2u);
  EXPECT_EQ(trace.frames[0], 6);
  EXPECT_EQ(trace.frames[1], 7);  // the awaiting routine resumes on the frame after the inner one ends
}

// Its destructor runs when the coroutine frame is destroyed, which makes the release of a
// routine's locals visible from outside.
struct Guard {
  bool* released;
  ~Guard() { *released = true; }
};

TEST(Routine, StoppedByHandleByDeactivationAndByDestructionReleasingLocals) {
  bool releasedByHandle = false, releasedByDeactivation = false, releasedByDestroy = false;
  Engine engine;
  // The loop has no end of its own, so the guard can be released only by destroying the suspended
  // routine.
  auto forever = [](bool& released) -> Routine {
    Guard guard{&released};
    for (;;) co_await hb::NextFrame{};
  };
  GameObject& a = GameObject::Create("a");
  Host& hostA = a.AddComponent<Host>();
  auto handle = hostA.StartCoroutine(forever(releasedByHandle));
  GameObject& b = GameObject::Create("b");
  b.AddComponent<Host>().StartCoroutine(forever(releasedByDeactivation));
  GameObject& c = GameObject::Create("c");
  c.AddComponent<Host>().StartCoroutine(forever(releasedByDestroy));
  engine.Run(3);

  hostA.StopCoroutine(handle);
  EXPECT_TRUE(releasedByHandle);
  b.SetActive(false);  // hiding a panel ends its countdown
  EXPECT_TRUE(releasedByDeactivation);
  b.SetActive(true);
  EXPECT_EQ(b.GetComponent<Host>()->RunningRoutineCount(), 0);  // does not come back
  engine.DestroyImmediate(c);
  EXPECT_TRUE(releasedByDestroy);
  // Counts across the whole engine, so none of the three ways of stopping may leave a routine
  // behind.
  EXPECT_EQ(engine.Routines().RunningCount(), 0);
}

TEST(Routine, ARoutineMayDeactivateItsOwnObject) {
  bool released = false;
  Engine engine;
  GameObject& panel = GameObject::Create("panel");
  Host& host = panel.AddComponent<Host>();
  host.StartCoroutine([](GameObject& self, bool& r) -> Routine {
    Guard guard{&r};
    co_await hb::NextFrame{};
    // The routine is running during this call, and a coroutine may be destroyed only while
    // suspended. Its locals therefore cannot be released before it has given up control.
    self.SetActive(false);
    co_await hb::NextFrame{};  // never reached
    ADD_FAILURE() << "resumed after its object was deactivated";
  }(panel, released));
  engine.Run(4);
  EXPECT_TRUE(released);
  EXPECT_EQ(engine.Routines().RunningCount(), 0);
}

// The exception must not escape from engine.Run or disturb other routines on the same component.
TEST(Routine, AnExceptionIsLoggedAndEndsOnlyThatRoutine) {
  Trace survivor;
  hb::LogCapture log;
  Engine engine;
  Host& host = GameObject::Create("h").AddComponent<Host>();
  host.StartCoroutine([]() -> Routine {
    co_await hb::NextFrame{};
    throw std::runtime_error("boom");
  }());
  host.StartCoroutine([](Trace& t) -> Routine {
    // Two waits put the mark one frame after the throw, so it proves that the routine was still
    // resumed afterwards.
    co_await hb::NextFrame{};
    co_await hb::NextFrame{};
    t.Mark();
  }(survivor));
  engine.Run(5);
  EXPECT_TRUE(log.ContainsPart("boom"));
  EXPECT_EQ(log.Count(hb::LogType::Exception), 1);
  EXPECT_EQ(survivor.frames.size(), 1u);
}

TEST(Routine, CannotStartOnAnInactiveObject) {
  hb::LogCapture log;
  Engine engine;
  GameObject& object = GameObject::Create("off");
  Host& host = object.AddComponent<Host>();
  object.SetActive(false);
  // The refusal shows as a handle that converts to false, along with a single warning. The
  // co_return is what makes this empty lambda a coroutine.
  EXPECT_FALSE(host.StartCoroutine([]() -> Routine { co_return; }()));
  EXPECT_EQ(log.Count(hb::LogType::Warning), 1);
}

}  // namespace
