// The platform's advertising-identifier request. The answer comes later, on the main thread, with
// the identifier (the per-install device identifier on the desktop), whether tracking is enabled,
// and an error text (empty on success).
//
//   AdvertisingIdentifier::RequestAdvertisingIdentifierAsync(
//       [](const std::string& id, bool tracking, const std::string& error) { ... });
#pragma once

#include <functional>
#include <string>

namespace hb::sdk {

// How the desktop answers; tests change it.
struct AdvertisingIdScript {
  bool answers = true;       // false: the request is never answered
  bool unavailable = false;  // true: an empty identifier with an error text
  bool trackingEnabled = true;
  float delaySeconds = 0.2f;
};

class AdvertisingIdentifier {
 public:
  using Answer = std::function<void(const std::string& advertisingId, bool trackingEnabled, const std::string& error)>;
  // False when the platform cannot take the request (never on the desktop).
  static bool RequestAdvertisingIdentifierAsync(Answer answer);
  static AdvertisingIdScript& Script();  // of the current engine
};

}  // namespace hb::sdk
