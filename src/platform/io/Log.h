// The engine log: one process-wide stream of typed lines that any number of sinks receive.
//
//   Log::Info / Warning / Error / Assert / Exception   write one line of that type
//   Log::AddSink(fn) -> LogSinkToken                    receive every later line until the token dies
//   LogCapture                                          in-memory sink for tests (RAII)
//   TerminalLogSink, FileLogSink                        the sinks the game installs (RAII)
//
// Writing is thread-safe: worker threads may log. Sinks are called under the log's lock, in the
// order they were added, and must not log themselves.
#pragma once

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

// Writes lines to a stdio stream (stderr by default): information lines as they are, other types
// behind their name ("Warning: ...").
class TerminalLogSink {
 public:
  explicit TerminalLogSink(std::FILE* stream = stderr);

 private:
  LogSinkToken token_;
};

// Appends lines with a time stamp and their type to a file. A file that cannot be opened is
// reported once on the terminal and the sink stays silent.
class FileLogSink {
 public:
  explicit FileLogSink(const std::filesystem::path& file);
  ~FileLogSink();
  FileLogSink(const FileLogSink&) = delete;
  FileLogSink& operator=(const FileLogSink&) = delete;
  bool IsOpen() const { return file_ != nullptr; }

 private:
  std::FILE* file_ = nullptr;
  LogSinkToken token_;
};

}  // namespace hb
