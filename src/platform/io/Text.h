// Numbers and booleans to text the way every log line and report of the game writes them:
// the shortest text that reads back to the same value, '.' as the decimal point, "True"/"False".
#pragma once

#include <charconv>
#include <exception>
#include <optional>
#include <string>
#include <string_view>

namespace hb {

template <typename Number>
std::string ToText(Number value) {
  char buffer[64];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

inline std::string ToText(bool value) { return value ? "True" : "False"; }

// A-Z to a-z and nothing else, whatever the locale: for keys, names and hex digits, not for words.
constexpr char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
inline std::string AsciiLower(std::string text) {
  for (char& c : text) c = AsciiLower(c);
  return text;
}

// Reads a whole text as a float (surrounding spaces allowed); nothing when it is not one number.
std::optional<float> ParseFloat(std::string_view text);
std::optional<double> ParseDouble(std::string_view text);
std::optional<long long> ParseInteger(std::string_view text);

// "outer (inner (innermost))": an exception's message followed by its nested causes, so one log
// line says both what failed and why.
inline std::string DescribeError(const std::exception& error) {
  std::string text = error.what();
  try {
    std::rethrow_if_nested(error);
  } catch (const std::exception& cause) {
    text += " (" + DescribeError(cause) + ")";
  } catch (...) {
    text += " (unknown error)";
  }
  return text;
}

}  // namespace hb
