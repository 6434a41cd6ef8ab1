#include "platform/io/JsonMapper.h"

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

std::optional<nlohmann::ordered_json> JsonMapper::ParseObject(std::string_view text) {
  using Json = nlohmann::ordered_json;
  bool tooDeep = false;
  // Containers past the limit are dropped as they are met, so a deep text costs no more than a flat
  // one of its size; the text is then refused as a whole.
  auto limitDepth = [&tooDeep](int depth, Json::parse_event_t event, Json&) {
    bool opens = event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start;
    if (opens && depth >= kMaxDepth) tooDeep = true;
    return !tooDeep;
  };
  Json value = Json::parse(text.begin(), text.end(), limitDepth, /*allow_exceptions=*/false);
  if (tooDeep || value.is_discarded() || !value.is_object()) return std::nullopt;
  return value;
}

std::string JsonMapper::Dump(const nlohmann::ordered_json& value) {
  return value.dump(-1, ' ', /*ensure_ascii=*/false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace hb
