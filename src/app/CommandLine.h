// The command line of `hopbeat`, in the usual GNU form. Parsing never exits: it reports --help and
// errors in its result so main() decides what to print and which status to return. Every check
// comes before the game creates or writes anything: ParseCommandLine() checks the options against
// each other, CheckAgainstGame() against the game's scenes and songs.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace hb::app {

struct Options {
  bool headless = false;
  std::string scene;  // empty: the game's first scene
  std::optional<std::int64_t> frames;
  int fps = 60;  // --fps N: frames a second of the headless run (1 to 240)
  std::uint32_t seed = 5489u;
  std::string dataDir;         // empty: $XDG_DATA_HOME/hopbeat, else ~/.local/share/hopbeat
  std::string assetsDir;       // empty: assets/StreamingAssets next to the executable
  std::string settingsFile;    // empty: BuildGame/BuildSetting.json in the streaming assets
  bool offscreen = false;      // render into memory, no display (for screenshots)
  std::string screenshotFile;  // non-empty: a PNG of the last frame is written here
  int screenshotEvery = 0;     // with screenshotFolder: a PNG of every Nth frame
  std::string screenshotFolder;
  std::vector<std::string> consoleCommands;  // developer-console lines to run at start-up, in order
  bool help = false;
  std::optional<int> song;   // --song N: play song N of the catalogue in the main game
  std::optional<int> songs;  // --songs K: pick K songs one after another in the menu
  enum class Autoplay { Off, Play, MissOnce, Keys, Gamepad };
  Autoplay autoplay = Autoplay::Off;  // --autoplay, --autoplay=miss-once, --autoplay=keys, --autoplay=gamepad
  bool verbose = false;               // the terminal shows every log line
  bool quiet = false;                 // the terminal shows errors only (default: warnings and errors)
};

struct ParseResult {
  Options options;
  std::string error;  // non-empty when the command line is wrong
};

ParseResult ParseCommandLine(const std::vector<std::string>& arguments);
// What is wrong with options that parsed, given the game's scenes and its number of songs; empty
// when nothing is.
std::string CheckAgainstGame(const Options& options, const std::vector<std::string>& sceneNames, int songCount);
std::string HelpText(const std::vector<std::string>& sceneNames);

// The player's data folder for these options and this environment.
std::string ResolveDataDir(const Options& options);
// The streaming-assets folder for these options and the running executable.
std::string ResolveAssetsDir(const Options& options);

}  // namespace hb::app
