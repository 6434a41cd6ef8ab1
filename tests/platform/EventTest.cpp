#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/scene/Event.h"

namespace {

TEST(Event, HandlersRunInSubscriptionOrderUntilTheirTokenGoes) {
  hb::Event<int> event;
  std::vector<std::string> calls;
  hb::EventToken first = event.Subscribe([&](int v) { calls.push_back("first " + std::to_string(v)); });
  {
    hb::EventToken second = event.Subscribe([&](int v) { calls.push_back("second " + std::to_string(v)); });
    event.Invoke(1);
  }
  event.Invoke(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"first 1", "second 1", "first 2"}));
  EXPECT_EQ(event.HandlerCount(), 1u);
}

TEST(Event, ChangesDuringACallTakeEffectSafely) {
  hb::Event<> event;
  std::vector<std::string> calls;
  hb::EventToken late, removed, self;
  self = event.Subscribe([&] {
    calls.push_back("self");
    self.Reset();  // unsubscribing itself mid-call
    removed.Reset();
    late = event.Subscribe([&] { calls.push_back("late"); });
  });
  removed = event.Subscribe([&] { calls.push_back("removed"); });
  event.Invoke();
  event.Invoke();
  // The removed handler is skipped at once; the late one first runs on the next call.
  EXPECT_EQ(calls, (std::vector<std::string>{"self", "late"}));
}

TEST(Event, ATokenMayOutliveItsEvent) {
  hb::EventToken token;
  {
    hb::Event<int> event;
    token = event.Subscribe([](int) {});
  }
  token.Reset();  // must not touch the destroyed event
  EXPECT_FALSE(token);
}

}  // namespace
