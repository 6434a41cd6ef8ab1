// hopbeat-charts, run as the build runs it.
#include <algorithm>
#include <filesystem>

#include <gtest/gtest.h>
#include <unistd.h>

#include "RunProgram.h"
#include "TestBytes.h"

namespace {

namespace fs = std::filesystem;

TEST(ChartsTool, WritesChartsAndMusicOrOneLineAndNoFiles) {
  // The process id keeps test processes running at once out of each other's folder. Clearing it
  // first matters because a leftover out.mid would fail the checks that no file was written.
  const fs::path dir = fs::temp_directory_path() / ("hopbeat-charts-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path song = fs::path(HB_SOURCE_DIR) / "assets/songs/Ode_To_Joy.mid";
  hb::test::WriteBytes(dir / "text.mid", hb::test::BytesOf("not a MIDI file"));
  const auto run = [&](const std::vector<std::string>& args) {
    return hb::test::RunProgram(std::string(HB_BUILD_DIR) + "/hopbeat-charts", args);
  };
  struct Row {
    std::vector<std::string> args;
    int status;
    const char* says;
  };
  // Status 1 is for input that cannot be used, 2 for a wrong command line. The first row asks for
  // both outputs, so neither may be left behind.
  const Row rows[] = {
      {{dir / "text.mid", dir / "out.mid", "--music", dir / "music.mid"}, 1, "not a readable Standard MIDI File"},
      {{dir / "missing.mid", dir / "out.mid"}, 1, "cannot read"},
      {{song}, 2, "expected MUSIC.mid CONTENT.mid"},
  };
  for (const Row& row : rows) {
    const hb::test::ProgramRun result = run(row.args);
    EXPECT_EQ(result.status, row.status) << row.args.front() << ": " << result.err;
    EXPECT_NE(result.err.find(row.says), std::string::npos) << result.err;
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
    EXPECT_FALSE(fs::exists(dir / "out.mid") || fs::exists(dir / "music.mid")) << row.args.front();
  }
  const hb::test::ProgramRun result = run({song, dir / "out.mid", "--music", dir / "music.mid"});
  EXPECT_EQ(result.status, 0) << result.err;
  // Holds because this song carries no chart track; adding one would make the music differ from
  // the source.
  EXPECT_EQ(hb::test::ReadBytes(dir / "music.mid"), hb::test::ReadBytes(song));
  EXPECT_FALSE(hb::test::ReadBytes(dir / "out.mid").empty());
  // Failed EXPECTs do not end the test, so the folder is removed after them too.
  fs::remove_all(dir);
}

}  // namespace
