// Which backend a run gets, and screenshots from the command line.
#include <filesystem>
#include <string>

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "RunProgram.h"
#include "app/BackendChoice.h"
#include "app/CommandLine.h"

namespace {

// A parse error is recorded as a test failure but does not stop the caller, which still gets the
// options back. Command lines that should be refused therefore go to ParseCommandLine directly.
hb::app::Options Parse(const std::vector<std::string>& arguments) {
  hb::app::ParseResult parsed = hb::app::ParseCommandLine(arguments);
  EXPECT_EQ(parsed.error, "");
  return parsed.options;
}

TEST(BackendChoice, ParsesTheScreenshotOptions) {
  hb::app::Options o = Parse({"--offscreen", "--screenshot=shot.png", "--screenshot-every", "30", "shots"});
  EXPECT_TRUE(o.offscreen);
  EXPECT_EQ(o.screenshotFile, "shot.png");
  EXPECT_EQ(o.screenshotEvery, 30);
  EXPECT_EQ(o.screenshotFolder, "shots");
  // In turn: no file, an empty file name, an interval of zero, an interval without its folder, and
  // an interval that is not a number.
  for (std::vector<std::string> bad : std::vector<std::vector<std::string>>{{"--screenshot"},
                                                                            {"--screenshot="},
                                                                            {"--screenshot-every", "0", "d"},
                                                                            {"--screenshot-every", "5"},
                                                                            {"--screenshot-every", "x", "d"}})
    EXPECT_NE(hb::app::ParseCommandLine(bad).error, "") << bad[0];
}

// One row of the table: the arguments and whether a display can be opened, then the backend
// expected and whether a note must come with it.
struct ChoiceCase {
  std::vector<std::string> arguments;
  bool display;
  std::string backend;  // Name() of the chosen backend, or "" for a refused command line
  bool noted;
};

TEST(BackendChoice, PicksTheWindowOnlyWithADisplayAndFallsBackWithANote) {
  const ChoiceCase cases[] = {
      {{"--headless"}, true, "headless", false},
      {{"--offscreen"}, false, "offscreen", false},
      {{}, false, "headless", true},
      {{"--screenshot", "x.png"}, false, "offscreen", true},  // a screenshot still gets drawn
      {{}, true, "window", false},
      {{"--headless", "--offscreen"}, false, "", false},
      {{"--headless", "--screenshot", "x.png"}, false, "", false},
  };
  for (const ChoiceCase& c : cases) {
    std::string shown;
    for (const auto& a : c.arguments) shown += a + " ";
    SCOPED_TRACE(shown + (c.display ? "(display)" : "(no display)"));
    // Both variables are cleared for every row, so a desktop session running the tests cannot
    // supply a display; SDL_VIDEODRIVER alone then tells the rows apart.
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    if (c.display)
      setenv("SDL_VIDEODRIVER", "offscreen", 1);  // a display SDL can always open, with OpenGL
    else
      unsetenv("SDL_VIDEODRIVER");
    if (c.backend.empty()) {  // refused while parsing, before anything is opened or written
      EXPECT_NE(hb::app::ParseCommandLine(c.arguments).error, "");
      continue;
    }
    hb::app::BackendChoice choice = hb::app::ChooseBackend(Parse(c.arguments));
    // Fatal, because the next line dereferences the backend.
    ASSERT_NE(choice.backend, nullptr) << choice.error;
    EXPECT_EQ(choice.backend->Name(), c.backend);
    EXPECT_EQ(!choice.note.empty(), c.noted) << choice.note;
  }
  // The environment belongs to the whole process, so a driver left set would reach tests that run
  // after this one.
  unsetenv("SDL_VIDEODRIVER");
}

TEST(BackendChoice, TheProgramWritesThePngOfItsLastFrame) {
  // The process id keeps test processes running side by side out of each other's folder;
  // remove_all clears what an earlier process with the same id may have left.
  auto dir = std::filesystem::path(HB_BUILD_DIR) / ("test-screenshot-" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  // The data folder lies inside the test's own folder, so the run shares no store with another
  // game and the final remove_all deletes it too.
  const auto run =
      hb::test::RunProgram(std::string(HB_BUILD_DIR) + "/hopbeat",
                           {"--offscreen", "--scene", "Sample", "--frames", "5", "--screenshot", dir / "last.png",
                            "--screenshot-every", "2", dir / "series", "--data-dir", dir / "data"});
  EXPECT_EQ(run.status, 0) << run.err;
  // More than 100 bytes rules out an empty file or a bare PNG signature and header.
  EXPECT_GT(std::filesystem::file_size(dir / "last.png"), 100u);
  // The sample scene quits on its own after a few frames; every second one of them is kept.
  EXPECT_TRUE(std::filesystem::exists(dir / "series" / "frame-000002.png"));
  // With an interval of 2, frames 1 and 3 fall between the kept ones.
  EXPECT_FALSE(std::filesystem::exists(dir / "series" / "frame-000001.png"));
  EXPECT_FALSE(std::filesystem::exists(dir / "series" / "frame-000003.png"));
  std::filesystem::remove_all(dir);
}

}  // namespace
