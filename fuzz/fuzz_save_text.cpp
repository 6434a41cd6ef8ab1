// The save text (SaveData) and the A/B configuration (ABConfig) read through the JSON mapper from
// the same untrusted text. Properties: the mapper never throws; parse -> write -> parse -> write
// gives the same text both times (a saved record survives being loaded and saved again).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzBudget.h"
#include "menu/ABConfig.h"
#include "menu/SaveData.h"
#include "platform/io/JsonMapper.h"

namespace {

template <typename Record>
void RoundTrip(const std::string& text) {
  const auto record = hb::JsonMapper::FromJson<Record>(text);
  if (!record) return;
  const std::string written = hb::JsonMapper::ToJson(*record);
  const auto again = hb::JsonMapper::FromJson<Record>(written);
  if (!again || hb::JsonMapper::ToJson(*again) != written) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzBudget budget(size);
  const std::string text(reinterpret_cast<const char*>(data), size);
  RoundTrip<SaveData>(text);
  RoundTrip<ABConfig>(text);
  return 0;
}
