// `--console-command` end to end: the program runs the lines at start-up and prints their texts to
// standard output in order; a line that fails goes to standard error and fails the run.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "RunProgram.h"
#include "app/CommandLine.h"
#include "support/TempDataFolder.h"

namespace {

hb::test::ProgramRun RunHopbeat(std::vector<std::string> arguments) {
  hb::test::TempDataFolder data;  // a folder of its own: one game at a time may use a data folder
  arguments.insert(arguments.begin(), {"--headless", "--frames", "30"});
  arguments.insert(arguments.end(), {"--data-dir", data.Str()});
  return hb::test::RunProgram(std::string(HB_BUILD_DIR) + "/hopbeat", arguments);
}

TEST(ConsoleCommand, OptionRepeatsAndKeepsItsOrder) {
  auto parsed = hb::app::ParseCommandLine({"--console-command", "quality 2", "--console-command=checkquality"});
  ASSERT_EQ(parsed.error, "");
  EXPECT_EQ(parsed.options.consoleCommands, (std::vector<std::string>{"quality 2", "checkquality"}));
  EXPECT_NE(hb::app::ParseCommandLine({"--console-command"}).error, "");
  EXPECT_NE(hb::app::HelpText({}).find("--console-command TEXT"), std::string::npos);
}

TEST(ConsoleCommand, ProgramPrintsTheTextsOfTheLinesInOrder) {
  const auto run = RunHopbeat({"--console-command", "quality 2", "--console-command", "checkquality",
                               "--console-command", "help \"quality\"", "--console-command", "quality 0"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out,
            "Quality now set to: High (2)\n"
            "High (2)\n"
            "quality <level:int> - sets the rendering quality level\n"
            "Quality now set to: Low (0)\n");
}

TEST(ConsoleCommand, AFailedLineFailsTheRunAndPrintsNothingForIt) {
  const auto run = RunHopbeat({"--console-command", "quality two", "--console-command", "checkquality"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "High (2)\n") << "the other lines still run";
}

TEST(ConsoleCommand, WaitHoldsTheLinesAfterItAndPressFindsTheButtonOnScreenThen) {
  // At start-up the boot scene has no buttons; a second and a half later the menu's gear is there.
  const auto early = RunHopbeat({"--frames", "120", "--console-command", "press SettingsButton"});
  EXPECT_EQ(early.status, 1);
  EXPECT_NE(early.err.find("no active button named 'SettingsButton'"), std::string::npos) << early.err;
  const auto later =
      RunHopbeat({"--frames", "120", "--console-command", "wait 1.5", "--console-command", "press SettingsButton"});
  EXPECT_EQ(later.status, 0) << later.err;
  EXPECT_EQ(later.out, "pressed SettingsButton\n");
  // A wait longer than the run: the lines after it never run.
  const auto cut = RunHopbeat({"--console-command", "wait 5", "--console-command", "checkquality"});
  EXPECT_EQ(cut.status, 0);
  EXPECT_EQ(cut.out, "");
}

}  // namespace
