// The stand-ins' analytics record: every line goes to the file, and memory keeps only the latest.
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "platform/sdk/JsonLinesRecord.h"

namespace {

TEST(JsonLinesRecord, TheFileHoldsEveryLineAndMemoryOnlyTheLatest) {
  const std::filesystem::path dir = std::filesystem::path(testing::TempDir()) / "hb_json_lines_record";
  // Lines left by an earlier run would upset the count below.
  std::filesystem::remove_all(dir);
  constexpr std::size_t kMax = hb::sdk::JsonLinesRecord::kMaxLinesInMemory;
  {
    // The record is destroyed at the end of this block, before the file is opened for reading.
    hb::sdk::JsonLinesRecord record("events", dir.string());
    // The numbers run from 0 to kMax + 4; dropping the five oldest leaves 5 as the first one in
    // memory.
    for (std::size_t i = 0; i < kMax + 5; ++i) record.Append({{"n", i}});
    const auto lines = record.Lines();
    ASSERT_EQ(lines.size(), kMax);
    EXPECT_EQ(lines.front()["n"], 5);
    EXPECT_EQ(lines.back()["n"], kMax + 4);
  }
  std::ifstream in(dir / "analytics" / "events.jsonl");
  // The file is never trimmed: line i, counted from 0, carries n = i.
  std::size_t count = 0;
  for (std::string line; std::getline(in, line); ++count)
    EXPECT_NE(line.find("\"n\":" + std::to_string(count)), std::string::npos) << line;
  EXPECT_EQ(count, kMax + 5);
}

}  // namespace
