// The developer console without its window: the command registry with GMCommand's operations, the
// history of entered lines, and a bounded buffer of what the console shows (every engine log line,
// each entered line and its result). The window draws from it; `--console-command` runs lines
// through it with no window at all.
//
//   DeveloperConsole console;                 // registers "help" and GMCommand's commands
//   CommandResult r = console.Execute("quality 2");
//   console.Lines()                           // for the log view
//
// Execute and the history are for the main thread; the log buffer may be fed from any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "devtools/CommandRegistry.h"
#include "devtools/GMCommand.h"
#include "platform/io/Log.h"

namespace hb::devtools {

enum class ConsoleLineKind { Input, Result, Error, Log, Warning, LogError };

struct ConsoleLine {
  ConsoleLineKind kind = ConsoleLineKind::Log;
  std::string text;
};

class DeveloperConsole {
 public:
  static constexpr size_t MaxLines = 1000;  // older lines are dropped first
  static constexpr size_t MaxHistory = 100;

  DeveloperConsole();
  DeveloperConsole(const DeveloperConsole&) = delete;  // its commands refer to its registry
  DeveloperConsole& operator=(const DeveloperConsole&) = delete;

  CommandRegistry& Registry() { return registry_; }
  const CommandRegistry& Registry() const { return registry_; }

  // Parses and runs one line; blank lines do nothing and are not remembered.
  CommandResult Execute(const std::string& line);

  // Entered lines, oldest first; consecutive repeats are kept once.
  const std::vector<std::string>& History() const { return history_; }
  // Walks the history like a shell: Previous() from the newest back, Next() forward and finally
  // to an empty line. Entering a line resets the walk.
  std::string PreviousInHistory();
  std::string NextInHistory();

  std::vector<ConsoleLine> Lines() const;
  void ClearLines();
  std::uint64_t LinesVersion() const;  // changes whenever a line is added or the buffer cleared

 private:
  void AddLine(ConsoleLineKind kind, std::string text);

  CommandRegistry registry_;
  GMCommand gmCommand_;
  std::vector<std::string> history_;
  std::optional<size_t> historyCursor_;

  struct Buffer {
    mutable std::mutex mutex;
    std::deque<ConsoleLine> lines;
    std::uint64_t version = 0;
  };
  std::shared_ptr<Buffer> buffer_;
  hb::LogSinkToken sink_;
};

}  // namespace hb::devtools
