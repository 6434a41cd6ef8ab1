// The command line: what it accepts, and the exit status of the program for each kind of run.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "RunProgram.h"
#include "app/CommandLine.h"

namespace {

TEST(CommandLine, ParsesTheOptionsInBothGnuForms) {
  auto parsed = App::ParseCommandLine({"--headless", "--scene", "Sample", "--frames=120", "--seed", "7",
                                       "--data-dir=/tmp/x"});
  ASSERT_EQ(parsed.error, "");
  EXPECT_TRUE(parsed.options.headless);
  EXPECT_EQ(parsed.options.scene, "Sample");
  EXPECT_EQ(parsed.options.frames, 120);
  EXPECT_EQ(parsed.options.seed, 7u);
  EXPECT_EQ(parsed.options.dataDir, "/tmp/x");
}

TEST(CommandLine, RejectsWhatItCannotUse) {
  for (std::vector<std::string> bad : std::vector<std::vector<std::string>>{
           {"--frames"}, {"--frames", "ten"}, {"--frames=-3"}, {"--seed=99999999999"}, {"--bogus"}, {"--data-dir="}}) {
    EXPECT_NE(App::ParseCommandLine(bad).error, "") << bad[0];
  }
}

TEST(CommandLine, DataFolderFollowsTheXdgRules) {
  App::Options options;
  setenv("XDG_DATA_HOME", "/xdg", 1);
  setenv("HOME", "/home/player", 1);
  EXPECT_EQ(App::ResolveDataDir(options), "/xdg/hopbeat");
  setenv("XDG_DATA_HOME", "relative/ignored", 1);
  EXPECT_EQ(App::ResolveDataDir(options), "/home/player/.local/share/hopbeat");
  options.dataDir = "/given";
  EXPECT_EQ(App::ResolveDataDir(options), "/given");
}

int ExitStatusOf(std::vector<std::string> arguments) {
  arguments.insert(arguments.end(), {"--data-dir", std::string(HB_BUILD_DIR) + "/test-data"});
  return hbtest::RunProgram(std::string(HB_BUILD_DIR) + "/hopbeat", arguments).status;
}

TEST(CommandLine, ExitStatusTellsSuccessFailureAndMisuse) {
  EXPECT_EQ(ExitStatusOf({"--help"}), 0);
  EXPECT_EQ(ExitStatusOf({"--headless", "--scene", "Sample"}), 0);
  EXPECT_EQ(ExitStatusOf({"--headless", "--scene", "Sample", "--assets-dir", "/nonexistent"}), 1);
  EXPECT_EQ(ExitStatusOf({"--headless", "--scene", "Nowhere"}), 2);
  EXPECT_EQ(ExitStatusOf({"--no-such-option"}), 2);
}

}  // namespace
