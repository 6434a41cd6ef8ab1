// Splits a console line into words: blanks separate words, double quotes keep blanks inside one
// word ("say \"two words\"" is two words), a backslash inside quotes escapes the next character.
// Also converts words to typed arguments.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "devtools/ConsoleCommand.h"

namespace hb::devtools {

class ConsoleParser {
 public:
  struct Split {
    std::vector<std::string> words;
    std::string error;  // non-empty when the line cannot be read (an unterminated quote)
  };
  static Split SplitLine(std::string_view line);

  // The word as a value of `type`; empty when it is not one. Booleans read true/false/1/0/yes/no/on/off
  // in any case; integers must fit in 32 bits.
  static std::optional<ConsoleArg> Convert(const std::string& word, ParamType type);
};

}  // namespace hb::devtools
