// SIGINT and SIGTERM are the frame loop's to take; one that it never takes (the main thread is
// stuck) still ends the process after the grace time, with the status it would have had.
#include <chrono>
#include <cstdlib>
#include <thread>

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include "app/StopSignals.h"

namespace {

TEST(StopSignals, ASignalTheFrameLoopTakesIsLeftToIt) {
  hb::app::StopSignals signals;
  ASSERT_EQ(::kill(::getpid(), SIGINT), 0);
  EXPECT_EQ(signals.Take(), SIGINT);
  EXPECT_EQ(signals.Take(), 0);
}

TEST(StopSignalsDeathTest, ASignalNobodyTakesEndsTheProcessAfterTheGraceTime) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (int signal : {SIGTERM, SIGINT}) {
    EXPECT_EXIT(
        {
          hb::app::StopSignals signals;
          ::kill(::getpid(), signal);
          std::this_thread::sleep_for(
              std::chrono::duration<double>(hb::app::StopSignals::kGraceSeconds + 10));  // stuck
          std::_Exit(0);
        },
        ::testing::ExitedWithCode(hb::app::StopSignals::ExitStatus(signal)), "");
  }
}

}  // namespace
