// One message of the message bus: its kind and an optional payload of any type.
//
//   Message(MessageBusType::SongBought, 3)     data holds an int; std::any_cast<int>(&m.data) reads it
#pragma once

#include <any>
#include <utility>

#include "utils/MessageBusType.h"

namespace Velvora::Utils {

struct Message {
  MessageBusType messageType = MessageBusType::NONE;
  std::any data;  // empty for "no data"

  Message() = default;
  explicit Message(MessageBusType type) : messageType(type) {}
  Message(MessageBusType type, std::any payload) : messageType(type), data(std::move(payload)) {}
};

}  // namespace Velvora::Utils
