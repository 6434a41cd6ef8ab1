// What a stand-in SDK records, so that a person and a test can read it: one JSON object per line in
// "<data>/analytics/<name>.jsonl", each with "t", the wall-clock time in seconds since 1970 to the
// millisecond. The latest kMaxLinesInMemory lines are also kept in memory (Lines()), so a long
// session does not grow without end. Without a data folder nothing is written to disk. A file
// that cannot be written is reported once; recording in memory goes on.
//
// Thread-safe: the Firebase stand-in records from its worker threads.
#pragma once

#include <deque>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace hb::sdk {

class JsonLinesRecord {
 public:
  // `name` is the file's stem; `dataFolder` may be empty (memory only).
  JsonLinesRecord(std::string name, const std::string& dataFolder);

  // Appends `fields` after "t" and writes the line. `fields` must be an object.
  void Append(const nlohmann::ordered_json& fields);
  static constexpr std::size_t kMaxLinesInMemory = 1000;  // older lines are dropped first

  std::vector<nlohmann::ordered_json> Lines() const;
  const std::filesystem::path& File() const { return file_; }  // empty when memory only

  static double WallClockSeconds();

 private:
  mutable std::mutex mutex_;
  std::string name_;
  std::filesystem::path file_;
  std::ofstream out_;  // opened on the first line
  bool reported_ = false;
  std::deque<nlohmann::ordered_json> lines_;
};

}  // namespace hb::sdk
