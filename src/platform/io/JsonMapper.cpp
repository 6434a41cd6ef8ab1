#include "platform/io/JsonMapper.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/io/Text.h"

namespace hb {

namespace json_detail {

nlohmann::ordered_json FloatValue(float value) {
  if (!std::isfinite(value)) return nullptr;
  // nlohmann keeps numbers as double, and a float widened to double prints all its binary digits
  // (0.35f would read 0.3499999940395355). The double nearest to the float's shortest text prints
  // as that text and still reads back to the same float.
  return *ParseDouble(ToText(value));
}

}  // namespace json_detail

namespace {
std::string TooDeep() { return "it nests deeper than " + std::to_string(JsonMapper::kMaxDepth) + " levels"; }
}  // namespace

std::optional<nlohmann::ordered_json> JsonMapper::Parse(std::string_view text, std::string* why) {
  using Json = nlohmann::ordered_json;
  bool tooDeep = false;
  // Containers past the limit are dropped as they are met, so a deep text costs no more than a flat
  // one of its size; the text is then refused as a whole.
  auto limitDepth = [&tooDeep](int depth, Json::parse_event_t event, Json&) {
    bool opens = event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start;
    if (opens && depth >= kMaxDepth) tooDeep = true;
    return !tooDeep;
  };
  Json value;
  try {
    value = Json::parse(text.begin(), text.end(), limitDepth);
  } catch (const Json::exception& error) {
    if (why) *why = tooDeep ? TooDeep() : std::string("it is not JSON: ") + error.what();
    return std::nullopt;
  }
  if (tooDeep || value.is_discarded()) {
    if (why) *why = TooDeep();
    return std::nullopt;
  }
  return value;
}

int JsonMapper::Depth(const nlohmann::ordered_json& value, int stopAt) {
  // Depth-first over the containers with an explicit stack of (container, next child) pairs.
  using Json = nlohmann::ordered_json;
  if (!value.is_structured()) return 0;
  std::vector<std::pair<const Json*, Json::const_iterator>> open{{&value, value.begin()}};
  int deepest = 1;
  while (!open.empty()) {
    auto& [container, next] = open.back();
    if (next == container->end()) {
      open.pop_back();
      continue;
    }
    const Json& child = *next++;
    if (!child.is_structured()) continue;
    open.emplace_back(&child, child.begin());
    deepest = std::max(deepest, static_cast<int>(open.size()));
    if (deepest >= stopAt) return stopAt;
  }
  return deepest;
}

std::optional<std::string> JsonMapper::Write(const nlohmann::ordered_json& value, std::string* why) {
  if (Depth(value) > kMaxDepth) {
    if (why) *why = TooDeep();
    return std::nullopt;
  }
  return value.dump(-1, ' ', /*ensure_ascii=*/false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace hb
