// hopbeat-charts, run as the build runs it.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

#include "TestBytes.h"

namespace {

namespace fs = std::filesystem;

std::string Quoted(const fs::path& path) {
  std::string text = "'";
  text += path.string();
  text += "' ";
  return text;
}

TEST(ChartsTool, WritesChartsAndMusicOrOneLineAndNoFiles) {
  const fs::path dir = fs::temp_directory_path() / ("hopbeat-charts-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path song = fs::path(HB_SOURCE_DIR) / "assets/songs/Ode_To_Joy.mid";
  hbtest::WriteBytes(dir / "text.mid", hbtest::BytesOf("not a MIDI file"));
  const auto run = [&](const std::string& args) {
    std::string command = Quoted(fs::path(HB_BUILD_DIR) / "hopbeat-charts");
    command += args;
    command += " 2>";
    command += Quoted(dir / "err");
    const int raw = std::system(command.c_str());
    const auto err = hbtest::ReadBytes(dir / "err");
    return std::pair{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, std::string(err.begin(), err.end())};
  };
  struct Row {
    std::string args;
    int status;
    const char* says;
  };
  const Row rows[] = {
      {Quoted(dir / "text.mid") + Quoted(dir / "out.mid") + "--music " + Quoted(dir / "music.mid"), 1,
       "not a readable Standard MIDI File"},
      {Quoted(dir / "missing.mid") + Quoted(dir / "out.mid"), 1, "cannot read"},
      {Quoted(song), 2, "expected MUSIC.mid CONTENT.mid"},
  };
  for (const Row& row : rows) {
    const auto [status, err] = run(row.args);
    EXPECT_EQ(status, row.status) << row.args << ": " << err;
    EXPECT_NE(err.find(row.says), std::string::npos) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_FALSE(fs::exists(dir / "out.mid") || fs::exists(dir / "music.mid")) << row.args;
  }
  const auto [status, err] =
      run(Quoted(song) + Quoted(dir / "out.mid") + "--music " + Quoted(dir / "music.mid"));
  EXPECT_EQ(status, 0) << err;
  EXPECT_EQ(hbtest::ReadBytes(dir / "music.mid"), hbtest::ReadBytes(song));
  EXPECT_FALSE(hbtest::ReadBytes(dir / "out.mid").empty());
  fs::remove_all(dir);
}

}  // namespace
