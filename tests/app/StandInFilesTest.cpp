// Something other than a regular file where the game expects one of its files, as a hostile or
// careless hand can leave it: a FIFO (opening or reading one blocks until a writer or a reader
// comes) or a link to /dev/zero (reading never ends). The game reads and writes around them and
// plays the song; it never waits for good or fills memory.
#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include "TempDataFolder.h"

namespace {

namespace fs = std::filesystem;

enum class StandIn { Fifo, Zero };

void PutStandIn(const fs::path& file, StandIn kind) {
  fs::remove(file);
  fs::create_directories(file.parent_path());
  if (kind == StandIn::Fifo) {
    ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0) << file;
  } else {
    fs::create_symlink("/dev/zero", file);
  }
}

TEST(StandInFiles, NoFileOfTheDataFolderOrTheSongsThatIsNotARegularFileStopsTheGame) {
  for (StandIn kind : {StandIn::Fifo, StandIn::Zero}) {
    SCOPED_TRACE(kind == StandIn::Fifo ? "FIFOs" : "links to /dev/zero");
    hb::test::TempDataFolder folder;
    const fs::path data = folder.Path() / "data", assets = folder.Path() / "assets";
    fs::copy(fs::path(HB_BUILD_DIR) / "assets/StreamingAssets", assets, fs::copy_options::recursive);
    for (const char* name : {"prefs.db", "hopbeat.log", "ad_network.json", "device_id", "analytics/firebase.jsonl",
                             "analytics/appsflyer.jsonl", "analytics/engine.jsonl"})
      PutStandIn(data / name, kind);
    for (const char* name :
         {"BuildGame/BuildSetting.json", "RemoteConfig/remote_config.json", "songs.json", "Ode_To_Joy.loudness.json"})
      PutStandIn(assets / name, kind);

    // SIGKILL: a game blocked in open() or read() never reaches the frame loop that takes SIGTERM.
    const std::string command = "timeout -s KILL 60 '" + std::string(HB_BUILD_DIR) + "/hopbeat' --headless --song 0 " +
                                "--autoplay --quiet --data-dir '" + data.string() + "' --assets-dir '" +
                                assets.string() + "' > '" + (folder.Path() / "out").string() + "' 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status)) << "the game was killed: it hung";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "song 0 is won all the same";
    EXPECT_TRUE(fs::is_fifo(fs::symlink_status(data / "prefs.db")) || fs::is_symlink(data / "prefs.db"))
        << "what stood in the store's place is left alone";
  }
}

}  // namespace
