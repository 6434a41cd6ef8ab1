// The engine log: one process-wide stream of typed lines that any number of sinks receive.
//
//   Log::Info / Warning / Error / Assert / Exception   write one line of that type
//   Log::AddSink(fn) -> LogSinkToken                    receive every later line until the token dies
//   LogCapture                                          in-memory sink for tests (RAII)
//   TerminalLogSink, FileLogSink                        the sinks the game installs (RAII)
//   ShownOnTerminal(type, verbosity)                     whether a terminal of that verbosity shows a type
//
// Writing is thread-safe: worker threads may log. Sinks are called under the log's lock, in the
// order they were added, and must not log themselves.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace hb {

// The engine's log types, numbered as the engine numbers them.
enum class LogType { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

const char* LogTypeName(LogType type);  // "Error", "Assert", "Warning", "Log", "Exception"

// How much of the log a terminal shows. Errors are Error, Assert and Exception lines; warnings
// add Warning lines; everything adds the information lines (the developer's running commentary).
enum class LogVerbosity { Errors, Warnings, Everything };

bool ShownOnTerminal(LogType type, LogVerbosity verbosity);

struct LogEntry {
  LogType type = LogType::Log;
  std::string text;
};

using LogSinkFn = std::function<void(const LogEntry&)>;

// Removes its sink from the log when destroyed. Move-only.
class LogSinkToken {
 public:
  LogSinkToken() = default;
  explicit LogSinkToken(int id) : id_(id) {}
  LogSinkToken(LogSinkToken&& other) noexcept : id_(other.id_) { other.id_ = 0; }
  LogSinkToken& operator=(LogSinkToken&& other) noexcept;
  LogSinkToken(const LogSinkToken&) = delete;
  LogSinkToken& operator=(const LogSinkToken&) = delete;
  ~LogSinkToken();

 private:
  int id_ = 0;
};

class Log {
 public:
  static void Write(LogType type, std::string_view text);
  static void Info(std::string_view text) { Write(LogType::Log, text); }
  static void Warning(std::string_view text) { Write(LogType::Warning, text); }
  static void Error(std::string_view text) { Write(LogType::Error, text); }
  static void Assert(std::string_view text) { Write(LogType::Assert, text); }
  static void Exception(std::string_view text) { Write(LogType::Exception, text); }

  [[nodiscard]] static LogSinkToken AddSink(LogSinkFn sink);

 private:
  friend class LogSinkToken;
  static void RemoveSink(int id);
};

// Keeps every line written while it lives. Tests read it; it is also safe to read while other
// threads write.
class LogCapture {
 public:
  LogCapture();
  std::vector<LogEntry> Entries() const;
  std::vector<std::string> Lines(LogType type) const;  // texts of one type, in order
  bool Contains(std::string_view text) const;          // some line equals `text`
  bool ContainsPart(std::string_view part) const;      // some line contains `part`
  int Count(LogType type) const;
  void Clear();

 private:
  struct State;
  std::shared_ptr<State> state_;
  LogSinkToken token_;
};

// Writes the lines its verbosity shows to a stdio stream (stderr by default): information lines as
// they are, other types behind their name ("Warning: ...").
class TerminalLogSink {
 public:
  explicit TerminalLogSink(std::FILE* stream = stderr, LogVerbosity verbosity = LogVerbosity::Everything);

 private:
  LogSinkToken token_;
};

// How a log file is kept from growing without end: once it would pass `maxBytes` it is renamed to
// "<file>.1" (an older "<file>.1" to "<file>.2", and so on) and a fresh file begins; the oldest of
// `generations` kept files is dropped. A line longer than the bound still goes whole into a fresh file.
struct LogRotation {
  std::uintmax_t maxBytes = 1024 * 1024;
  int generations = 3;  // "<file>.1" to "<file>.3" besides the file being written
};

// Appends lines with a time stamp and their type to a file, rotating it by `rotation` (at opening
// too, so a file left large by an earlier run starts afresh). A file that cannot be opened is
// reported once on the terminal and the sink stays silent.
class FileLogSink {
 public:
  explicit FileLogSink(const std::filesystem::path& file, LogRotation rotation = {});
  ~FileLogSink();
  FileLogSink(const FileLogSink&) = delete;
  FileLogSink& operator=(const FileLogSink&) = delete;
  bool IsOpen() const;
  // Writes lines logged before the sink existed (kept by a LogCapture), stamped with the time now.
  void WriteEarlier(const std::vector<LogEntry>& entries);

 private:
  struct State;  // the open file and its size, shared with the sink's callback
  std::shared_ptr<State> state_;
  LogSinkToken token_;
};

}  // namespace hb
