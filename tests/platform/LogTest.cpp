/*
 * Checks logging from the static hb::Log calls through to the sinks that receive them: an
 * in-memory capture, a terminal stream and a rotating file. No call names a sink; a sink receives
 * lines by being alive when they are logged, so its scope decides what it sees. The terminal and
 * file tests therefore log inside an inner block and inspect the output after it closes. The file
 * tests work in a temporary folder and read sizes and text back through two small helpers.
 */
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/io/Log.h"
#include "support/TempDataFolder.h"

namespace {

TEST(Log, CaptureSeesLinesOfEveryTypeInOrderUntilItDies) {
  hb::Log::Info("before");
  std::vector<hb::LogEntry> seen;
  {
    hb::LogCapture capture;
    hb::Log::Info("one");
    hb::Log::Warning("two");
    hb::Log::Error("three");
    // Kept in a vector declared outside the block, so the entries can still be examined once the
    // capture is gone.
    seen = capture.Entries();
    EXPECT_EQ(capture.Lines(hb::LogType::Warning), std::vector<std::string>{"two"});
    EXPECT_TRUE(capture.ContainsPart("hre"));
    EXPECT_FALSE(capture.Contains("before"));
  }
  // An ASSERT, since the lines below index into the vector and must not run if it is shorter.
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].type, hb::LogType::Log);
  EXPECT_EQ(seen[2].text, "three");
}

TEST(Log, ConcurrentWritersLoseNoLine) {
  hb::LogCapture capture;
  std::vector<std::thread> threads;
  threads.reserve(4);
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([] {
      for (int i = 0; i < 1000; ++i) hb::Log::Info("x");
    });
  // All writers must finish before the count is read: 4 threads with 1000 lines each make 4000.
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(capture.Count(hb::LogType::Log), 4000);
}

TEST(Log, TheTerminalShowsWhatItsVerbosityAsksFor) {
  using V = hb::LogVerbosity;
  struct Case {
    V verbosity;
    std::string expected;
  };
  // A line that names its kind already keeps its own prefix, not a second one.
  for (const Case& c : {Case{V::Errors, "Error: e\nError:named\nAssert: a\nException: x\n"},
                        Case{V::Warnings, "Warning: w\nError: e\nError:named\nAssert: a\nException: x\n"},
                        Case{V::Everything, "i\nWarning: w\nError: e\nError:named\nAssert: a\nException: x\n"}}) {
    std::FILE* stream = std::tmpfile();
    ASSERT_NE(stream, nullptr);
    {
      // The sink's block ends before the stream is read and closed, so the sink never outlives the
      // stream it was given.
      hb::TerminalLogSink terminal(stream, c.verbosity);
      hb::Log::Info("i");
      hb::Log::Warning("w");
      hb::Log::Error("e");
      hb::Log::Error("Error:named");
      hb::Log::Assert("a");
      hb::Log::Exception("x");
    }
    // Required between writing to a stream and reading from it, and it moves back to the first
    // byte.
    std::rewind(stream);
    std::string shown;
    // An int, so that EOF stays distinct from every byte value.
    for (int ch; (ch = std::fgetc(stream)) != EOF;) shown += static_cast<char>(ch);
    std::fclose(stream);
    EXPECT_EQ(shown, c.expected) << static_cast<int>(c.verbosity);
  }
}

// A missing file counts as 0 bytes instead of throwing. An upper bound alone would accept that, so
// the rotated generations are also checked against a lower one.
std::uintmax_t SizeOr0(const std::filesystem::path& file) {
  std::error_code ec;
  auto size = std::filesystem::file_size(file, ec);
  return ec ? 0 : size;
}

std::string Content(const std::filesystem::path& file) {
  std::ifstream in(file);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(Log, TheLogFileIsRotatedWithinItsBoundAndKeepsAFewGenerations) {
  hb::test::TempDataFolder folder;
  const auto file = folder.Path() / "hopbeat.log";
  // Lines of about 100 bytes into files of at most 1000: every file holds whole lines, the newest
  // line is in the file itself, and only the three newest generations are kept.
  {
    hb::FileLogSink sink(file, {.maxBytes = 1000, .generations = 3});
    // About 10,000 bytes in all, while the file and its three generations hold at most 4000, so
    // the oldest lines have to be dropped.
    for (int i = 0; i < 100; ++i) hb::Log::Info("line " + std::to_string(i) + " " + std::string(70, 'x'));
  }
  EXPECT_LE(SizeOr0(file), 1000u);
  for (int n = 1; n <= 3; ++n) {
    const auto generation = folder.Path() / ("hopbeat.log." + std::to_string(n));
    EXPECT_GT(SizeOr0(generation), 800u) << n;
    EXPECT_LE(SizeOr0(generation), 1000u) << n;
  }
  EXPECT_FALSE(std::filesystem::exists(folder.Path() / "hopbeat.log.4"));
  EXPECT_NE(Content(file).find("line 99 "), std::string::npos);
  EXPECT_EQ(Content(folder.Path() / "hopbeat.log.1").find("line 99 "), std::string::npos);

  // A file left over the bound by an earlier run is rotated when the next run opens it.
  std::ofstream(file, std::ios::trunc) << std::string(2000, 'o') << "\n";
  {
    hb::FileLogSink sink(file, {.maxBytes = 1000, .generations = 3});
    hb::Log::Info("next run");
  }
  EXPECT_EQ(Content(file).find("oooooooooo"), std::string::npos);
  EXPECT_NE(Content(file).find("next run"), std::string::npos);
  // The old file is moved whole, not cut to the bound: 2000 characters and a newline.
  EXPECT_EQ(SizeOr0(folder.Path() / "hopbeat.log.1"), 2001u);
}

TEST(Log, TheGamesLogFileStaysBoundedByDefault) {
  hb::test::TempDataFolder folder;
  {
    hb::FileLogSink sink(folder.Path() / "hopbeat.log");
    const std::string text(200, 'n');
    for (int i = 0; i < 30000; ++i) hb::Log::Info(text);  // about 6.6 MB
  }
  std::uintmax_t total = 0;
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) total += entry.file_size(), ++files;
  EXPECT_LE(SizeOr0(folder.Path() / "hopbeat.log"), 1024u * 1024u);
  EXPECT_LE(total, 4u * 1024u * 1024u);
  // With the total bounded above, a second file shows that older output was rotated rather than
  // simply discarded.
  EXPECT_GE(files, 2);
}

}  // namespace
