// hopbeat: reads the command line, prepares the player's data folder and the log, starts the
// engine on the chosen backend at the chosen scene, and runs it until the game quits.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/AutoplayDriver.h"
#include "app/BackendChoice.h"
#include "app/CommandLine.h"
#include "app/ConsoleCommandRunner.h"
#include "app/InstallLayout.h"
#include "app/SampleDriver.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "scenes/BootScene.h"
#include "scenes/GameScenes.h"
#include "scenes/SongCatalogue.h"

int main(int argc, char** argv) {
  std::vector<std::string> arguments(argv + 1, argv + argc);
  App::ParseResult parsed = App::ParseCommandLine(arguments);
  hb::SceneRegistry scenesForHelp;
  Scenes::RegisterAll(scenesForHelp);
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "hopbeat: %s\nTry 'hopbeat --help' for more information.\n", parsed.error.c_str());
    return 2;
  }
  const App::Options& options = parsed.options;
  if (options.help) {
    std::fputs(App::HelpText(scenesForHelp.Names()).c_str(), stdout);
    return 0;
  }

  const auto songCount = static_cast<int>(Scenes::SongCatalogue().listSong.size());
  if (options.song && *options.song >= songCount) {
    std::fprintf(stderr, "hopbeat: there is no song %d; the songs are 0 to %d\n", *options.song, songCount - 1);
    return 2;
  }

  std::string dataDir = App::ResolveDataDir(options);
  std::error_code ec;
  std::filesystem::create_directories(dataDir, ec);
  if (ec) std::fprintf(stderr, "hopbeat: cannot create the data folder %s (%s)\n", dataDir.c_str(), ec.message().c_str());

  hb::TerminalLogSink terminal;
  hb::FileLogSink logFile(std::filesystem::path(dataDir) / "hopbeat.log");
  App::BackendChoice choice = App::ChooseBackend(options, App::PlayerWindowSettings(dataDir));
  if (!choice.error.empty()) {
    std::fprintf(stderr, "hopbeat: %s\n", choice.error.c_str());
    return 2;
  }
  if (!choice.note.empty()) std::fprintf(stderr, "hopbeat: %s\n", choice.note.c_str());
  const bool inputDriver = options.autoplay == App::Options::Autoplay::Keys || options.autoplay == App::Options::Autoplay::Gamepad;
  if (inputDriver && choice.offscreen == nullptr && choice.window == nullptr) {
    std::fprintf(stderr, "hopbeat: --autoplay=keys and --autoplay=gamepad need the input of the window or --offscreen\n");
    return 2;
  }

  bool window = choice.window != nullptr;  // the window plays through the sound device
  const std::string assetsDir = App::ResolveAssetsDir(options);
  hb::Engine engine({.streamingAssetsPath = assetsDir,
                     .persistentDataPath = dataDir,
                     .seed = options.seed,
                     .backend = std::move(choice.backend),
                     .audio = {.device = window ? hb::AudioDeviceKind::Sdl : hb::AudioDeviceKind::Null,
                               .soundFontPath = App::SoundFontFor(assetsDir)}});
  Scenes::RegisterAll(engine.Scenes());
  engine.Facility<Scenes::BootOptions>().settingsFile = options.settingsFile;

  std::string scene = options.scene;
  if (scene.empty()) {
    const hb::SceneRegistry::Entry* first = engine.Scenes().Find(0);
    scene = first != nullptr ? first->name : "Sample";
  }
  if (!engine.LoadScene(scene)) {
    std::fprintf(stderr, "hopbeat: there is no scene '%s'\nTry 'hopbeat --help' for the list.\n", scene.c_str());
    return 2;
  }
  using Mode = App::AutoplayDriver::Mode;
  const Mode mode = options.autoplay == App::Options::Autoplay::Play       ? Mode::Play
                    : options.autoplay == App::Options::Autoplay::MissOnce ? Mode::MissOnce
                    : options.autoplay == App::Options::Autoplay::Keys     ? Mode::Keys
                    : options.autoplay == App::Options::Autoplay::Gamepad  ? Mode::Gamepad
                                                                          : Mode::TapOnly;
  if (options.song) {
    // The boot scene places the services; the driver then plays the song in the main game.
    hb::GameObject& driver = hb::GameObject::Create("[AutoplayDriver]");
    driver.AddComponent<App::AutoplayDriver>(*options.song, mode);
    engine.DontDestroyOnLoad(driver);
  } else if (options.songs) {
    // The boot scene moves on to the menu, where the driver picks the songs.
    hb::GameObject& driver = hb::GameObject::Create("[AutoplayDriver]");
    driver.AddComponent<App::AutoplayDriver>(App::AutoplayDriver::FromMenu{*options.songs}, mode);
    engine.DontDestroyOnLoad(driver);
  } else if (scene == "Sample") {
    hb::GameObject& driver = hb::GameObject::Create("[SampleDriver]");
    driver.AddComponent<App::SampleDriver>();
    engine.DontDestroyOnLoad(driver);
  }
  App::ConsoleCommandRunner* console = nullptr;
  if (!options.consoleCommands.empty()) {
    hb::GameObject& runner = hb::GameObject::Create("[ConsoleCommands]");
    console = &runner.AddComponent<App::ConsoleCommandRunner>();
    console->commands = options.consoleCommands;
    engine.DontDestroyOnLoad(runner);
  }
  int status = engine.Run(options.frames ? *options.frames : -1);
  // A console line that failed fails the run, so scripts notice a mistyped command.
  if (status == 0 && console != nullptr && console->Failures() > 0) status = 1;
  if (!options.screenshotFile.empty()) {
    std::string error;
    if (!App::WriteLastFrame(engine, choice, options.screenshotFile, &error)) {
      std::fprintf(stderr, "hopbeat: the screenshot %s was not written: %s\n", options.screenshotFile.c_str(), error.c_str());
      return status != 0 ? status : 1;
    }
  }
  return status;
}
