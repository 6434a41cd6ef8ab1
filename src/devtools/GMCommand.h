// The game's own console commands: check and change the rendering quality level, and drive the ad
// coordinator by hand. Each operation is registered under its name in lower case; the console
// prints the text it returns. Ad results arrive later, only as engine log lines ("GMTool: ...").
//
//   help                     every command's usage and description
//   help <name:string>       one command's
//   quality <level:int>      "Quality now set to: " + checkquality's text
//   checkquality             "<level name> (<level number>)"
//   initads                  "Call Open Ads initialized"
//   adsfull                  "Call Open Ads Full"
//   adsreward                "Call Open Ads reward"
//   adsbanner                "Call Open Ads Banner"
#pragma once

#include <string>

#include "devtools/ConsoleLogger.h"

namespace hb::devtools {
class CommandRegistry;
}

class GMCommand {
 public:
  // The console's logger for this type. No command writes to it.
  static inline const hb::devtools::ConsoleLogger log{"GMCommand"};

  // `console` answers the help commands.
  explicit GMCommand(const hb::devtools::CommandRegistry& console) : console_(console) {}

  std::string Help() const;
  std::string Help(const std::string& name) const;
  std::string Quality(int level) const;
  std::string CheckQuality() const;
  std::string InitAds() const;
  std::string AdsFull() const;
  std::string AdsReward() const;
  std::string AdsBanner() const;

  // Registers every operation above, with its parameters and help text, under its lower-case name.
  static void RegisterCommands(hb::devtools::CommandRegistry& registry, const GMCommand& commands);

 private:
  const hb::devtools::CommandRegistry& console_;
};
