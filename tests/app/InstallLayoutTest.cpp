// Where the program looks for its assets and its SoundFont: beside itself in a build folder,
// under share/hopbeat in an installed prefix.
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "app/InstallLayout.h"
#include "platform/audio/AudioSystem.h"

namespace {

namespace fs = std::filesystem;

TEST(InstallLayout, ABuildFolderKeepsItsAssetsBesideTheProgramAndAPrefixUnderShare) {
  const fs::path root = fs::path(::testing::TempDir()) / "install_layout";
  fs::remove_all(root);
  const fs::path build = root / "build", prefix = root / "prefix";
  fs::create_directories(build / "assets" / "StreamingAssets");
  fs::create_directories(prefix / "bin");
  fs::create_directories(prefix / "share" / "hopbeat" / "StreamingAssets");

  EXPECT_EQ(hb::app::AssetsFor(build / "hopbeat"), build / "assets" / "StreamingAssets");
  EXPECT_EQ(hb::app::AssetsFor(prefix / "bin" / "hopbeat"), prefix / "share" / "hopbeat" / "StreamingAssets");
  // Neither there: the build folder's place, whose absence the game reports when it loads a song.
  EXPECT_EQ(hb::app::AssetsFor(root / "elsewhere" / "hopbeat"), root / "elsewhere" / "assets" / "StreamingAssets");

  const fs::path assets = prefix / "share" / "hopbeat" / "StreamingAssets";
  EXPECT_EQ(hb::app::SoundFontFor(assets), hb::AudioSettings{}.soundFontPath);  // no link: Debian's
  std::ofstream(prefix / "share" / "hopbeat" / "TimGM6mb.sf2") << "sf2";
  EXPECT_EQ(hb::app::SoundFontFor(assets), (prefix / "share" / "hopbeat" / "TimGM6mb.sf2").string());
  EXPECT_EQ(hb::app::SoundFontFor(assets.string() + "/"), (prefix / "share" / "hopbeat" / "TimGM6mb.sf2").string());
}

}  // namespace
