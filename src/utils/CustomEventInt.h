// A plain event record whose parameters are all 32-bit integers.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>

namespace Velvora::Utils {

struct CustomEventInt {
  std::string eventName;
  std::map<std::string, std::int32_t, std::less<>> eventParams;

  explicit CustomEventInt(std::string name) : eventName(std::move(name)) {}
  CustomEventInt(std::string name, const std::string& key, std::int32_t value) : eventName(std::move(name)) {
    eventParams.emplace(key, value);
  }
  // A null map gives an empty one.
  CustomEventInt(std::string name, const std::map<std::string, std::int32_t, std::less<>>* params)
      : eventName(std::move(name)) {
    if (params != nullptr) eventParams = *params;
  }
};

}  // namespace Velvora::Utils
