// Static access to what the current engine knows about the device (see DeviceInfo.h).
#pragma once

#include <string>

#include "platform/scene/DeviceInfo.h"
#include "platform/scene/Engine.h"

namespace hb {

class SystemInfo {
 public:
  static std::string DeviceModel() { return Info().DeviceModel(); }
  static std::string DeviceName() { return Info().DeviceName(); }
  static std::string DeviceType() { return Info().DeviceType(); }
  static std::string OperatingSystem() { return Info().OperatingSystem(); }
  static std::string DeviceUniqueIdentifier() { return Info().DeviceUniqueIdentifier(); }

 private:
  static DeviceInfo& Info() { return Engine::Current().Facility<DeviceInfo>(); }
};

}  // namespace hb
