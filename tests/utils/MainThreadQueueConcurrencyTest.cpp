// The main-thread queue fed by many threads at once: every task runs once, on the main thread, in
// its producer's order. Built under ThreadSanitizer in CI.
#include <atomic>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/scene/Engine.h"
#include "utils/DoOnMainThread.h"

namespace {

using Velvora::Utils::DoOnMainThread;

TEST(DoOnMainThread, ManyProducersEachTaskOnceInOrderOnTheMainThread) {
  constexpr int kProducers = 8;
  constexpr int kTasksEach = 100'000;
  hb::Engine engine;
  DoOnMainThread::Instance()->Initial();
  const std::thread::id mainThread = std::this_thread::get_id();

  // Touched only by tasks, so only on the main thread: no lock, and TSan would see a race if a
  // task ever ran elsewhere.
  std::vector<std::vector<int>> seen(kProducers);
  int offMainThread = 0;

  std::atomic<int> ready{0};
  std::vector<std::thread> producers;
  producers.reserve(kProducers);
  for (int p = 0; p < kProducers; ++p)
    producers.emplace_back([&, p] {
      ready.fetch_add(1);
      while (ready.load() < kProducers) std::this_thread::yield();  // start together
      for (int i = 0; i < kTasksEach; ++i)
        DoOnMainThread::QueueOnMainThread([&, p, i] {
          if (std::this_thread::get_id() != mainThread) ++offMainThread;
          seen[p].push_back(i);
        });
    });

  std::atomic<bool> producing{true};
  std::thread joiner([&] {
    for (auto& t : producers) t.join();
    producing = false;
  });
  // Frames run while the producers are still queueing, so the work-off really races them.
  int frames = 0;
  while (producing.load() || DoOnMainThread::PendingCount() > 0) {
    engine.Frame();
    ++frames;
    ASSERT_LT(frames, 1'000'000);
  }
  joiner.join();

  EXPECT_EQ(offMainThread, 0);
  for (int p = 0; p < kProducers; ++p) {
    ASSERT_EQ(seen[p].size(), static_cast<size_t>(kTasksEach)) << "producer " << p;
    for (int i = 0; i < kTasksEach; ++i) ASSERT_EQ(seen[p][i], i) << "producer " << p;
  }
}

}  // namespace
