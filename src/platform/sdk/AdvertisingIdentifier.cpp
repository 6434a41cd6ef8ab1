/*
 * Answers identifier requests from a script kept per engine, posting the reply to the callback
 * host with the script's delay.
 */
#include "platform/sdk/AdvertisingIdentifier.h"

#include <utility>

#include "platform/scene/Engine.h"
#include "platform/scene/SystemInfo.h"
#include "platform/sdk/PlatformCallbackHost.h"

namespace hb::sdk {

AdvertisingIdScript& AdvertisingIdentifier::Script() { return Engine::Current().Facility<AdvertisingIdScript>(); }

bool AdvertisingIdentifier::RequestAdvertisingIdentifierAsync(Answer answer) {
  // Taken by value and captured, so changing the script later does not alter a request already
  // waiting for its answer.
  const AdvertisingIdScript script = Script();
  if (!script.answers || !answer) return true;
  PlatformCallbackHost::Current().Post(script.delaySeconds, [script, answer = std::move(answer)] {
    if (script.unavailable)
      answer("", false, "Advertising identifier is not available");
    else
      answer(SystemInfo::DeviceUniqueIdentifier(), script.trackingEnabled, "");
  });
  return true;
}

}  // namespace hb::sdk
