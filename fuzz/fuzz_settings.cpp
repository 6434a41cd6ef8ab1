// The settings file read into InitialSettingData through the JSON mapper. The mapper never throws
// on bad text (an exception here is a finding), and a record it reads writes out to a text that
// reads back to the same record.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzBudget.h"
#include "platform/io/JsonMapper.h"
#include "services/InitialSettingData.h"

using Velvora::Utils::InitialSettingData;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzBudget budget(size);
  const std::string text(reinterpret_cast<const char*>(data), size);
  const auto settings = hb::JsonMapper::FromJson<InitialSettingData>(text);
  if (!settings) return 0;
  const std::string written = hb::JsonMapper::ToJson(*settings);
  const auto again = hb::JsonMapper::FromJson<InitialSettingData>(written);
  if (!again || hb::JsonMapper::ToJson(*again) != written) std::abort();
  return 0;
}
