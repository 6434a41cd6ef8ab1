/*
 * Implements the console's built-in operations and binds them to the command registry.
 * RegisterCommands wraps each method in a function from converted arguments to text; when a line
 * is executed, the registry calls that function and the console prints what it returns. The
 * operations hold no state of their own beyond the registry reference used for help, and act on
 * the active quality settings and the ad and bootstrap singletons. The ad commands return at once,
 * while outcomes reach the log through callbacks.
 */
#include "devtools/GMCommand.h"

#include "ads/AdHelper.h"
#include "devtools/CommandRegistry.h"
#include "platform/io/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/QualitySettings.h"
#include "services/GameInitialManager.h"
#include "services/UserPropertiesTracker.h"

using hb::devtools::CommandRegistry;
using hb::devtools::ConsoleArgs;
using hb::devtools::ParamType;
using Velvora::Utils::AdHelper;

std::string GMCommand::Help() const { return console_.HelpText(); }

std::string GMCommand::Help(const std::string& name) const { return console_.HelpText(name); }

// The reply is read back from the settings after the change, so it names the level actually in
// force rather than repeating the number typed.
std::string GMCommand::Quality(int level) const {
  hb::QualitySettings::Active().SetQualityLevel(level);
  return "Quality now set to: " + CheckQuality();
}

std::string GMCommand::CheckQuality() const {
  const hb::QualitySettings& quality = hb::QualitySettings::Active();
  return quality.Current().name + " (" + std::to_string(quality.GetQualityLevel()) + ")";
}

std::string GMCommand::InitAds() const {
  // Without read settings there is no key, and the bootstrap itself starts no ad service then;
  // saying "initialized" would report a call that was never made.
  // Looked up, never made: a new bootstrap would start the services a second time.
  GameInitialManager* bootstrap = GameInitialManager::IsInstanceValid() ? GameInitialManager::Instance()
                                                                        : hb::FindObjectOfType<GameInitialManager>();
  // A missing bootstrap and one without settings both end up as null here and share one message.
  const auto* settings = bootstrap != nullptr ? bootstrap->InitSettingData() : nullptr;
  if (settings == nullptr) return "Cannot initialize ads: no service settings were read";
  if (AdHelper* ads = AdHelper::Instance())
    ads->Initialize(settings->ironsrc_android_key, UserPropertiesTracker::Instance());
  return "Call Open Ads initialized";
}

// Both callbacks are passed empty, so unlike the reward and banner commands this one logs no
// outcome.
std::string GMCommand::AdsFull() const {
  if (AdHelper* ads = AdHelper::Instance())
    ads->ShowInterstitial({}, {}, Velvora::Utils::ClickShowAdsType::IntertitialAds);
  return "Call Open Ads Full";
}

// The callbacks capture nothing, so they can run long after the command has returned, whatever has
// become of the console. They only log; no reward is granted in them.
std::string GMCommand::AdsReward() const {
  if (AdHelper* ads = AdHelper::Instance())
    ads->ShowRewardVideo(
        Velvora::Utils::RewardType::Ruby, [] { hb::Log::Info("GMTool: on watched ad reward"); },
        [] { hb::Log::Info("GMTool: on failed watch video reward"); });
  return "Call Open Ads reward";
}

std::string GMCommand::AdsBanner() const {
  if (AdHelper* ads = AdHelper::Instance())
    ads->ShowBannerAds(
        Velvora::Utils::RewardType::Ruby, AdsBannerPosition::BOTTOM,
        [] { hb::Log::Info("GMTool: on show banner ads success"); },
        [] { hb::Log::Info("GMTool: on show banner ads fail"); });
  return "Call Open Ads Banner";
}

// The operations and their parameters, written out: C++ cannot list a class's methods itself.
void GMCommand::RegisterCommands(CommandRegistry& registry, const GMCommand& c) {
  // Adapts an operation without parameters to the signature of run by ignoring the argument list,
  // which Execute has already matched as empty. The operation is copied into the wrapper, but it
  // refers to c, so c must live as long as the registered commands can be called.
  auto none = [](auto op) { return [op](const ConsoleArgs&) { return op(); }; };
  registry.Register({.name = "Help", .description = "lists every command", .run = none([&c] { return c.Help(); })});
  // Same name as the entry above but one parameter, so both stay registered as overloads. Reading
  // a[0] without a size check relies on Execute having matched the count.
  registry.Register({.name = "Help",
                     .params = {{"name", ParamType::String, "the command to describe"}},
                     .description = "describes one command",
                     .run = [&c](const ConsoleArgs& a) { return c.Help(std::get<std::string>(a[0])); }});
  // The type in std::get must agree with the declared ParamType: with Int the argument holds an
  // int, and asking for another type would throw. Change the two together.
  registry.Register({.name = "Quality",
                     .params = {{"level", ParamType::Int, "the quality level's number"}},
                     .description = "sets the rendering quality level",
                     .run = [&c](const ConsoleArgs& a) { return c.Quality(std::get<int>(a[0])); }});
  registry.Register({.name = "CheckQuality",
                     .description = "shows the current rendering quality level",
                     .run = none([&c] { return c.CheckQuality(); })});
  // Names are written here in mixed case; Register lowers them, so this one is listed as initads
  // and can be typed in any case.
  registry.Register({.name = "InitAds",
                     .description = "initializes the ad coordinator with the settings' key",
                     .run = none([&c] { return c.InitAds(); })});
  registry.Register(
      {.name = "AdsFull", .description = "shows an interstitial", .run = none([&c] { return c.AdsFull(); })});
  registry.Register({.name = "AdsReward",
                     .description = "shows a rewarded video; the outcome is logged",
                     .run = none([&c] { return c.AdsReward(); })});
  registry.Register({.name = "AdsBanner",
                     .description = "shows a banner at the bottom; the outcome is logged",
                     .run = none([&c] { return c.AdsBanner(); })});
}
