// The content sample: reads Content_Sample.bin from the streaming assets, turns it into the
// Advanced chart and logs that chart as a table, so a song author can see which times and lanes
// the game builds its columns from.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Routine.h"

class SampleReadContents : public hb::Component {
 public:
  void Load();  // the scene's button
  hb::Routine LoadFileForAndroid(std::string path, std::function<void(const std::vector<std::uint8_t>&)> complete);
  void LoadContent(const std::vector<std::uint8_t>& bytes);
  static std::optional<std::vector<std::uint8_t>> LoadFile(const std::string& path);
};
