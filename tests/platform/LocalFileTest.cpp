// Local files read as what they claim to be: only a regular file within the caller's bound, and
// everything else refused at once, before a byte is read.
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/io/LocalFile.h"
#include "support/TempDataFolder.h"

namespace {

namespace fs = std::filesystem;

TEST(LocalFile, OnlyARegularFileWithinTheBoundIsRead) {
  hb::test::TempDataFolder folder;
  const fs::path& dir = folder.Path();
  constexpr std::uint64_t kBound = 1000;
  std::ofstream(dir / "at-bound.bin", std::ios::binary) << std::string(kBound, 'a');
  std::ofstream(dir / "past-bound.bin", std::ios::binary) << std::string(kBound + 1, 'b');
  std::ofstream(dir / "empty.bin", std::ios::binary);        // NOLINT(bugprone-unused-raii): creating it is the point
  ASSERT_EQ(::mkfifo((dir / "fifo.bin").c_str(), 0600), 0);  // opening it for reading would wait for a writer
  fs::create_symlink("/dev/zero", dir / "zero.bin");         // reading it would never end
  fs::create_symlink(dir / "at-bound.bin", dir / "link.bin");
  fs::create_directory(dir / "folder.bin");

  struct Case {
    const char* name;
    std::uint64_t size;   // bytes read
    const char* refusal;  // nullptr when read
  };
  const Case cases[] = {
      {"at-bound.bin", kBound, nullptr},
      {"link.bin", kBound, nullptr},  // a link to a regular file is that file
      {"empty.bin", 0, nullptr},
      {"past-bound.bin", 0, "larger than 1000 bytes"},
      {"fifo.bin", 0, "not a regular file"},
      {"zero.bin", 0, "not a regular file"},
      {"folder.bin", 0, "Is a directory"},
      {"missing.bin", 0, "No such file or directory"},
  };
  for (const Case& c : cases) {
    const hb::LocalFile::Result read = hb::LocalFile::Read(dir / c.name, kBound);
    const std::string check = hb::LocalFile::Check(dir / c.name, kBound);
    EXPECT_EQ(read.Ok(), c.refusal == nullptr) << c.name << ": " << read.error;
    EXPECT_EQ(read.bytes.size(), c.size) << c.name;
    EXPECT_EQ(check, read.error) << c.name;
    if (c.refusal) {
      EXPECT_NE(read.error.find(c.refusal), std::string::npos) << c.name << ": " << read.error;
    }
  }
}

}  // namespace
