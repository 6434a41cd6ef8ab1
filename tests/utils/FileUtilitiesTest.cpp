// Files under the data folder: relative paths land inside it, missing folders are made, absent
// things answer null or false.
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "TempDataFolder.h"
#include "utils/FileUtilities.h"

namespace {

using Velvora::Utils::FileUtilities;
namespace fs = std::filesystem;

TEST(FileUtilities, RelativePathsLiveInTheDataFolder) {
  hb::test::TempDataFolder data;
  // Declared after the folder, so it is destroyed first, while the folder object still exists.
  hb::Engine engine(hb::test::ConfigWithData(data));
  EXPECT_EQ(FileUtilities::GetWritableFolder(), data.Str());
  EXPECT_EQ(FileUtilities::GetWritablePath("a/b.txt"), data.Str() + "/a/b.txt");

  // Zero and 255 show that the content is handled as raw bytes: a zero doesn't end it.
  const FileUtilities::Bytes bytes{0, 1, 2, 255};
  // The last argument tells whether the path is already complete: false puts it under the data
  // folder, true takes it as given. The result is the full path, which the calls below pass back
  // with true.
  auto written = FileUtilities::SaveFile(bytes, "cache/deep/x.bin", false);
  ASSERT_TRUE(written);
  EXPECT_EQ(*written, data.Str() + "/cache/deep/x.bin");
  EXPECT_EQ(FileUtilities::LoadFile("cache/deep/x.bin", false), bytes);
  EXPECT_EQ(FileUtilities::LoadFile(*written, true), bytes);

  // Saving again replaces the file whole.
  ASSERT_TRUE(FileUtilities::SaveFile({7}, *written, true));
  EXPECT_EQ(FileUtilities::LoadFile(*written, true), FileUtilities::Bytes{7});

  // This variant has no such flag, so the test builds the full path itself.
  ASSERT_TRUE(FileUtilities::SaveFileOtherThread({1}, data.Str() + "/cache/deep/y.bin"));
  // A subfolder beside the two files, which the listing below must leave out.
  fs::create_directories(data.Path() / "cache/deep/sub");
  auto files = FileUtilities::GetFiles("cache/deep", false);
  ASSERT_TRUE(files);
  EXPECT_EQ(*files, (std::vector<std::string>{data.Str() + "/cache/deep/x.bin", data.Str() + "/cache/deep/y.bin"}));

  EXPECT_TRUE(FileUtilities::DeleteFile("cache/deep/x.bin", false));
  // The first call removed the file, so a repeated delete reports false.
  EXPECT_FALSE(FileUtilities::DeleteFile("cache/deep/x.bin", false));
  EXPECT_FALSE(FileUtilities::DeleteFile("cache/deep/sub", false));  // a folder is not a file
  EXPECT_FALSE(FileUtilities::LoadFile("cache/deep/x.bin", false));

  FileUtilities::CreateDirectory("made/here");
  EXPECT_TRUE(fs::is_directory(data.Path() / "made/here"));
}

TEST(FileUtilities, IsFileExistMakesTheMissingFolder) {
  hb::test::TempDataFolder data;
  hb::Engine engine(hb::test::ConfigWithData(data));
  // The query has a side effect: it answers false for the file, yet creates the folder that would
  // hold it.
  EXPECT_FALSE(FileUtilities::IsFileExist("new folder/file.txt", false));
  EXPECT_TRUE(fs::is_directory(data.Path() / "new folder"));
  // An ofstream doesn't create folders, so this write depends on the call above. The temporary
  // closes at the end of the statement, and the file is complete before the next check.
  std::ofstream(data.Path() / "new folder/file.txt") << "x";
  EXPECT_TRUE(FileUtilities::IsFileExist("new folder/file.txt", false));
}

TEST(FileUtilities, EmptyAndMissingPathsGiveNothing) {
  hb::test::TempDataFolder data;
  hb::Engine engine(hb::test::ConfigWithData(data));
  EXPECT_FALSE(FileUtilities::LoadFile("", false));
  EXPECT_FALSE(FileUtilities::LoadFile("missing.bin", false));
  // The path exists, so a check for existence alone wouldn't be enough to refuse it.
  EXPECT_FALSE(FileUtilities::LoadFile(data.Str(), true));  // a folder has no bytes
  EXPECT_FALSE(FileUtilities::GetFiles("", false));
  EXPECT_FALSE(FileUtilities::GetFiles("missing", false));
  EXPECT_FALSE(FileUtilities::IsFileExist("", false));
  // An empty path must be refused before it is joined to the data folder, or it would name the
  // folder itself.
  EXPECT_FALSE(FileUtilities::SaveFile({1}, "", false));
  EXPECT_FALSE(FileUtilities::SaveFileOtherThread({1}, ""));
  EXPECT_FALSE(FileUtilities::DeleteFile("", false));
  // A file standing where the folder should be makes the write fail instead of pretending.
  std::ofstream(data.Path() / "blocker") << "x";
  // The folder "blocker" can't be made while a file has that name, so the save gives an empty
  // result.
  EXPECT_FALSE(FileUtilities::SaveFile({1}, "blocker/inner.bin", false));
}

}  // namespace
