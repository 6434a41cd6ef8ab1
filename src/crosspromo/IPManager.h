// This machine's local IPv4 address, for the cross-promotion activation string.
#pragma once

#include <string>

namespace Velvora::CrossPromotion {

class IPManager {
 public:
  // Resolves the machine's own host name and returns the first IPv4 address, dotted-decimal.
  // Throws std::runtime_error("No network adapters with an IPv4 address in the system!") when the
  // name has none.
  static std::string GetLocalIPAddress();
};

}  // namespace Velvora::CrossPromotion
