/*
 * Runs console lines and gathers what the console shows. Execute splits a line, records it in the
 * history, echoes it, passes the words to the registry and adds the result to the buffer. The log
 * sink writes to that same buffer, possibly from other threads, so each access to the lines and
 * their version takes the buffer's mutex. The history and its cursor have no lock.
 */
#include "devtools/DeveloperConsole.h"

#include "devtools/ConsoleParser.h"

namespace hb::devtools {
namespace {

ConsoleLineKind KindOf(hb::LogType type) {
  switch (type) {
    case hb::LogType::Log:
      return ConsoleLineKind::Log;
    case hb::LogType::Warning:
      return ConsoleLineKind::Warning;
    default:
      return ConsoleLineKind::LogError;
  }
}

}  // namespace

DeveloperConsole::DeveloperConsole() : gmCommand_(registry_), buffer_(std::make_shared<Buffer>()) {
  GMCommand::RegisterCommands(registry_, gmCommand_);
  // The sink holds the buffer, not the console, so a line logged while the console goes away is safe.
  sink_ = hb::Log::AddSink([buffer = buffer_](const hb::LogEntry& entry) {
    std::lock_guard lock(buffer->mutex);
    buffer->lines.push_back({KindOf(entry.type), entry.text});
    if (buffer->lines.size() > MaxLines) buffer->lines.pop_front();
    ++buffer->version;
  });
}

CommandResult DeveloperConsole::Execute(const std::string& line) {
  ConsoleParser::Split split = ConsoleParser::SplitLine(line);
  // The error is tested as well because an unterminated quote also leaves no words, and that must
  // be reported rather than passed over as blank.
  if (split.error.empty() && split.words.empty()) return {true, ""};
  if (history_.empty() || history_.back() != line) history_.push_back(line);
  if (history_.size() > MaxHistory) history_.erase(history_.begin());
  historyCursor_.reset();
  // Echoed before the command runs, so that log lines it causes appear between the input and its
  // result.
  AddLine(ConsoleLineKind::Input, "> " + line);

  CommandResult result = split.error.empty() ? registry_.Execute(split.words)
                                             : CommandResult{false, "Cannot read the line: " + split.error};
  if (!result.text.empty()) AddLine(result.ok ? ConsoleLineKind::Result : ConsoleLineKind::Error, result.text);
  return result;
}

// The cursor is empty while no walk is under way. With a and b entered, Previous gives b, a and
// then a again; Next then gives b, and after that an empty line that ends the walk.
std::string DeveloperConsole::PreviousInHistory() {
  if (history_.empty()) return "";
  if (!historyCursor_)
    historyCursor_ = history_.size() - 1;
  else if (*historyCursor_ > 0)
    --*historyCursor_;
  return history_[*historyCursor_];
}

std::string DeveloperConsole::NextInHistory() {
  if (!historyCursor_) return "";
  if (*historyCursor_ + 1 >= history_.size()) {
    historyCursor_.reset();
    return "";
  }
  return history_[++*historyCursor_];
}

void DeveloperConsole::AddLine(ConsoleLineKind kind, std::string text) {
  std::lock_guard lock(buffer_->mutex);
  buffer_->lines.push_back({kind, std::move(text)});
  if (buffer_->lines.size() > MaxLines) buffer_->lines.pop_front();
  // Once the buffer is full its size stays at MaxLines, so only the version shows that a line came
  // in.
  ++buffer_->version;
}

std::vector<ConsoleLine> DeveloperConsole::Lines() const {
  std::lock_guard lock(buffer_->mutex);
  return {buffer_->lines.begin(), buffer_->lines.end()};
}

void DeveloperConsole::ClearLines() {
  std::lock_guard lock(buffer_->mutex);
  buffer_->lines.clear();
  // Counted up rather than reset, so a reader holding an earlier version notices the clearing.
  ++buffer_->version;
}

std::uint64_t DeveloperConsole::LinesVersion() const {
  std::lock_guard lock(buffer_->mutex);
  return buffer_->version;
}

}  // namespace hb::devtools
