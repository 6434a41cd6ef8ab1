// The message bus (immediate and budgeted delivery, subscriptions) and the main-thread queue's
// work-off rules on one thread.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/io/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/HeadlessBackend.h"
#include "utils/CustomEvent.h"
#include "utils/DoOnMainThread.h"
#include "utils/MessageBus.h"

namespace {

using hb::Engine;
using Velvora::Utils::DoOnMainThread;
using Velvora::Utils::Message;
using Velvora::Utils::MessageBus;
using Velvora::Utils::MessageBusType;
using Velvora::Utils::MessageHandler;

// The cast is unchecked: it holds only while the engine was built with the headless backend, as
// the default-constructed engines here are expected to be.
hb::HeadlessBackend& Headless(Engine& engine) { return static_cast<hb::HeadlessBackend&>(engine.GetBackend()); }

TEST(MessageBus, SpreadsSlowHandlersOverFramesWithinTheBudget) {
  Engine engine;
  MessageBus* bus = MessageBus::Instance();
  // Without this frame the messages below would be queued before the bus starts, and its start
  // would drop them.
  engine.Frame();                                       // the bus starts
  std::vector<std::pair<int, std::int64_t>> delivered;  // (payload, frame)
  bus->Subscribe(MessageBusType::ProgressLoading, MessageHandler([&](const Message& m) {
                   // Moves the backend's clock instead of sleeping, so the budget is used up by
                   // the same amount in every run.
                   Headless(engine).AdvanceRealTime(0.010);  // a handler that takes 10 ms
                   delivered.emplace_back(std::any_cast<int>(m.data), engine.Clock().FrameCount());
                 }));
  for (int i = 1; i <= 3; ++i) MessageBus::Annouce(Message(MessageBusType::ProgressLoading, i));
  engine.Frame();
  engine.Frame();
  // Two frames have run since queueing; f is the number of the first.
  const std::int64_t f = engine.Clock().FrameCount() - 1;
  // After message 1 has used 10 ms, message 2 may still start in the same frame. After 20 ms the
  // budget is spent, so message 3 waits for frame f + 1.
  EXPECT_EQ(delivered, (std::vector<std::pair<int, std::int64_t>>{{1, f}, {2, f}, {3, f + 1}}));
}

TEST(MessageBus, ImmediateDeliveryWorksBeforeStartAndQueuedMessagesBeforeStartAreDropped) {
  Engine engine;
  MessageBus* bus = MessageBus::Instance();
  int calls = 0;
  bus->Subscribe(MessageBusType::SongBought, MessageHandler([&](const Message&) { ++calls; }));
  // Queued, not delivered: this is the message that the start of the bus discards.
  MessageBus::Annouce(Message(MessageBusType::SongBought));
  MessageBus::AnnouceHighPriorityMessage(Message(MessageBusType::SongBought));
  EXPECT_EQ(calls, 1);  // before SendMessage returned, though the bus has not started
  engine.Frame();       // Start drops what was queued before it
  engine.Frame();
  // Still 1, so the queued message was dropped and not merely delayed by a frame.
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(bus->QueuedCount(), 0u);
}

TEST(MessageBus, SubscriptionsKeepOrderDuplicatesAndLateJoiners) {
  Engine engine;
  MessageBus* bus = MessageBus::Instance();
  std::string trace;
  bool joined = false;
  // Handlers are kept in variables because Unsubscribe has to be given the same one that was
  // subscribed.
  MessageHandler a([&](const Message&) { trace += "a"; });
  MessageHandler late([&](const Message&) { trace += "L"; });
  MessageHandler b([&](const Message&) {
    trace += "b";
    // The flag keeps a later delivery from adding the handler again; without it the second trace
    // would end in an "L".
    if (!joined) bus->Subscribe(MessageBusType::XPChanged, late);  // joins this same delivery
    joined = true;
  });
  bus->Subscribe(MessageBusType::XPChanged, a);
  bus->Subscribe(MessageBusType::XPChanged, b);
  bus->Subscribe(MessageBusType::XPChanged, a);
  bus->SendMessage(Message(MessageBusType::XPChanged), true);
  // The list was a, b, a when delivery began. The handler b appended "late" at the end, and the
  // same pass went on to reach it, so additions made during a delivery take part in it.
  EXPECT_EQ(trace, "abaL");

  trace.clear();
  // Removing the first a from a, b, a, late leaves b, a, late. With "late" gone too, the next
  // trace is "ba".
  bus->Unsubscribe(MessageBusType::XPChanged, a);  // the first occurrence only
  bus->Unsubscribe(MessageBusType::XPChanged, late);
  bus->SendMessage(Message(MessageBusType::XPChanged), true);
  EXPECT_EQ(trace, "ba");
}

// How a throw is handled depends on the route: immediate delivery passes it to the sender, while
// queued delivery logs it and ends that frame's work.
TEST(MessageBus, ThrowingHandlerEndsThatDeliveryAndUnheardKindsAreDropped) {
  Engine engine;
  MessageBus* bus = MessageBus::Instance();
  engine.Frame();
  std::string trace;
  bus->Subscribe(MessageBusType::RefreshIAPData, MessageHandler([&](const Message&) {
                   trace += "x";
                   throw std::runtime_error("boom");
                 }));
  bus->Subscribe(MessageBusType::RefreshIAPData, MessageHandler([&](const Message&) { trace += "never"; }));
  bus->Subscribe(MessageBusType::SongBought, MessageHandler([&](const Message&) { trace += "s"; }));
  // Leaves one "x" in the trace; the second handler of this kind doesn't run.
  EXPECT_THROW(bus->SendMessage(Message(MessageBusType::RefreshIAPData), true), std::runtime_error);

  hb::LogCapture log;
  MessageBus::Annouce(Message(MessageBusType::LanguageChanged));  // nobody listens
  MessageBus::Annouce(Message(MessageBusType::RefreshIAPData));
  MessageBus::Annouce(Message(MessageBusType::SongBought));
  engine.Frame();
  // One "x" from the direct send and one from the queue. SongBought was behind the failing
  // message, so its "s" is still missing.
  EXPECT_EQ(trace, "xx");
  EXPECT_TRUE(log.ContainsPart("boom"));
  engine.Frame();
  // The failed message was taken off the queue and isn't retried, so the next frame gets on to
  // SongBought.
  EXPECT_EQ(trace, "xxs");
  EXPECT_EQ(bus->QueuedCount(), 0u);
}

TEST(CustomEvent, NullMapGivesAnEmptyOne) {
  // A null map is accepted and becomes an empty one, so readers of eventParams needn't handle
  // null.
  Velvora::Utils::CustomEvent event("song_start", nullptr);
  EXPECT_TRUE(event.eventParams.Empty());
  Velvora::Utils::CustomEvent one("song_start", "id", "3");
  EXPECT_EQ(hb::ValueText(*one.eventParams.Find("id")), "3");
}

// The queue starts as a, throw, empty, b, and running a puts a2 at the end. Frame 1 stops at the
// throw, frame 2 at the empty task, and frame 3 runs b and a2. A failing task must leave the
// queue, or it would block those behind it in every frame.
TEST(DoOnMainThread, TasksQueuedDuringWorkOffRunThatFrameAndAFailureDefersTheRest) {
  Engine engine;
  DoOnMainThread::Instance()->Initial();
  std::vector<std::string> ran;
  DoOnMainThread::QueueOnMainThread([&] {
    ran.push_back("a");
    DoOnMainThread::QueueOnMainThread([&] { ran.push_back("a2"); });
  });
  DoOnMainThread::QueueOnMainThread([&] { throw std::runtime_error("task failed"); });
  DoOnMainThread::QueueOnMainThread({});  // an empty task fails the same way
  DoOnMainThread::QueueOnMainThread([&] { ran.push_back("b"); });
  hb::LogCapture log;
  engine.Frame();
  EXPECT_EQ(ran, (std::vector<std::string>{"a"}));  // "a2" sits behind the failing task
  // One entry so far: the first failure ended the work, so the empty task hasn't been tried yet.
  EXPECT_EQ(log.Count(hb::LogType::Exception), 1);
  engine.Frame();
  EXPECT_EQ(ran, (std::vector<std::string>{"a"}));  // the empty task fails this frame's work-off
  engine.Frame();
  EXPECT_EQ(ran, (std::vector<std::string>{"a", "b", "a2"}));  // in queueing order
  EXPECT_EQ(DoOnMainThread::PendingCount(), 0u);
}

}  // namespace
