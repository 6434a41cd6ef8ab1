/*
 * Turns typed text into words and words into typed values, without keeping any state. SplitLine
 * scans the line once from left to right, and Convert then reads a single word as the type its
 * parameter asks for. Neither reports bad input by throwing: the first fills in an error text, the
 * second returns an empty optional.
 */
#include "devtools/ConsoleParser.h"

#include <cmath>
#include <limits>

#include "platform/io/Text.h"

namespace hb::devtools {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

ConsoleParser::Split ConsoleParser::SplitLine(std::string_view line) {
  Split split;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && IsBlank(line[i])) ++i;
    if (i >= line.size()) break;
    std::string word;
    bool quoted = false;  // an empty quoted word ("") still counts as a word
    // A word ends only at a blank outside quotes, so quoted and plain pieces that touch are
    // joined: a"b c"d is the single word ab cd. A backslash outside quotes is an ordinary
    // character.
    while (i < line.size() && !IsBlank(line[i])) {
      if (line[i] != '"') {
        word += line[i++];
        continue;
      }
      quoted = true;
      ++i;
      bool closed = false;
      while (i < line.size()) {
        char c = line[i++];
        if (c == '"') {
          closed = true;
          break;
        }
        // The escaped character is taken literally: \" gives a quote and \n gives the letter n,
        // not a line break.
        if (c == '\\' && i < line.size()) c = line[i++];
        word += c;
      }
      if (!closed) {
        split.error = "unterminated quote";
        split.words.clear();
        return split;
      }
    }
    if (!word.empty() || quoted) split.words.push_back(std::move(word));
  }
  return split;
}

// The variant alternative returned matches the parameter type, which is what lets an operation
// read its argument with std::get.
std::optional<ConsoleArg> ConsoleParser::Convert(const std::string& word, ParamType type) {
  switch (type) {
    case ParamType::String:
      return word;
    case ParamType::Int: {
      auto value = hb::ParseInteger(word);
      // The range is checked before the cast, so 2147483648 is refused rather than wrapped.
      if (!value || *value < std::numeric_limits<int>::min() || *value > std::numeric_limits<int>::max())
        return std::nullopt;
      return static_cast<int>(*value);
    }
    case ParamType::Float: {
      auto value = hb::ParseFloat(word);
      if (!value || !std::isfinite(*value)) return std::nullopt;
      return *value;
    }
    case ParamType::Bool: {
      const std::string lower = AsciiLower(word);
      if (lower == "true" || lower == "1" || lower == "yes" || lower == "on") return true;
      if (lower == "false" || lower == "0" || lower == "no" || lower == "off") return false;
      return std::nullopt;
    }
  }
  return std::nullopt;
}

}  // namespace hb::devtools
