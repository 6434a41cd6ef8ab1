#include "platform/sdk/JsonLinesRecord.h"

#include <chrono>
#include <cmath>
#include <fstream>

#include "platform/io/JsonMapper.h"
#include "platform/io/LocalFile.h"
#include "platform/io/Log.h"

namespace hb::sdk {

JsonLinesRecord::JsonLinesRecord(std::string name, const std::string& dataFolder) : name_(std::move(name)) {
  if (!dataFolder.empty()) file_ = std::filesystem::path(dataFolder) / "analytics" / (name_ + ".jsonl");
}

double JsonLinesRecord::WallClockSeconds() {
  auto now = std::chrono::system_clock::now().time_since_epoch();
  return static_cast<double>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count()) / 1000.0;
}

void JsonLinesRecord::Append(const nlohmann::ordered_json& fields) {
  nlohmann::ordered_json line = nlohmann::ordered_json::object();
  line["t"] = WallClockSeconds();
  for (const auto& [key, value] : fields.items()) line[key] = value;
  // The fields are the game's own, a level or two deep; a line that were deeper is not written.
  std::optional<std::string> written = JsonMapper::Write(line);
  if (!written) return;
  std::string text = std::move(*written);

  std::lock_guard lock(mutex_);
  lines_.push_back(std::move(line));
  if (lines_.size() > kMaxLinesInMemory) lines_.pop_front();
  if (file_.empty()) return;
  if (!out_.is_open() && !reported_) {
    std::error_code ec;
    std::filesystem::create_directories(file_.parent_path(), ec);
    // Not into a FIFO or a device standing in the file's place: opening one can block for good.
    if (LocalFile::CheckWritable(file_).empty()) out_.open(file_, std::ios::app);
  }
  out_ << text << '\n';
  if (!out_.flush() && !reported_) {
    reported_ = true;
    // Written outside this lock would be nicer, but the log never calls back into a recorder.
    Log::Warning("Cannot write the " + name_ + " analytics record " + file_.string() +
                 "; keeping its latest lines in memory");
  }
}

std::vector<nlohmann::ordered_json> JsonLinesRecord::Lines() const {
  std::lock_guard lock(mutex_);
  return {lines_.begin(), lines_.end()};
}

}  // namespace hb::sdk
