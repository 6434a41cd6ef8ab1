// The values the game passes where a managed language would pass "object": analytics parameters,
// user properties, remote-configuration defaults. ValueMap keeps insertion order, because events
// are printed and sent in the order their parameters were added.
//
//   Value v = 870;                 int32, int64, float, double, bool or string
//   ValueText(v)                   its text form: shortest round-trip numbers, "True"/"False"
//   ValueMap m; m.Set("id", "12"); replaces in place or appends; iterates in insertion order
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "platform/io/Text.h"

namespace hb {

using Value = std::variant<std::int32_t, std::int64_t, float, double, bool, std::string>;

inline std::string ValueText(const Value& value) {
  return std::visit(
      [](const auto& v) -> std::string {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::string>)
          return v;
        else
          return ToText(v);
      },
      value);
}

class ValueMap {
 public:
  using Entry = std::pair<std::string, Value>;

  ValueMap() = default;
  ValueMap(std::initializer_list<Entry> entries) {
    for (const Entry& entry : entries) Set(entry.first, entry.second);
  }

  void Set(std::string_view key, Value value) {
    for (Entry& entry : entries_)
      if (entry.first == key) {
        entry.second = std::move(value);
        return;
      }
    entries_.emplace_back(std::string(key), std::move(value));
  }
  const Value* Find(std::string_view key) const {
    for (const Entry& entry : entries_)
      if (entry.first == key) return &entry.second;
    return nullptr;
  }
  bool Contains(std::string_view key) const { return Find(key) != nullptr; }
  void Clear() { entries_.clear(); }
  bool Empty() const { return entries_.empty(); }
  size_t Size() const { return entries_.size(); }
  auto begin() const { return entries_.begin(); }
  auto end() const { return entries_.end(); }
  friend bool operator==(const ValueMap&, const ValueMap&) = default;

 private:
  std::vector<Entry> entries_;
};

}  // namespace hb
