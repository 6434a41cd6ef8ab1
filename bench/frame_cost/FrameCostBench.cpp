// bench_frame_cost: the main game headless, with generated charts of 100, 1,000, 10,000 and
// 100,000 notes (one every half second), played by the autoplay driver. Only the visible window of
// columns should cost anything per frame, so the mean frame at 100,000 notes is compared with the
// one at 100 notes; set-up should grow linearly with the columns, so its cost per column at
// 100,000 is compared with 1,000. A three-minute song is then played whole to see how many song
// seconds one wall second simulates.
//
// Last lines, for scripts:
//   frame_cost_100k_vs_100: R
//   setup_per_column_100k_vs_1k: R
//   sim_seconds_per_wall_second: X
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <sys/resource.h>

#include "ChartWriter.h"
#include "TestBytes.h"
#include "app/AutoplayDriver.h"
#include "game/GameManager.h"
#include "platform/io/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "scenes/GameScenes.h"
#include "scenes/SongCatalogue.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

long PeakKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

struct Measure {
  int notes = 0;
  int columns = 0;
  double setupSeconds = 0;
  double meanFrame = 0;
  double worstFrame = 0;
  int frames = 0;
  double simSeconds = 0;
  double wallSeconds = 0;
  std::string outcome;
};

// A fresh engine on a copy of the shipped assets whose song 0 is the generated chart.
Measure Run(int notes, int playFrames, const fs::path& root) {
  const fs::path assets = root / ("assets" + std::to_string(notes));
  const fs::path data = root / ("data" + std::to_string(notes));
  fs::remove_all(assets);
  fs::remove_all(data);
  fs::create_directories(data);
  fs::copy(fs::path(HB_BUILD_DIR) / "assets" / "StreamingAssets", assets, fs::copy_options::recursive);
  std::vector<float> times;
  times.reserve(static_cast<std::size_t>(notes));
  for (int i = 0; i < notes; ++i) times.push_back(1.0f + 0.5f * static_cast<float>(i));
  const std::string name = hb::scenes::SongCatalogue().listSong[0].name;
  hb::test::WriteBytes(assets / (name + ".bin"), hb::tools::ChartWriter::Pack(name, times));

  Measure m;
  m.notes = notes;
  hb::Engine engine({.streamingAssetsPath = assets.string(), .persistentDataPath = data.string()});
  hb::scenes::RegisterAll(engine.Scenes());
  engine.LoadScene("Boot");
  hb::GameObject& object = hb::GameObject::Create("[AutoplayDriver]");
  auto& driver =
      object.AddComponent<hb::app::AutoplayDriver>(0, hb::app::AutoplayDriver::Mode::Play, [](const std::string&) {});
  engine.DontDestroyOnLoad(object);

  // Set-up: the frame in which the content arrives and the track is laid out.
  for (int i = 0; i < 600; ++i) {
    const auto before = Clock::now();
    engine.Frame();
    const double spent = Seconds(Clock::now() - before);
    GameManager* game = GameManager::Instance();
    if (game && !game->listColumns.empty()) {
      m.setupSeconds = spent;
      m.columns = static_cast<int>(game->listColumns.size()) - 1;
      break;
    }
  }
  // Play: frames from the start tap on.
  for (int i = 0; i < 600 && !(GameManager::Instance() && GameManager::Instance()->isStart); ++i) engine.Frame();
  const auto playStart = Clock::now();
  const double songStart = engine.Clock().Time();
  double total = 0;
  while (m.frames < playFrames && !engine.QuitRequested()) {
    const auto before = Clock::now();
    engine.Frame();
    const double spent = Seconds(Clock::now() - before);
    total += spent;
    m.worstFrame = std::max(m.worstFrame, spent);
    ++m.frames;
  }
  m.wallSeconds = Seconds(Clock::now() - playStart);
  m.simSeconds = engine.Clock().Time() - songStart;
  m.meanFrame = m.frames ? total / m.frames : 0;
  m.outcome = driver.Finished() ? driver.GetResult().outcome : "playing";
  return m;
}

}  // namespace

int main(int argc, char** argv) {
  const bool quick = argc > 1 && std::string(argv[1]) == "--quick";
  const fs::path root = fs::temp_directory_path() / "hopbeat_bench_frame_cost";
  fs::create_directories(root);
  hb::LogCapture quiet;                       // keeps the game's log lines off the terminal
  const int playFrames = quick ? 600 : 3600;  // 10 s or 60 s of play for the frame figures

  std::vector<int> sizes = {100, 1000, 10000, 100000};
  std::vector<Measure> results;
  std::printf("%8s %8s %14s %14s %12s %12s %10s\n", "notes", "columns", "setup_ms", "setup_us/col", "mean_us",
              "worst_us", "peak_MB");
  for (int notes : sizes) {
    Measure m = Run(notes, std::min(playFrames, static_cast<int>((0.5 * notes + 3) * 60)), root);
    results.push_back(m);
    std::printf("%8d %8d %14.2f %14.3f %12.2f %12.2f %10.1f\n", m.notes, m.columns, m.setupSeconds * 1e3,
                m.setupSeconds * 1e6 / std::max(1, m.columns), m.meanFrame * 1e6, m.worstFrame * 1e6,
                static_cast<double>(PeakKilobytes()) / 1024.0);
  }

  // A three-minute song played from the tap to its end.
  Measure song = Run(360, 200 * 60, root);
  std::printf("3-minute song: %s after %.1f s of song in %.3f s of wall time\n", song.outcome.c_str(), song.simSeconds,
              song.wallSeconds);

  const Measure& small = results[0];
  const Measure& thousand = results[1];
  const Measure& large = results[3];
  std::printf("frame_cost_100k_vs_100: %.3f\n", large.meanFrame / small.meanFrame);
  std::printf("setup_per_column_100k_vs_1k: %.3f\n",
              (large.setupSeconds / large.columns) / (thousand.setupSeconds / thousand.columns));
  std::printf("sim_seconds_per_wall_second: %.1f\n", song.simSeconds / song.wallSeconds);
  fs::remove_all(root);
  return 0;
}
