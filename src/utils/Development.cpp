/*
 * One atomic switch, shared by all callers and readable from any thread, decides whether a text
 * reaches the engine log, and the log type picks the level.
 */
#include "utils/Development.h"

#include <atomic>

namespace Velvora::Utils {
namespace {
std::atomic<bool> activeLog{true};
}

void Development::SetActiveLog(bool active) { activeLog = active; }

bool Development::IsActiveLog() { return activeLog; }

void Development::Log(std::string_view text, hb::LogType type) {
  if (!activeLog) return;
  switch (type) {
    case hb::LogType::Assert:
      return;
    case hb::LogType::Warning:
      hb::Log::Warning(text);
      return;
    case hb::LogType::Log:
      hb::Log::Info(text);
      return;
    case hb::LogType::Error:
    case hb::LogType::Exception:
    // A value outside the named types is logged as an error instead of being dropped.
    default:
      hb::Log::Error(text);
      return;
  }
}

}  // namespace Velvora::Utils
