/*
 * Passes each written line to the registered sinks and implements the memory, terminal and file
 * sinks. Log::Write builds one entry and calls the sinks in turn under the registry's mutex, and a
 * sink's token takes it out of the registry again. The capture and file sinks keep their data in a
 * State shared with their callback, under a second mutex that is taken after the registry's when a
 * line arrives through the log. The file sink tracks the file's size so that it can rotate before
 * a line would pass the bound.
 */
#include "platform/io/Log.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <mutex>
#include <string>

#include "platform/io/LocalFile.h"

namespace hb {
namespace {

struct Registry {
  std::mutex mutex;
  // Ids start at 1 because a token holding 0 owns no sink.
  int nextId = 1;
  std::vector<std::pair<int, LogSinkFn>> sinks;
};

// The function-local static is built on first use, so code that logs during static initialisation
// still finds a constructed registry.
Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

}  // namespace

const char* LogTypeName(LogType type) {
  switch (type) {
    case LogType::Error:
      return "Error";
    case LogType::Assert:
      return "Assert";
    case LogType::Warning:
      return "Warning";
    case LogType::Log:
      return "Log";
    case LogType::Exception:
      return "Exception";
  }
  return "Log";
}

// The sink held so far is removed first, since overwriting its id would leave it registered with
// no owner. The source is zeroed so that only one token removes the sink. Moving a token onto
// itself changes nothing.
LogSinkToken& LogSinkToken::operator=(LogSinkToken&& other) noexcept {
  if (this != &other) {
    if (id_ != 0) Log::RemoveSink(id_);
    id_ = other.id_;
    other.id_ = 0;
  }
  return *this;
}

LogSinkToken::~LogSinkToken() {
  if (id_ != 0) Log::RemoveSink(id_);
}

void Log::Write(LogType type, std::string_view text) {
  LogEntry entry{type, std::string(text)};
  Registry& registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  // The lock is held through every sink call, so once RemoveSink returns on another thread, the
  // removed sink is neither running nor called again.
  for (auto& [id, sink] : registry.sinks) sink(entry);
}

LogSinkToken Log::AddSink(LogSinkFn sink) {
  Registry& registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  int id = registry.nextId++;
  registry.sinks.emplace_back(id, std::move(sink));
  return LogSinkToken(id);
}

void Log::RemoveSink(int id) {
  Registry& registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  std::erase_if(registry.sinks, [id](const auto& entry) { return entry.first == id; });
}

struct LogCapture::State {
  mutable std::mutex mutex;
  std::vector<LogEntry> entries;
};

LogCapture::LogCapture() : state_(std::make_shared<State>()) {
  // The callback holds its own reference to the state instead of a pointer to the LogCapture, so
  // it does not depend on that object's address.
  token_ = Log::AddSink([state = state_](const LogEntry& entry) {
    std::lock_guard lock(state->mutex);
    state->entries.push_back(entry);
  });
}

std::vector<LogEntry> LogCapture::Entries() const {
  std::lock_guard lock(state_->mutex);
  return state_->entries;
}

std::vector<std::string> LogCapture::Lines(LogType type) const {
  std::lock_guard lock(state_->mutex);
  std::vector<std::string> lines;
  for (const LogEntry& entry : state_->entries)
    if (entry.type == type) lines.push_back(entry.text);
  return lines;
}

bool LogCapture::Contains(std::string_view text) const {
  std::lock_guard lock(state_->mutex);
  return std::any_of(state_->entries.begin(), state_->entries.end(),
                     [&](const LogEntry& entry) { return entry.text == text; });
}

bool LogCapture::ContainsPart(std::string_view part) const {
  std::lock_guard lock(state_->mutex);
  return std::any_of(state_->entries.begin(), state_->entries.end(),
                     [&](const LogEntry& entry) { return entry.text.find(part) != std::string::npos; });
}

int LogCapture::Count(LogType type) const {
  std::lock_guard lock(state_->mutex);
  return static_cast<int>(std::count_if(state_->entries.begin(), state_->entries.end(),
                                        [&](const LogEntry& entry) { return entry.type == type; }));
}

void LogCapture::Clear() {
  std::lock_guard lock(state_->mutex);
  state_->entries.clear();
}

bool ShownOnTerminal(LogType type, LogVerbosity verbosity) {
  switch (type) {
    case LogType::Error:
    case LogType::Assert:
    case LogType::Exception:
      return true;
    case LogType::Warning:
      return verbosity != LogVerbosity::Errors;
    case LogType::Log:
      return verbosity == LogVerbosity::Everything;
  }
  // Reached only by a value outside the enum, which is shown rather than lost.
  return true;
}

// The stream is borrowed: it is never closed here and must stay open as long as the sink is
// registered.
TerminalLogSink::TerminalLogSink(std::FILE* stream, LogVerbosity verbosity) {
  token_ = Log::AddSink([stream, verbosity](const LogEntry& entry) {
    if (!ShownOnTerminal(entry.type, verbosity)) return;
    // Lines that already name their kind ("Error:" + why, as the game logs load failures) are
    // shown as they are rather than as "Error: Error:...".
    const std::string kind = std::string(LogTypeName(entry.type)) + ":";
    // An Error line "Error: no song" prints unchanged, while a Warning line "no song" prints as
    // "Warning: no song".
    if (entry.type == LogType::Log || entry.text.starts_with(kind))
      std::fprintf(stream, "%s\n", entry.text.c_str());
    else
      std::fprintf(stream, "%s: %s\n", LogTypeName(entry.type), entry.text.c_str());
    std::fflush(stream);
  });
}

struct FileLogSink::State {
  std::filesystem::path path;
  LogRotation rotation;
  std::FILE* file = nullptr;
  std::uintmax_t size = 0;
  std::mutex mutex;  // Write comes from the log's sinks and from WriteEarlier

  std::filesystem::path Generation(int n) const {
    return std::filesystem::path(path.string() + "." + std::to_string(n));
  }

  bool Open() {
    // A FIFO in the file's place would block the game until something read it.
    if (!LocalFile::CheckWritable(path).empty()) return false;
    file = std::fopen(path.c_str(), "a");
    if (file == nullptr) return false;
    std::error_code ec;
    // Append mode continues an existing file, so counting starts from the bytes already there. If
    // the size cannot be read, it starts from 0.
    size = std::filesystem::file_size(path, ec);
    if (ec) size = 0;
    return true;
  }

  // Shifts the generations up by one and starts a fresh file. Renames that fail (a folder gone
  // read-only) leave the files as they are; the fresh file then continues the old one.
  void Rotate() {
    if (file != nullptr) std::fclose(file);
    file = nullptr;
    std::error_code ec;
    if (rotation.generations > 0) {
      std::filesystem::remove(Generation(rotation.generations), ec);
      // Goes from the highest number down so that no rename overwrites a file still to be moved.
      // With 3 generations, ".3" is removed, ".2" becomes ".3", ".1" becomes ".2", and then the
      // current file becomes ".1".
      for (int n = rotation.generations - 1; n >= 1; --n) std::filesystem::rename(Generation(n), Generation(n + 1), ec);
      std::filesystem::rename(path, Generation(1), ec);
    } else {
      std::filesystem::remove(path, ec);
    }
    // If reopening fails, `file` stays null and Write drops its lines.
    Open();
  }

  void Write(const LogEntry& entry) {
    std::lock_guard lock(mutex);
    auto now = std::chrono::system_clock::now();
    std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    // Fills a caller-owned struct, where localtime would use a buffer shared between threads.
    localtime_r(&seconds, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);
    std::string line = std::string(stamp) + " [" + LogTypeName(entry.type) + "] " + entry.text + "\n";
    // With a bound of 100 and 90 bytes written, a 10-byte line still fits, but an 11-byte line
    // rotates first. An empty file never rotates, so an overlong line is written instead of
    // shifting generations for nothing.
    if (size > 0 && size + line.size() > rotation.maxBytes) Rotate();
    if (file == nullptr) return;
    std::fwrite(line.data(), 1, line.size(), file);
    // Flushing each line hands it to the system at once, so it survives if the process dies.
    std::fflush(file);
    size += line.size();
  }
};

FileLogSink::FileLogSink(const std::filesystem::path& file, LogRotation rotation) : state_(std::make_shared<State>()) {
  state_->path = file;
  state_->rotation = rotation;
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  if (!state_->Open()) {
    std::fprintf(stderr, "hopbeat: cannot write the log file %s; logging to the terminal only\n", file.c_str());
    return;
  }
  if (state_->size >= rotation.maxBytes) state_->Rotate();
  // Registered only after opening and any rotation, which run without the state's mutex because no
  // other thread can reach the state yet. After a failed open the token stays empty.
  token_ = Log::AddSink([state = state_](const LogEntry& entry) { state->Write(entry); });
}

FileLogSink::~FileLogSink() {
  token_ = LogSinkToken();  // stop receiving before the file closes
  std::lock_guard lock(state_->mutex);
  if (state_->file != nullptr) std::fclose(state_->file);
  state_->file = nullptr;
}

bool FileLogSink::IsOpen() const { return state_->file != nullptr; }

void FileLogSink::WriteEarlier(const std::vector<LogEntry>& entries) {
  // Goes straight to the file and not through Log::Write, so other sinks do not receive these
  // lines twice. The mutex is taken per line, so new lines from other threads may land in between.
  for (const LogEntry& entry : entries) state_->Write(entry);
}

}  // namespace hb
