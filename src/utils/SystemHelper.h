// The device identifiers the services send: one for the device, one for network messages.
//
//   SystemHelper::deviceUniqueID()          "ANR_" + the engine's device identifier without "-",
//                                           lower-cased; computed on first use ("Default" when the
//                                           engine cannot tell, with an error line)
//   SystemHelper::SetNewDeviceId(id)        replaces it for the rest of the run and stores it in
//                                           the preference "DEVICE_ID_PREF"
//   SystemHelper::deviceNetworkUniqueID()   the device identifier as it was first read; fixed after
//   SystemHelper::ChangeNetworkIdForTesting(id)
//
// The values last for one run: they are kept with the engine, so each engine starts afresh.
// Main thread only.
#pragma once

#include <string>

namespace Velvora::Utils {

class SystemHelper {
 public:
  static std::string deviceUniqueID();
  static void SetNewDeviceId(const std::string& deviceId);
  static std::string deviceNetworkUniqueID();
  static void ChangeNetworkIdForTesting(const std::string& testDeviceId);

  // The identifier made from an engine device identifier: "AB-12" gives "anr_ab12".
  static std::string DeviceIdFrom(const std::string& engineDeviceId);
};

}  // namespace Velvora::Utils
