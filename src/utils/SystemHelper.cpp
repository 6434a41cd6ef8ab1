/*
 * Builds the device identifier on its first read and keeps it, with the network identifier, in
 * state held by the current engine. The network identifier is copied from the device one on its
 * own first read. A SetNewDeviceId before that read therefore changes both, and one after it
 * leaves the network identifier as it was.
 */
#include "utils/SystemHelper.h"

#include <exception>
#include <optional>

#include "platform/io/Log.h"
#include "platform/io/PlayerPrefs.h"
#include "platform/io/Text.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SystemInfo.h"

namespace Velvora::Utils {
namespace {

struct SystemHelperState {
  std::optional<std::string> _deviceUniqueID;
  std::optional<std::string> _networkUniqueID;
};

SystemHelperState& State() { return hb::Engine::Current().Facility<SystemHelperState>(); }

}  // namespace

std::string SystemHelper::DeviceIdFrom(const std::string& engineDeviceId) {
  std::string id = "ANR_";
  for (char c : engineDeviceId)
    if (c != '-') id.push_back(c);
  return hb::AsciiLower(id);
}

std::string SystemHelper::deviceUniqueID() {
  SystemHelperState& state = State();
  if (!state._deviceUniqueID) {
    try {
      state._deviceUniqueID = DeviceIdFrom(hb::SystemInfo::DeviceUniqueIdentifier());
    } catch (const std::exception& e) {
      // The fallback is stored like a real identifier, so later reads neither ask the engine again
      // nor repeat the error line.
      state._deviceUniqueID = "Default";
      hb::Log::Error(std::string("SG Can't not get DeviceID ") + e.what());
    }
  }
  return *state._deviceUniqueID;
}

void SystemHelper::SetNewDeviceId(const std::string& deviceId) {
  // Kept as given, without the prefix, dash removal or lower-casing of DeviceIdFrom.
  State()._deviceUniqueID = deviceId;
  hb::PlayerPrefs::SetString("DEVICE_ID_PREF", deviceId);
}

std::string SystemHelper::deviceNetworkUniqueID() {
  SystemHelperState& state = State();
  if (!state._networkUniqueID) state._networkUniqueID = deviceUniqueID();
  return *state._networkUniqueID;
}

void SystemHelper::ChangeNetworkIdForTesting(const std::string& testDeviceId) {
  State()._networkUniqueID = testDeviceId;
}

}  // namespace Velvora::Utils
