// The JSON mapper: plain records to compact JSON text and back (the save text, the A/B configuration).
//
//   HB_JSON_RECORD(Type, field, ...)          inside a struct: the fields that map, in key order
//   JsonMapper::ToJson(record)                compact text, keys in declaration order
//   JsonMapper::FromJson<Type>(text[, &why])  the record, or nothing when the text is not a JSON object
//   JsonMapper::ToJsonValue(record)           the same as an nlohmann::ordered_json value
//   JsonMapper::FromJsonValue<Type>(value)    the record, or nothing when the value is not an object
//   JsonMapper::Parse(text[, &why])           any JSON value (not only records), or nothing
//   JsonMapper::Write(value[, &why])          compact text of any value, or nothing when too deep
//
// Every JSON text the game reads or writes goes through Parse and Write (records through FromJson
// and ToJson, which use them), so one depth limit, kMaxDepth, holds everywhere: nlohmann's writer
// and its converters recurse once per level, and a value nested 100,000 deep would overflow the
// stack of whichever thread met it. Parse refuses a deeper text before building it; Write measures
// the depth without recursion first. `why`, when given, receives a one-line reason for a refusal.
//   to_json / from_json                       declared by HB_JSON_RECORD, so nlohmann converts records
//                                             itself: `ordered_json doc = {{"save", save}}`
//
//   struct Opt {
//     std::string name;
//     int weight = 0;
//     HB_JSON_RECORD(Opt, name, weight)
//   };
//
// Field types: bool, integers of any width, enums (written as their integer), float, double,
// std::string, records, and std::vector of any of these.
//
// Reading is forgiving because stored texts outlive versions of the game: unknown keys are ignored;
// a missing key, or a value of the wrong type, leaves the field as it was (the record's default); an
// array element of the wrong type becomes a default element, so positions are kept. An integer field
// takes any JSON number that is a whole value in its range; a floating field takes any number. Only a
// text that is not a JSON object at all (or nests deeper than kMaxDepth) gives no record. Nothing here
// throws on bad input.
//
// Writing: floats use their shortest float text (0.35f is 0.35), non-finite numbers are written as
// null, and text that is not valid UTF-8 has its bad bytes replaced by U+FFFD.
#pragma once

#include <array>
#include <cmath>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

// Lists a record's fields; place it inside the struct, after the fields. Each field maps to the key
// of the same name. Adds two member functions (HbJsonTie, HbJsonFieldNames) and the hidden friends
// to_json / from_json that nlohmann finds by argument-dependent lookup (a record in an unnamed
// namespace that is never converted through nlohmann leaves them unused, which is fine).
#define HB_JSON_RECORD(Type, ...)                                                            \
  auto HbJsonTie() { return std::tie(__VA_ARGS__); }                                         \
  auto HbJsonTie() const { return std::tie(__VA_ARGS__); }                                   \
  static constexpr std::string_view HbJsonFieldNames() { return #__VA_ARGS__; }              \
  [[maybe_unused]] friend void to_json(nlohmann::ordered_json& json, const Type& record) {   \
    json = ::hb::JsonMapper::ToJsonValue(record);                                            \
  }                                                                                          \
  [[maybe_unused]] friend void from_json(const nlohmann::ordered_json& json, Type& record) { \
    ::hb::json_detail::ReadValue(json, record);                                              \
  }

namespace hb {

namespace json_detail {

template <typename T>
concept Record = requires(T& record, const T& constRecord) {
  record.HbJsonTie();
  constRecord.HbJsonTie();
  { T::HbJsonFieldNames() } -> std::convertible_to<std::string_view>;
};

template <typename T>
struct IsVector : std::false_type {};
template <typename T, typename Allocator>
struct IsVector<std::vector<T, Allocator>> : std::true_type {};

// "a, b, c" (the stringised field list) -> {"a", "b", "c"}.
template <std::size_t Count>
constexpr std::array<std::string_view, Count> SplitFieldNames(std::string_view list) {
  std::array<std::string_view, Count> names{};
  for (std::size_t i = 0; i < Count; ++i) {
    std::size_t comma = list.find(',');
    std::string_view name = list.substr(0, comma);
    while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
    while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
    names[i] = name;
    list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
  }
  return names;
}

template <Record T>
inline constexpr std::size_t kFieldCount = std::tuple_size_v<decltype(std::declval<const T&>().HbJsonTie())>;

template <Record T>
inline constexpr std::array<std::string_view, kFieldCount<T>> kFieldNames =
    SplitFieldNames<kFieldCount<T>>(T::HbJsonFieldNames());

nlohmann::ordered_json FloatValue(float value);  // the number whose shortest text is the float's

// Calls visit(name, field) for every field of the record, in declaration order.
template <Record T, typename Visit>
void ForEachField(T& record, Visit&& visit) {
  auto fields = record.HbJsonTie();
  [&]<std::size_t... I>(std::index_sequence<I...>) {
    (visit(kFieldNames<std::remove_const_t<T>>[I], std::get<I>(fields)), ...);
  }
  (std::make_index_sequence<kFieldCount<std::remove_const_t<T>>>{});
}

template <std::integral Integer>
bool ReadInteger(const nlohmann::ordered_json& json, Integer& out) {
  if (json.is_number_unsigned()) {
    auto value = json.get<std::uint64_t>();
    if (!std::in_range<Integer>(value)) return false;
    out = static_cast<Integer>(value);
    return true;
  }
  if (json.is_number_integer()) {
    auto value = json.get<std::int64_t>();
    if (!std::in_range<Integer>(value)) return false;
    out = static_cast<Integer>(value);
    return true;
  }
  if (json.is_number_float()) {
    // A whole number written with a fraction or an exponent (3.0, 1e3) still counts.
    double value = json.get<double>();
    double limit = std::ldexp(1.0, std::numeric_limits<Integer>::digits);  // exclusive upper bound
    double lowest = std::is_signed_v<Integer> ? -limit : 0.0;
    if (!(value >= lowest && value < limit) || std::trunc(value) != value) return false;
    out = static_cast<Integer>(value);
    return true;
  }
  return false;
}

template <std::floating_point Floating>
bool ReadFloating(const nlohmann::ordered_json& json, Floating& out) {
  if (!json.is_number()) return false;
  double value = json.get<double>();
  if constexpr (sizeof(Floating) < sizeof(double)) {
    // Numbers up to half a unit past the largest value still round to it (3.4028235e+38 is how the
    // largest float is written); anything further has no value of the type.
    using Limits = std::numeric_limits<Floating>;
    double cutoff = std::ldexp(1.0, Limits::max_exponent) - std::ldexp(1.0, Limits::max_exponent - Limits::digits - 1);
    if (std::isfinite(value) && !(std::abs(value) < cutoff)) return false;
  }
  out = static_cast<Floating>(value);
  return true;
}

template <typename V>
void WriteValue(nlohmann::ordered_json& out, const V& value) {
  if constexpr (std::is_same_v<V, bool> || std::is_same_v<V, std::string> || std::integral<V> ||
                std::is_same_v<V, double>) {
    out = value;
  } else if constexpr (std::is_enum_v<V>) {
    out = static_cast<std::underlying_type_t<V>>(value);
  } else if constexpr (std::is_same_v<V, float>) {
    out = FloatValue(value);
  } else if constexpr (IsVector<V>::value) {
    out = nlohmann::ordered_json::array();
    for (const typename V::value_type& element : value) WriteValue(out.emplace_back(), element);
  } else if constexpr (Record<V>) {
    out = nlohmann::ordered_json::object();
    ForEachField(value,
                 [&out](std::string_view name, const auto& field) { WriteValue(out[std::string(name)], field); });
  } else {
    static_assert(sizeof(V) == 0, "HB_JSON_RECORD field of a type the JSON mapper does not map");
  }
}

// Leaves `value` untouched when `in` does not hold a value of its type.
template <typename V>
void ReadValue(const nlohmann::ordered_json& in, V& value) {
  if constexpr (std::is_same_v<V, bool>) {
    if (in.is_boolean()) value = in.get<bool>();
  } else if constexpr (std::is_same_v<V, std::string>) {
    if (in.is_string()) value = in.get<std::string>();
  } else if constexpr (std::integral<V>) {
    ReadInteger(in, value);
  } else if constexpr (std::is_enum_v<V>) {
    std::underlying_type_t<V> number{};
    if (ReadInteger(in, number)) value = static_cast<V>(number);
  } else if constexpr (std::floating_point<V>) {
    ReadFloating(in, value);
  } else if constexpr (IsVector<V>::value) {
    if (!in.is_array()) return;
    V elements;
    elements.reserve(in.size());
    for (const auto& item : in) {
      typename V::value_type element{};
      ReadValue(item, element);
      elements.push_back(std::move(element));
    }
    value = std::move(elements);
  } else if constexpr (Record<V>) {
    if (!in.is_object()) return;
    ForEachField(value, [&in](std::string_view name, auto& field) {
      auto found = in.find(name);
      if (found != in.end()) ReadValue(*found, field);
    });
  } else {
    static_assert(sizeof(V) == 0, "HB_JSON_RECORD field of a type the JSON mapper does not map");
  }
}

}  // namespace json_detail

class JsonMapper {
 public:
  // Deepest nesting of arrays and objects a text may have; no record of the game comes near it, and
  // the limit keeps hostile texts from driving the reader's recursion.
  static constexpr int kMaxDepth = 256;

  // A record's depth is fixed by its type and far below the limit, so its text always comes.
  template <json_detail::Record T>
  static std::string ToJson(const T& record) {
    return Write(ToJsonValue(record)).value_or(std::string());
  }

  template <json_detail::Record T>
  static std::optional<T> FromJson(std::string_view text, std::string* why = nullptr) {
    std::optional<nlohmann::ordered_json> value = Parse(text, why);
    if (!value) return std::nullopt;
    if (!value->is_object()) {
      if (why) *why = "the text is JSON but not an object";
      return std::nullopt;
    }
    return FromJsonValue<T>(*value);
  }

  static std::optional<nlohmann::ordered_json> Parse(std::string_view text, std::string* why = nullptr);
  // Never throws: text that is not valid UTF-8 has its bad bytes replaced by U+FFFD.
  static std::optional<std::string> Write(const nlohmann::ordered_json& value, std::string* why = nullptr);
  // Levels of nesting of a value: 0 for a number or a text, 1 for [] or [1], 2 for [[1]]...
  // Counted without recursion, and only up to `stopAt` (a deeper value answers stopAt).
  static int Depth(const nlohmann::ordered_json& value, int stopAt = kMaxDepth + 1);

  template <json_detail::Record T>
  static nlohmann::ordered_json ToJsonValue(const T& record) {
    nlohmann::ordered_json value;
    json_detail::WriteValue(value, record);
    return value;
  }

  template <json_detail::Record T>
  static std::optional<T> FromJsonValue(const nlohmann::ordered_json& value) {
    if (!value.is_object()) return std::nullopt;
    std::optional<T> record(std::in_place);
    json_detail::ReadValue(value, *record);
    return record;
  }
};

}  // namespace hb
