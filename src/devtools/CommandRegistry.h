// The developer console's commands by name, with overloads by parameter count, help texts and the
// dispatch of a parsed line: the words are matched to a command of that name and argument count,
// converted to its parameter types and handed to it.
//
//   registry.Register({.name = "quality", .params = {{"level", ParamType::Int, "..."}}, .run = ...});
//   CommandResult r = registry.Execute({"quality", "2"});   r.ok, r.text
#pragma once

#include <string>
#include <vector>

#include "devtools/ConsoleCommand.h"

namespace hb::devtools {

struct CommandResult {
  bool ok = false;
  std::string text;  // the command's returned text, or the error
};

class CommandRegistry {
 public:
  // Adds a command; its name is stored lower case. A command with the same name and parameter count
  // replaces the earlier one.
  void Register(ConsoleCommand command);

  CommandResult Execute(const std::vector<std::string>& words) const;

  // One line per command, sorted by name then parameter count: usage, " - ", description.
  std::string HelpText() const;
  // The lines of every overload of `name`; an error text when there is no such command.
  std::string HelpText(const std::string& name) const;
  bool Contains(const std::string& name) const;
  const std::vector<ConsoleCommand>& Commands() const { return commands_; }

 private:
  std::vector<ConsoleCommand> commands_;  // kept sorted by name, then parameter count
};

}  // namespace hb::devtools
