// The command line: what it accepts, and the exit status of the program for each kind of run.
#include <cstdio>
#include <cstdlib>
#include <regex>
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
           {"--frames"}, {"--frames", "ten"}, {"--frames=-3"}, {"--seed=99999999999"}, {"--bogus"}, {"--data-dir="},
           {"--headless", "--fps", "0"}, {"--headless", "--fps=241"}, {"--headless", "--fps", "eight"},
           {"--headless", "--fps"}, {"--fps", "30"}}) {
    std::string line;
    for (const std::string& arg : bad) line += arg + " ";
    EXPECT_NE(App::ParseCommandLine(bad).error, "") << line;
  }
}

TEST(CommandLine, TheHeadlessFrameRateIsSixtyUnlessGiven) {
  EXPECT_EQ(App::ParseCommandLine({"--headless"}).options.fps, 60);
  for (int fps : {1, 8, 240}) {
    auto parsed = App::ParseCommandLine({"--headless", "--fps", std::to_string(fps)});
    EXPECT_EQ(parsed.error, "");
    EXPECT_EQ(parsed.options.fps, fps);
  }
  EXPECT_EQ(App::ParseCommandLine({"--fps=30", "--headless"}).options.fps, 30);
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

// Runs the program with a time limit and returns its exit status (124 when it ran out of time),
// with what it printed on standard output.
int RunProgram(const std::string& arguments, std::string& out) {
  std::string command = "timeout 120 " + std::string(HB_BUILD_DIR) + "/hopbeat " + arguments + " --data-dir " +
                        std::string(HB_BUILD_DIR) + "/test-data-fps 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return -1;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) out += buffer;
  int status = pclose(pipe);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// At eight frames a second the driver still lands on every column of the first song; without it
// the run is lost; neither hangs.
TEST(CommandLine, AtEightFramesASecondTheAutoplayWinsOnEveryColumnAndTapsAloneLose) {
  const std::regex result(R"(result: (\w+) song=0 score=\d+ landings=(\d+) columns=(\d+))");
  std::smatch m;
  std::string out;
  EXPECT_EQ(RunProgram("--headless --fps 8 --song 0 --autoplay", out), 0);
  ASSERT_TRUE(std::regex_search(out, m, result)) << out;
  EXPECT_EQ(m[1], "win");
  EXPECT_EQ(m[2], m[3]);
  EXPECT_GT(std::stoi(m[3]), 100);
  out.clear();
  EXPECT_EQ(RunProgram("--headless --fps 8 --song 0", out), 1);
  ASSERT_TRUE(std::regex_search(out, m, result)) << out;
  EXPECT_EQ(m[1], "lose");
}

}  // namespace
