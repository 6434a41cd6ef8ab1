// hopbeat: reads and checks the command line, chooses the backend, takes the player's data folder
// (one game at a time), opens the log, starts the engine at the chosen scene and runs it until the
// game quits, the run has played what it was asked to, or SIGINT / SIGTERM ask it to stop.
//
// Nothing is created or written before the whole command line has been checked.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/AutoplayDriver.h"
#include "app/BackendChoice.h"
#include "app/CommandLine.h"
#include "app/ConsoleCommandRunner.h"
#include "app/GameRun.h"
#include "app/InstallLayout.h"
#include "app/SampleDriver.h"
#include "app/StopSignals.h"
#include "platform/io/DataFolderLock.h"
#include "platform/io/Log.h"
#include "platform/scene/Engine.h"
#include "platform/sdl/SdlAudioDevice.h"
#include "scenes/BootScene.h"
#include "scenes/GameScenes.h"
#include "scenes/SongCatalogue.h"

namespace {

int CommandLineError(const std::string& error) {
  std::fprintf(stderr, "hopbeat: %s\nTry 'hopbeat --help' for more information.\n", error.c_str());
  return 2;
}

// A second game on a data folder: the line on standard error, and the same words on screen when
// the run has one, until the player presses OK (offscreen: for a moment, for a screenshot).
int RefuseBusyFolder(const hb::app::Options& options, const std::string& dataDir, const hb::DataFolderLock& lock,
                     hb::app::BackendChoice& choice, hb::app::StopSignals& signals) {
  const std::string owner = lock.OwnerPid() > 0 ? " (process " + std::to_string(lock.OwnerPid()) + ")" : "";
  std::fprintf(stderr,
               "hopbeat: the data folder %s is in use by another game%s; close it, or give this one another folder "
               "with --data-dir\n",
               dataDir.c_str(), owner.c_str());
  if (choice.window == nullptr && choice.offscreen == nullptr) return 1;
  const bool window = choice.window != nullptr;
  hb::Engine engine({.backend = std::move(choice.backend)});  // no data folder: nothing is written
  engine.Scenes().AddDeveloperScene("Notice", [&](hb::Scene& scene) {
    hb::scenes::BuildNotice(scene, "Hopbeat is already running on the data folder " + dataDir + owner +
                                       ".\n\nClose that game first, or start this one with another --data-dir.");
  });
  engine.LoadScene("Notice");
  hb::app::RunGame(engine, {.frames = options.frames ? options.frames
                                      : window       ? std::nullopt
                                                     : std::optional<std::int64_t>(2),
                            .signals = &signals});
  if (!options.screenshotFile.empty()) {
    std::string error;
    if (!hb::app::WriteLastFrame(engine, choice, options.screenshotFile, &error))
      std::fprintf(stderr, "hopbeat: the screenshot %s was not written: %s\n", options.screenshotFile.c_str(),
                   error.c_str());
  }
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  hb::app::StopSignals signals;  // before any thread starts, so every thread leaves them to the frame loop

  std::vector<std::string> arguments(argv + 1, argv + argc);
  hb::app::ParseResult parsed = hb::app::ParseCommandLine(arguments);
  hb::SceneRegistry scenesForHelp;
  hb::scenes::RegisterAll(scenesForHelp);
  if (!parsed.error.empty()) return CommandLineError(parsed.error);
  const hb::app::Options& options = parsed.options;
  if (options.help) {
    std::fputs(hb::app::HelpText(scenesForHelp.Names()).c_str(), stdout);
    return 0;
  }
  const auto songCount = static_cast<int>(hb::scenes::SongCatalogue().listSong.size());
  if (std::string error = hb::app::CheckAgainstGame(options, scenesForHelp.Names(), songCount); !error.empty())
    return CommandLineError(error);

  hb::TerminalLogSink terminal(stderr, options.verbose ? hb::LogVerbosity::Everything
                                       : options.quiet ? hb::LogVerbosity::Errors
                                                       : hb::LogVerbosity::Warnings);
  const std::string dataDir = hb::app::ResolveDataDir(options);
  // Lines of the start-up, for the log file once this game knows the folder is its own.
  std::optional<hb::LogCapture> beforeTheLogFile(std::in_place);
  // Only a window has a fullscreen mode to read from the store, and it reads it without writing: the
  // folder may turn out to be another game's.
  const bool noWindow = options.headless || options.offscreen;
  hb::app::BackendChoice choice =
      hb::app::ChooseBackend(options, noWindow ? hb::WindowSettings{} : hb::app::PlayerWindowSettings(dataDir));
  if (!choice.error.empty()) return CommandLineError(choice.error);
  if (!choice.note.empty()) std::fprintf(stderr, "hopbeat: %s\n", choice.note.c_str());
  const bool inputDriver =
      options.autoplay == hb::app::Options::Autoplay::Keys || options.autoplay == hb::app::Options::Autoplay::Gamepad;
  if (inputDriver && choice.offscreen == nullptr && choice.window == nullptr)
    return CommandLineError(
        "--autoplay=keys and --autoplay=gamepad need the input of the window or --offscreen, and there is no display");

  std::error_code ec;
  std::filesystem::create_directories(dataDir, ec);
  // A folder that cannot be written still lets the game run: the store keeps the progress in
  // memory and the menu tells the player. There is then nothing to lock, and nothing to lose.
  hb::DataFolderLock lock = hb::DataFolderLock::Take(dataDir);
  if (lock.State() == hb::DataFolderLock::Status::Busy)
    return RefuseBusyFolder(options, dataDir, lock, choice, signals);

  hb::FileLogSink logFile(std::filesystem::path(dataDir) / "hopbeat.log");
  logFile.WriteEarlier(beforeTheLogFile->Entries());
  beforeTheLogFile.reset();
  if (ec) hb::Log::Error("cannot create the data folder " + dataDir + " (" + ec.message() + ")");
  // A folder that exists but cannot be locked (its lock file is a folder, say) could be shared with
  // a second game unseen, and the last to write would undo the other's progress: its store is
  // only read, and the menu says that progress can't be saved.
  std::string storeReason;
  if (!ec && lock.State() == hb::DataFolderLock::Status::Unavailable) {
    storeReason = lock.Reason();
    hb::Log::Error(storeReason + "; progress is kept for this run only");
  }

  bool window = choice.window != nullptr;  // the window plays through the sound device
  const std::string assetsDir = hb::app::ResolveAssetsDir(options);
  hb::Engine engine({.streamingAssetsPath = assetsDir,
                     .persistentDataPath = dataDir,
                     .readOnlyStoreReason = storeReason,
                     .seed = options.seed,
                     .backend = std::move(choice.backend),
                     .audio = {.openDevice = window ? hb::AudioDeviceFactory(hb::SdlAudioDevice::Open) : nullptr,
                               .soundFontPath = hb::app::SoundFontFor(assetsDir)}});
  hb::scenes::RegisterAll(engine.Scenes());
  engine.Facility<hb::scenes::BootOptions>().settingsFile = options.settingsFile;

  std::string scene = options.scene;
  if (scene.empty()) {
    const hb::SceneRegistry::Entry* first = engine.Scenes().Find(0);
    scene = first != nullptr ? first->name : "Sample";
  }
  engine.LoadScene(scene);
  using Mode = hb::app::AutoplayDriver::Mode;
  const Mode mode = options.autoplay == hb::app::Options::Autoplay::Play       ? Mode::Play
                    : options.autoplay == hb::app::Options::Autoplay::MissOnce ? Mode::MissOnce
                    : options.autoplay == hb::app::Options::Autoplay::Keys     ? Mode::Keys
                    : options.autoplay == hb::app::Options::Autoplay::Gamepad  ? Mode::Gamepad
                                                                               : Mode::TapOnly;
  if (options.song) {
    // The boot scene places the services; the driver then plays the song in the main game.
    hb::GameObject& driver = hb::GameObject::Create("[AutoplayDriver]");
    driver.AddComponent<hb::app::AutoplayDriver>(*options.song, mode);
    engine.DontDestroyOnLoad(driver);
  } else if (options.songs) {
    // The boot scene moves on to the menu, where the driver picks the songs.
    hb::GameObject& driver = hb::GameObject::Create("[AutoplayDriver]");
    driver.AddComponent<hb::app::AutoplayDriver>(hb::app::AutoplayDriver::FromMenu{*options.songs}, mode);
    engine.DontDestroyOnLoad(driver);
  } else if (scene == "Sample") {
    hb::GameObject& driver = hb::GameObject::Create("[SampleDriver]");
    driver.AddComponent<hb::app::SampleDriver>();
    engine.DontDestroyOnLoad(driver);
  }
  hb::app::ConsoleCommandRunner* console = nullptr;
  if (!options.consoleCommands.empty()) {
    hb::GameObject& runner = hb::GameObject::Create("[ConsoleCommands]");
    console = &runner.AddComponent<hb::app::ConsoleCommandRunner>();
    console->commands = options.consoleCommands;
    engine.DontDestroyOnLoad(runner);
  }
  hb::app::RunPlan plan = hb::app::PlanRun(options, choice.offscreen != nullptr);
  plan.signals = &signals;
  int status = hb::app::RunGame(engine, plan);
  // A console line that failed fails the run, so scripts notice a mistyped command.
  if (status == 0 && console != nullptr && console->Failures() > 0) status = 1;
  if (!options.screenshotFile.empty()) {
    std::string error;
    if (!hb::app::WriteLastFrame(engine, choice, options.screenshotFile, &error)) {
      std::fprintf(stderr, "hopbeat: the screenshot %s was not written: %s\n", options.screenshotFile.c_str(),
                   error.c_str());
      return status != 0 ? status : 1;
    }
  }
  return status;
}
