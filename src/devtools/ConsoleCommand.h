// One command of the developer console: a lower-case name, typed parameters with descriptions, a
// help text, and the operation that turns the parsed arguments into the text the console prints.
// Commands of the same name with different parameter counts are overloads ("help", "help name").
#pragma once

#include <functional>
#include <string>
#include <variant>
#include <vector>

namespace hb::devtools {

enum class ParamType { Int, Float, Bool, String };

const char* ParamTypeName(ParamType type);  // "int", "float", "bool", "string"

struct ConsoleParam {
  std::string name;
  ParamType type = ParamType::String;
  std::string description;
};

using ConsoleArg = std::variant<int, float, bool, std::string>;
using ConsoleArgs = std::vector<ConsoleArg>;

struct ConsoleCommand {
  std::string name;  // stored lower case; matched without regard to case
  std::vector<ConsoleParam> params;
  std::string description;
  std::function<std::string(const ConsoleArgs&)> run;  // arguments already converted to `params`

  std::string Usage() const;  // "quality <level:int>"
};

}  // namespace hb::devtools
