// Remote-configuration values: the input is the local server file. A fetch reads it, the values
// are activated, and every key is read the ways the game reads values (integer, float, string,
// bool) through FirebaseManager, and "option_map" as the A/B configuration and its weighted draw.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "FuzzBudget.h"
#include "menu/ABConfig.h"
#include "platform/io/JsonMapper.h"
#include "platform/scene/Engine.h"
#include "platform/sdk/FirebaseSdk.h"
#include "services/FirebaseManager.h"

namespace {

const std::filesystem::path& ServerFile() {
  static const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("hopbeat_fuzz_remote_config_" + std::to_string(getpid()) + ".json");
  return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzBudget budget(size);
  {
    std::ofstream out(ServerFile(), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  hb::Engine engine;  // memory only: no data folder, no assets
  hb::sdk::FirebaseSdk& sdk = hb::sdk::FirebaseSdk::Current();
  sdk.SetLatency(0);
  sdk.SetConfigSettings({.isDeveloperMode = true});
  sdk.SetServerFile(ServerFile());
  hb::sdk::TaskStatus status = hb::sdk::TaskStatus::Canceled;
  sdk.FetchAsync(0, [&](hb::sdk::TaskStatus result) { status = result; });
  if (!sdk.WaitForIdle(10)) std::abort();
  // A fetch either succeeds or faults; it is never left cancelled.
  if (status == hb::sdk::TaskStatus::Canceled) std::abort();
  sdk.ActivateFetched();

  FirebaseManager* manager = FirebaseManager::Instance();
  for (const std::string& key : sdk.Keys()) {
    manager->GetIntValueRemoteConfig(key);
    manager->GetFloatValueRemoteConfig(key);
    manager->GetBoolValueRemoteConfig(key);
    manager->GetStringValueRemoteConfig(key);
  }
  // The weighted draw at its ends and middle: weights at the limits of int must not overflow it.
  if (auto config = hb::JsonMapper::FromJson<ABConfig>(manager->GetStringValueRemoteConfig("option_map")))
    for (int r : {0, 50, 100})
      if (int option = config->DrawOption(r); option < 0 || option > 2) std::abort();
  return 0;
}
