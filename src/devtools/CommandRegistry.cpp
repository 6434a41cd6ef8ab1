/*
 * Keeps the console's commands in one sorted vector and runs lines already split into words.
 * Register lower-cases the name and inserts by name and parameter count; the help texts take their
 * order from that, and Execute relies on there being at most one command per name and count.
 * Execute picks the overload, converts the words through ConsoleParser and calls the operation
 * last. Input that fits no command comes back as a result with ok false and a message.
 */
#include "devtools/CommandRegistry.h"

#include <algorithm>

#include "devtools/ConsoleParser.h"
#include "platform/io/Text.h"

namespace hb::devtools {
namespace {

std::string HelpLine(const ConsoleCommand& command) {
  return command.description.empty() ? command.Usage() : command.Usage() + " - " + command.description;
}

// The break goes in front of a line rather than after it, so the joined text has no trailing
// newline.
void AppendLine(std::string& text, const std::string& line) {
  if (!text.empty()) text += '\n';
  text += line;
}

std::string Plural(size_t count, const char* word) {
  return std::to_string(count) + " " + word + (count == 1 ? "" : "s");
}

}  // namespace

const char* ParamTypeName(ParamType type) {
  switch (type) {
    case ParamType::Int:
      return "int";
    case ParamType::Float:
      return "float";
    case ParamType::Bool:
      return "bool";
    case ParamType::String:
      return "string";
  }
  return "string";
}

std::string ConsoleCommand::Usage() const {
  std::string usage = name;
  for (const ConsoleParam& param : params) usage += " <" + param.name + ":" + ParamTypeName(param.type) + ">";
  return usage;
}

void CommandRegistry::Register(ConsoleCommand command) {
  command.name = AsciiLower(std::move(command.name));
  // std::cref makes the pair hold a reference to the name, so the comparisons copy no strings; a
  // key must not outlive its command.
  auto key = [](const ConsoleCommand& c) { return std::make_pair(std::cref(c.name), c.params.size()); };
  auto at = std::lower_bound(commands_.begin(), commands_.end(), command,
                             [&](const ConsoleCommand& a, const ConsoleCommand& b) { return key(a) < key(b); });
  // lower_bound yields the first command not ordered before the new one, so an equal key can only
  // be here. With help of 0 and 1 parameters present, another help of 1 overwrites the second,
  // while a help of 2 is inserted after it.
  if (at != commands_.end() && key(*at) == key(command))
    *at = std::move(command);
  else
    commands_.insert(at, std::move(command));
}

// True for a name with any parameter count, so it does not promise that a particular call will
// match.
bool CommandRegistry::Contains(const std::string& name) const {
  const std::string lower = AsciiLower(name);
  return std::any_of(commands_.begin(), commands_.end(), [&](const ConsoleCommand& c) { return c.name == lower; });
}

CommandResult CommandRegistry::Execute(const std::vector<std::string>& words) const {
  if (words.empty()) return {false, "Empty command. Type 'help' for the list of commands."};
  const std::string name = AsciiLower(words[0]);
  const size_t given = words.size() - 1;
  std::vector<const ConsoleCommand*> overloads;
  for (const ConsoleCommand& command : commands_)
    if (command.name == name) overloads.push_back(&command);
  if (overloads.empty()) return {false, "Unknown command '" + words[0] + "'. Type 'help' for the list of commands."};

  auto match = std::find_if(overloads.begin(), overloads.end(),
                            [&](const ConsoleCommand* c) { return c->params.size() == given; });
  // The name exists but no overload takes this many arguments, so the message lists them all:
  // "help a b" gives "'help' does not take 2 arguments; usage: help or help <name:string>".
  if (match == overloads.end()) {
    std::string usages;
    for (const ConsoleCommand* c : overloads) usages += (usages.empty() ? "" : " or ") + c->Usage();
    return {false, "'" + name + "' does not take " + Plural(given, "argument") + "; usage: " + usages};
  }
  const ConsoleCommand& command = **match;
  ConsoleArgs args;
  for (size_t i = 0; i < given; ++i) {
    const ConsoleParam& param = command.params[i];
    // words[0] is the name, so parameter i reads word i + 1. One word that does not convert ends
    // the call before the operation has run.
    auto value = ConsoleParser::Convert(words[i + 1], param.type);
    if (!value)
      return {false, "Argument " + std::to_string(i + 1) + " of '" + name + "' (" + param.name + ") must be " +
                         (param.type == ParamType::Int ? "an " : "a ") + ParamTypeName(param.type) + ", not '" +
                         words[i + 1] + "'"};
    args.push_back(std::move(*value));
  }
  // Calling an empty std::function throws, so a command without an operation succeeds with empty
  // text instead.
  return {true, command.run ? command.run(args) : std::string()};
}

std::string CommandRegistry::HelpText() const {
  std::string text;
  for (const ConsoleCommand& command : commands_) AppendLine(text, HelpLine(command));
  return text;
}

std::string CommandRegistry::HelpText(const std::string& name) const {
  const std::string lower = AsciiLower(name);
  std::string text;
  for (const ConsoleCommand& command : commands_)
    if (command.name == lower) AppendLine(text, HelpLine(command));
  if (text.empty()) return "Unknown command '" + name + "'. Type 'help' for the list of commands.";
  return text;
}

}  // namespace hb::devtools
