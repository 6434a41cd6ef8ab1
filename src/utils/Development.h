// The development log: the game's own switchable log over the engine log. Off means silent;
// the bootstrap sets it from the settings file. The switch starts on.
#pragma once

#include <string_view>

#include "platform/io/Log.h"

namespace Velvora::Utils {

class Development {
 public:
  static void SetActiveLog(bool active);
  static bool IsActiveLog();
  // Writes `text` by the engine's log type: Assert goes nowhere, Exception to the error log.
  static void Log(std::string_view text, hb::LogType type = hb::LogType::Log);
};

}  // namespace Velvora::Utils
