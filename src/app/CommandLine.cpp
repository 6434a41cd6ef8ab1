/*
 * Turns the argument strings into Options, checks them, and works out which folders a run uses.
 * ParseCommandLine walks the arguments once, with TakeValue reading the options that carry a
 * value, then checks the combinations; the first error found is the one reported. CheckAgainstGame
 * is a separate step because it needs the scene names and the song count. In the two Resolve
 * functions an explicit option wins over the environment or the program's own location, and they
 * only compute a path without creating it.
 */
#include "app/CommandLine.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "app/InstallLayout.h"
#include "platform/io/Log.h"
#include "platform/io/Text.h"

namespace hb::app {
namespace {

// Splits "--name=value" and takes "--name value" from the next argument.
bool TakeValue(const std::vector<std::string>& args, size_t& i, const std::string& name, std::string& value,
               std::string& error) {
  const std::string& arg = args[i];
  // The '=' has to follow the name directly, which keeps options with a common start apart: for
  // "--song", the argument "--songs=3" has an 's' at index 6 and is not taken. "--song=" does
  // match and gives an empty value, which the caller has to judge.
  if (arg.size() > name.size() && arg.compare(0, name.size(), name) == 0 && arg[name.size()] == '=') {
    value = arg.substr(name.size() + 1);
    return true;
  }
  if (arg != name) return false;
  // True means "this was the option", not "the value is good". Returning true with an error set
  // brings the caller into the option's own branch, where it must test the error before using the
  // value.
  if (i + 1 >= args.size()) {
    error = "option " + name + " needs a value";
    return true;
  }
  // Moving `i` here consumes the value, so the caller's loop does not read it again as an option.
  // It is taken as it stands, even when it begins with dashes.
  value = args[++i];
  return true;
}

}  // namespace

// When an option with a single value is repeated, the last one counts. After an error the options
// hold whatever was read up to then, so `error` has to be looked at first; that goes for `help`
// too, which can be set together with an error from a later argument.
ParseResult ParseCommandLine(const std::vector<std::string>& args) {
  ParseResult result;
  Options& o = result.options;
  // The default of `fps` is 60, so its value cannot tell whether the option was given. With this
  // flag "--fps 60" without --headless is refused like any other rate.
  bool fpsGiven = false;
  // Stops at the first error, so the message is about the earliest wrong argument.
  for (size_t i = 0; i < args.size() && result.error.empty(); ++i) {
    const std::string& arg = args[i];
    std::string value;
    if (arg == "--help" || arg == "-h") {
      o.help = true;
    } else if (arg == "--headless") {
      o.headless = true;
    } else if (arg == "--verbose") {
      o.verbose = true;
    } else if (arg == "--quiet") {
      o.quiet = true;
    } else if (arg == "--autoplay") {
      // The bare form never looks at the next argument: in "--autoplay keys" the word "keys" is
      // read on its own and ends as an unknown option.
      o.autoplay = Options::Autoplay::Play;
    } else if (arg.rfind("--autoplay=", 0) == 0) {
      // 11 is the length of "--autoplay=", so "--autoplay=keys" leaves "keys".
      value = arg.substr(11);
      if (value == "miss-once")
        o.autoplay = Options::Autoplay::MissOnce;
      else if (value == "keys")
        o.autoplay = Options::Autoplay::Keys;
      else if (value == "gamepad")
        o.autoplay = Options::Autoplay::Gamepad;
      else
        result.error = "--autoplay takes no value, 'miss-once', 'keys' or 'gamepad', not '" + value + "'";
    } else if (TakeValue(args, i, "--song", value, result.error)) {
      auto song = hb::ParseInteger(value);
      // With "--song" as the last argument the value is empty and the parse result means nothing;
      // leaving here keeps the "needs a value" message from being replaced by the one about a
      // number. The other numeric options do the same.
      if (!result.error.empty()) break;
      // The empty result is tested before it is dereferenced, and the upper limit keeps the cast
      // to int below from losing anything.
      if (!song || *song < 0 || *song > 1000000)
        result.error = "--song needs a song number, not '" + value + "'";
      else
        o.song = static_cast<int>(*song);
    } else if (TakeValue(args, i, "--songs", value, result.error)) {
      auto songs = hb::ParseInteger(value);
      if (!result.error.empty()) break;
      if (!songs || *songs < 1 || *songs > 1000000)
        result.error = "--songs needs a number of songs, not '" + value + "'";
      else
        o.songs = static_cast<int>(*songs);
    } else if (arg == "--offscreen") {
      o.offscreen = true;
    } else if (TakeValue(args, i, "--screenshot", value, result.error)) {
      // Tells two cases apart: "--screenshot" at the end keeps TakeValue's message, while
      // "--screenshot=" has a value, but an empty one, and gets this message.
      if (result.error.empty() && value.empty()) result.error = "--screenshot needs a file";
      o.screenshotFile = value;
    } else if (TakeValue(args, i, "--screenshot-every", value, result.error)) {
      // This option takes two arguments. In "--screenshot-every 30 shots" TakeValue leaves `i` on
      // "30", the folder is checked at i + 1, and the last branch steps onto "shots" so that the
      // loop goes on after it. "--screenshot-every=30 shots" works the same way, with `i` still on
      // the option itself.
      auto every = hb::ParseInteger(value);
      if (!result.error.empty()) break;
      if (!every || *every < 1 || *every > 1000000)
        result.error = "--screenshot-every needs a frame count of 1 or more, not '" + value + "'";
      else if (i + 1 >= args.size() || args[i + 1].empty())
        result.error = "--screenshot-every needs a folder after the frame count";
      else
        o.screenshotEvery = static_cast<int>(*every), o.screenshotFolder = args[++i];
    } else if (TakeValue(args, i, "--scene", value, result.error)) {
      // An empty name is accepted and stands for the game's first scene.
      o.scene = value;
    } else if (TakeValue(args, i, "--frames", value, result.error)) {
      auto frames = hb::ParseInteger(value);
      if (!result.error.empty()) break;
      // Zero is allowed and makes RunGame return without running a frame. There is no upper limit
      // because the count stays 64 bits wide.
      if (!frames || *frames < 0)
        result.error = "--frames needs a whole number of frames, not '" + value + "'";
      else
        o.frames = *frames;
    } else if (TakeValue(args, i, "--fps", value, result.error)) {
      auto fps = hb::ParseInteger(value);
      if (!result.error.empty()) break;
      if (!fps || *fps < 1 || *fps > 240)
        result.error = "--fps needs a frame rate from 1 to 240, not '" + value + "'";
      else
        o.fps = static_cast<int>(*fps), fpsGiven = true;
    } else if (TakeValue(args, i, "--seed", value, result.error)) {
      auto seed = hb::ParseInteger(value);
      if (!result.error.empty()) break;
      // The limit is the largest value of a 32-bit unsigned number, so the cast below keeps every
      // accepted seed unchanged.
      if (!seed || *seed < 0 || *seed > 0xFFFFFFFFll)
        result.error = "--seed needs a number from 0 to 4294967295, not '" + value + "'";
      else
        o.seed = static_cast<std::uint32_t>(*seed);
    } else if (TakeValue(args, i, "--data-dir", value, result.error)) {
      if (result.error.empty() && value.empty()) result.error = "--data-dir needs a folder";
      o.dataDir = value;
    } else if (TakeValue(args, i, "--assets-dir", value, result.error)) {
      if (result.error.empty() && value.empty()) result.error = "--assets-dir needs a folder";
      o.assetsDir = value;
    } else if (TakeValue(args, i, "--settings", value, result.error)) {
      if (result.error.empty() && value.empty()) result.error = "--settings needs a file";
      o.settingsFile = value;
    } else if (TakeValue(args, i, "--console-command", value, result.error)) {
      // Repeats add up here instead of replacing each other, and the order of the command line is
      // kept.
      if (result.error.empty()) o.consoleCommands.push_back(value);
    } else if (result.error.empty()) {
      // Plain words end here as well, since the program takes no arguments other than options and
      // their values.
      result.error = "unknown option '" + arg + "'";
    }
  }
  // ChooseBackend makes the same test; a new screenshot option has to be added in both places.
  const bool screenshots = !o.screenshotFile.empty() || o.screenshotEvery > 0;
  // Keeps the first message: an error from the loop, or from an earlier check below, is not
  // overwritten by a later one.
  auto fail = [&result](std::string error) {
    if (result.error.empty()) result.error = std::move(error);
  };
  // The optionals are tested for being present, not for their number, so "--song 0" counts as
  // given.
  if (o.song && o.songs) fail("--song and --songs cannot be combined");
  if (o.autoplay != Options::Autoplay::Off && !o.song && !o.songs)
    fail("--autoplay plays songs: give it --song N or --songs K");
  if (o.headless && o.offscreen) fail("--headless and --offscreen exclude each other");
  if (o.headless && screenshots)
    fail("screenshots need a renderer: use --offscreen (or the window) instead of --headless");
  if (o.verbose && o.quiet) fail("--verbose and --quiet exclude each other");
  // The window and the offscreen renderer keep their own pace; only the headless clock is ours to set.
  if (fpsGiven && !o.headless) fail("--fps sets the frame rate of a --headless run; add --headless");
  // The messages below are assigned directly, not through `fail`, so this test is what protects an
  // earlier error. It also means that one of --song and --songs is known to be set, as the
  // autoplay check above has passed.
  if (result.error.empty() && (o.autoplay == Options::Autoplay::Keys || o.autoplay == Options::Autoplay::Gamepad)) {
    const std::string option = o.autoplay == Options::Autoplay::Keys ? "--autoplay=keys" : "--autoplay=gamepad";
    if (o.songs)
      result.error = option + " plays one song: use it with --song, not --songs";
    else if (o.headless)
      result.error = option + " steers through the input of the window or --offscreen, not --headless";
  }
  return result;
}

std::string CheckAgainstGame(const Options& options, const std::vector<std::string>& sceneNames, int songCount) {
  // The comparison is exact, so upper and lower case matter. An empty name is skipped because it
  // asks for the default scene.
  if (!options.scene.empty() && std::find(sceneNames.begin(), sceneNames.end(), options.scene) == sceneNames.end()) {
    std::string scenes;
    // `scenes` is still empty at the first name, so no comma leads the list: "Boot" and "Sample"
    // become "Boot, Sample".
    for (const std::string& name : sceneNames) scenes += (scenes.empty() ? "" : ", ") + name;
    return "there is no scene '" + options.scene + "' (the scenes are " + scenes + ")";
  }
  // Song numbers start at 0: with 5 songs, 4 passes and 5 is refused with "the songs are 0 to 4".
  // Negative numbers were already refused while parsing.
  if (options.song && *options.song >= songCount)
    return "there is no song " + std::to_string(*options.song) + "; the songs are 0 to " +
           std::to_string(songCount - 1);
  return {};
}

// The scene list and the log sizes are filled in from live values. The other defaults in the text,
// such as 60 frames a second and seed 5489, are typed in and have to be changed together with
// Options.
std::string HelpText(const std::vector<std::string>& sceneNames) {
  std::string scenes;
  for (const std::string& name : sceneNames) scenes += (scenes.empty() ? "" : ", ") + name;
  const hb::LogRotation rotation;  // the log file's, as main() opens it
  return "Usage: hopbeat [OPTION]...\n"
         "Hopbeat, a rhythm game: hop the shoes from column to column in time with the music.\n"
         "\n"
         "Without options it opens a window at the boot scene and the song menu (headless when there\n"
         "is no display).\n"
         "\n"
         "Options:\n"
         "  --headless         run without a window or sound device (60 frames a second, or --fps)\n"
         "  --offscreen        draw every frame into memory instead of a window (no display needed);\n"
         "                     without --frames, --song or --songs it ends 10 seconds into the first\n"
         "                     scene after the boot scene (the menu)\n"
         "  --screenshot FILE  write the last frame as a PNG file\n"
         "  --screenshot-every N DIR\n"
         "                     write every Nth frame as DIR/frame-NNNNNN.png\n"
         "  --scene NAME       start in scene NAME instead of the game's first scene (Boot);\n"
         "                     the scenes: " +
         scenes +
         "\n"
         "                     (Sample prints the chart of the sample song)\n"
         "  --frames N         stop after N frames\n"
         "  --fps N            with --headless: N frames a second (1 to 240, default 60); below 3,\n"
         "                     a frame still moves the game on by at most a third of a second\n"
         "  --seed N           seed of the game's random numbers (default 5489)\n"
         "  --data-dir DIR     the player's data folder\n"
         "                     (default $XDG_DATA_HOME/hopbeat, else ~/.local/share/hopbeat)\n"
         "  --assets-dir DIR   the packed songs (default assets/StreamingAssets beside the program,\n"
         "                     else share/hopbeat/StreamingAssets of its install prefix)\n"
         "  --settings FILE    the service settings (default BuildGame/BuildSetting.json in the\n"
         "                     streaming assets)\n"
         "  --console-command TEXT\n"
         "                     run TEXT in the developer console at start-up (after the boot\n"
         "                     services have started) and print its result; repeatable, run in\n"
         "                     order ('help' lists the commands; 'wait S' holds the next lines\n"
         "                     back S seconds, 'press NAME' presses the button named NAME)\n"
         "  --song N           play song N (0 is the first) in the main game: taps start, and\n"
         "                     ends with one line 'result: win|lose song=N score=S landings=L\n"
         "                     columns=C continues=K best=B stars=R' on standard output (B and R:\n"
         "                     the song's best score and stars, this run included)\n"
         "  --songs K          start at the menu and play K songs one after another, picking each\n"
         "                     in the menu (previewing it, unlocking each locked video song by video)\n"
         "                     and returning to the menu after each; one result line per song\n"
         "  --autoplay         with --song or --songs: steer the shoes by dragging, as a player would\n"
         "  --autoplay=miss-once\n"
         "                     the same, but miss the first double column and continue by video\n"
         "  --autoplay=keys    with --song: steer with the arrow keys only (their virtual pointer)\n"
         "                     and answer the panels with Return; needs the window or --offscreen\n"
         "  --autoplay=gamepad with --song: the same through a virtual game pad (its left stick\n"
         "                     and A)\n"
         "  --verbose          show every log line on standard error, the developer's too\n"
         "  --quiet            show only errors on standard error\n"
         "  -h, --help         show this help and exit\n"
         "\n"
         "Messages:\n"
         "  Standard error shows warnings and errors (see --verbose and --quiet); results go to\n"
         "  standard output. Every log line goes to hopbeat.log in the data folder, which is renewed\n"
         "  at " +
         std::to_string(rotation.maxBytes / (1024 * 1024)) + " MiB, keeping the " +
         std::to_string(rotation.generations) + " before it as hopbeat.log.1 to hopbeat.log." +
         std::to_string(rotation.generations) +
         ".\n"
         "\n"
         "Data folder:\n"
         "  One game at a time uses a data folder. A second game started on the same folder says\n"
         "  so (on standard error, and in its window) and exits with status 1; give it another\n"
         "  folder with --data-dir. When the folder cannot be written the game still runs, and the\n"
         "  menu says that progress can't be saved.\n"
         "\n"
         "Exit status:\n"
         "  0    success; with --song, a win; with --songs, all K songs played\n"
         "  1    the run failed, the data folder is in use by another game, or with --song, a loss\n"
         "  2    a wrong command line (nothing has been created or written)\n"
         "  3    with --song or --songs: a song that could not be played to an end\n"
         "  130  ended by SIGINT (Ctrl+C), 143 by SIGTERM: the run ends cleanly, with the\n"
         "       preferences stored and an asked-for screenshot written\n";
}

std::string ResolveDataDir(const Options& options) {
  if (!options.dataDir.empty()) return options.dataDir;
  // A relative path is passed over, as the XDG base directory rules ask: with "data" in the
  // variable the choice falls to HOME.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && xdg[0] == '/')
    return std::string(xdg) + "/hopbeat";
  // An empty HOME would give "/.local/share/hopbeat" at the root of the file system, so it counts
  // as not set.
  if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0')
    return std::string(home) + "/.local/share/hopbeat";
  // Last resort when neither variable can be used; what is stored in a temporary folder may not
  // last.
  return (std::filesystem::temp_directory_path() / "hopbeat").string();
}

std::string ResolveAssetsDir(const Options& options) {
  if (!options.assetsDir.empty()) return options.assetsDir;
  std::error_code ec;
  // On Linux this link names the running program, so the assets are found whatever the working
  // directory is.
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  // Without the link the path is relative, and then the working directory does matter.
  if (ec) return "assets/StreamingAssets";
  return AssetsFor(exe).string();
}

}  // namespace hb::app
