#include <thread>

#include <gtest/gtest.h>

#include "platform/io/Log.h"

namespace {

TEST(Log, CaptureSeesLinesOfEveryTypeInOrderUntilItDies) {
  hb::Log::Info("before");
  std::vector<hb::LogEntry> seen;
  {
    hb::LogCapture capture;
    hb::Log::Info("one");
    hb::Log::Warning("two");
    hb::Log::Error("three");
    seen = capture.Entries();
    EXPECT_EQ(capture.Lines(hb::LogType::Warning), std::vector<std::string>{"two"});
    EXPECT_TRUE(capture.ContainsPart("hre"));
    EXPECT_FALSE(capture.Contains("before"));
  }
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].type, hb::LogType::Log);
  EXPECT_EQ(seen[2].text, "three");
}

TEST(Log, ConcurrentWritersLoseNoLine) {
  hb::LogCapture capture;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([] {
      for (int i = 0; i < 1000; ++i) hb::Log::Info("x");
    });
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(capture.Count(hb::LogType::Log), 4000);
}

}  // namespace
