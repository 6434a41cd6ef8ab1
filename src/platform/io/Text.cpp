/*
 * Parses text as one number, independent of locale in the conversion itself: the public functions
 * share one template that trims, converts and insists that nothing is left over.
 */
#include "platform/io/Text.h"

#include <cctype>

namespace hb {
namespace {

std::string_view Trim(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  return text;
}

template <typename Number>
std::optional<Number> ParseWhole(std::string_view text) {
  text = Trim(text);
  // std::from_chars takes a minus sign but no plus, so "+5" would fail without this.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  Number value{};
  auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  // "12abc" stops at 'a', short of the end, and gives nothing; so does a value out of the type's
  // range.
  if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

std::optional<float> ParseFloat(std::string_view text) { return ParseWhole<float>(text); }
std::optional<double> ParseDouble(std::string_view text) { return ParseWhole<double>(text); }
std::optional<long long> ParseInteger(std::string_view text) { return ParseWhole<long long>(text); }

}  // namespace hb
