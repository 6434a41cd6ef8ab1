// A plain analytics event record: a name and its parameters in the order they were added.
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "platform/scene/Value.h"

namespace Velvora::Utils {

struct CustomEvent {
  std::string eventName;
  hb::ValueMap eventParams;

  explicit CustomEvent(std::string name) : eventName(std::move(name)) {}
  CustomEvent(std::string name, std::string_view key, std::string value) : eventName(std::move(name)) {
    eventParams.Set(key, std::move(value));
  }
  // A null map gives an empty one.
  CustomEvent(std::string name, const hb::ValueMap* params) : eventName(std::move(name)) {
    if (params != nullptr) eventParams = *params;
  }
};

}  // namespace Velvora::Utils
