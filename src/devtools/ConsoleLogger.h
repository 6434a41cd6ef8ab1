// A logger named after the type it was made for: its lines go to the engine log (and so to the
// console's log view) behind the name, "[GMCommand] text".
#pragma once

#include <string>
#include <string_view>

#include "platform/io/Log.h"

namespace hb::devtools {

class ConsoleLogger {
 public:
  explicit ConsoleLogger(std::string name) : name_(std::move(name)) {}

  const std::string& Name() const { return name_; }
  void Info(std::string_view text) const { Write(hb::LogType::Log, text); }
  void Warning(std::string_view text) const { Write(hb::LogType::Warning, text); }
  void Error(std::string_view text) const { Write(hb::LogType::Error, text); }

 private:
  void Write(hb::LogType type, std::string_view text) const {
    hb::Log::Write(type, "[" + name_ + "] " + std::string(text));
  }

  std::string name_;
};

}  // namespace hb::devtools
