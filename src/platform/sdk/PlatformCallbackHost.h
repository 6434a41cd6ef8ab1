// Where desktop stand-ins of platform services run their timed work: a persistent scene object
// "PlatformCallbacks" whose component delivers callbacks later on the main thread (as a phone's
// platform does) and holds the overlays the stand-ins show.
#pragma once

#include <functional>

#include "platform/scene/Component.h"

namespace hb::sdk {

class PlatformCallbackHost final : public Component {
 public:
  static PlatformCallbackHost& Current();  // found in, or made in, the persistent scene
  // Runs `action` after `seconds` of real time, at the earliest on the next frame.
  void Post(float seconds, std::function<void()> action);
  GameObject& NewChild(const char* name);
};

}  // namespace hb::sdk
