// bench_render_cost: what the busiest seconds of the densest song cost to draw and to hear.
//
// The song: of the arranged songs (songs.json in the streaming assets), the one with the most
// notes per second in its packed chart (the difficulty the game plays). The seconds: the ten-second
// stretch of that chart with the most notes. The game plays it for real — boot, the main game, the
// autoplay driver steering onto every column — on the offscreen backend at 1280x720, laid out on a
// 1280x720 screen so every output pixel is game (a portrait layout letterboxed into it would draw
// less than half of them). Up to the stretch frames run undrawn, but for its last second, drawn
// untimed, as a player's frames have been all along: the GL compiles its shaders at their first
// use, which in a real run is long before the busiest seconds. Through the stretch each frame is
// timed.
//
// The renderer is OpenGL on whatever the offscreen driver gives (Mesa's llvmpipe on a machine
// without a GPU), which rasterises on worker threads: a frame's time is the wall time until the GL
// has finished it (glFinish), measured at the high and at the low quality level. The main thread's
// CPU time is printed beside it. Two peers, in the same run: the same song and frames with drawing
// switched off (everything but the renderer), and the floor, the same renderer at the same level
// drawing a frame of one lit wall over the whole view (every pass a frame has at that level, with
// the least a world can put in it). The floor tells what the machine allows: on a software
// rasteriser it depends on the cores, and the game's frame against its floor changes far less
// from one machine to another.
//
// Synthesis: the song's music MIDI rendered by the engine's MIDI clip with the game's SoundFont,
// process CPU seconds (its worker thread included) per second of music.
//
// `bench_render_cost --screenshots DIR` also writes the first, middle and last frames of the
// stretch as DIR/render-{first,middle,last}.png.
// The last lines are for scripts: p99_frame_vs_budget_high, p99_frame_vs_budget_low and
// synth_cpu_per_music_second.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include "TestBytes.h"
#include "TestSoundFont.h"
#include "app/AutoplayDriver.h"
#include "content/NoteGeneration.h"
#include "game/GameManager.h"
#include "game/LevelMap.h"
#include "platform/audio/AudioClip.h"
#include "platform/io/Text.h"
#include "platform/scene/Camera.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Material.h"
#include "platform/scene/MeshRenderer.h"
#include "platform/scene/QualitySettings.h"
#include "platform/sdl/OffscreenBackend.h"
#include "scenes/GameScenes.h"
#include "scenes/SongCatalogue.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr double kBudgetMs = 1000.0 / 60.0;
constexpr double kWindowSeconds = 10;
constexpr int kFps = 60;
constexpr int kWarmUpFrames = kFps;  // drawn before the stretch, not timed
using hb::test::kSoundFont;
using hb::test::ReadBytes;

double ThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

double ProcessCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  auto seconds = [](timeval t) { return double(t.tv_sec) + t.tv_usec * 1e-6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

struct Chart {
  std::string name;
  int catalogueIndex = -1;
  std::vector<float> times;  // the columns' note times, as the game keeps them
  double notesPerSecond = 0;
  double windowStart = 0;  // the busiest stretch
  int windowNotes = 0;
};

// The chart the game builds its columns from: the song's packed content at the game's difficulty,
// with the game's own filter of notes too close together.
Chart ReadChart(const fs::path& assets, const std::string& name) {
  Chart chart{.name = name};
  std::string dataNode;
  Velvora::Data::NoteGeneration::LoadFileContent(ReadBytes(assets / (name + ".bin")), Velvora::Data::Difficulty::Easy,
                                                 [&](const std::vector<Velvora::Data::NoteData>& notes) {
                                                   for (const auto& note : notes)
                                                     dataNode += hb::ToText(note.timeAppear) + "#";
                                                 },
                                                 {});
  chart.times = LevelMap::KeepTimes(dataNode).listTime;
  if (chart.times.size() < 2) return chart;
  chart.notesPerSecond = chart.times.size() / std::max(1.0f, chart.times.back() - chart.times.front());
  for (std::size_t i = 0, j = 0; i < chart.times.size(); ++i) {
    while (j < chart.times.size() && chart.times[j] < chart.times[i] + kWindowSeconds) ++j;
    if (static_cast<int>(j - i) > chart.windowNotes)
      chart.windowNotes = static_cast<int>(j - i), chart.windowStart = chart.times[i];
  }
  return chart;
}

struct Timing {
  double meanMs = 0, p99Ms = 0;  // CPU time of the main thread
  double wallMeanMs = 0, wallP99Ms = 0;
  int frames = 0;
  bool ok = false;
};

void Summarise(std::vector<double> ms, double& mean, double& p99) {
  mean = 0;
  for (double v : ms) mean += v;
  mean /= static_cast<double>(ms.size());
  std::sort(ms.begin(), ms.end());
  p99 = ms[std::min(ms.size() - 1, static_cast<std::size_t>(static_cast<double>(ms.size()) * 0.99))];
}

// The timed frames of one run: the main thread's CPU time and the wall time until finished.
struct FrameTimes {
  std::vector<double> cpu, wall;

  // One frame of `engine`, waited for until the GL has finished it when `drawn` is given.
  void Time(hb::Engine& engine, const hb::OffscreenBackend* drawn) {
    auto start = Clock::now();
    double cpuStart = ThreadCpuMs();
    engine.Frame();
    if (drawn) drawn->Finish();
    cpu.push_back(ThreadCpuMs() - cpuStart);
    wall.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  void SummariseInto(Timing& timing) const {
    timing.frames = static_cast<int>(cpu.size());
    if (cpu.empty()) return;
    Summarise(cpu, timing.meanMs, timing.p99Ms);
    Summarise(wall, timing.wallMeanMs, timing.wallP99Ms);
  }
};

// Plays the song through the busy stretch and times its frames, drawn or not.
Timing PlayStretch(const fs::path& assets, const Chart& chart, bool draw, int quality, const std::string& screenshots) {
  const fs::path data = fs::temp_directory_path() / ("hopbeat-render-cost-" + std::to_string(::getpid()));
  fs::remove_all(data);
  fs::create_directories(data);
  Timing timing;
  {
    auto backend = std::make_unique<hb::OffscreenBackend>(
        hb::OffscreenSettings{.width = 1280, .height = 720, .screenSize = {1280, 720}});
    hb::OffscreenBackend* offscreen = backend.get();
    offscreen->SetDrawing(false);
    hb::Engine engine(
        {.streamingAssetsPath = assets.string(), .persistentDataPath = data.string(), .backend = std::move(backend)});
    hb::scenes::RegisterAll(engine.Scenes());
    hb::QualitySettings::Active().SetQualityLevel(quality);
    engine.LoadScene("Boot");
    hb::GameObject& object = hb::GameObject::Create("[AutoplayDriver]");
    object.AddComponent<hb::app::AutoplayDriver>(chart.catalogueIndex, hb::app::AutoplayDriver::Mode::Play,
                                                 [](const std::string&) {});
    engine.DontDestroyOnLoad(object);

    // Up to the stretch: the run's time counts from the start tap, as the music does.
    int runFrames = 0;
    const int startFrame = static_cast<int>(chart.windowStart * kFps);
    for (int frame = 0; frame < 60 * kFps * 30 && runFrames < startFrame && !engine.QuitRequested(); ++frame) {
      if (runFrames == startFrame - kWarmUpFrames) offscreen->SetDrawing(draw);
      engine.Frame();
      if (GameManager* game = GameManager::Instance(); game && game->isStart) ++runFrames;
    }
    if (runFrames < startFrame) return timing;
    offscreen->SetDrawing(draw);
    const int frames = static_cast<int>(kWindowSeconds * kFps);
    FrameTimes times;
    for (int i = 0; i < frames && !engine.QuitRequested(); ++i) {
      times.Time(engine, draw ? offscreen : nullptr);
      if (!screenshots.empty() && draw && (i == 0 || i == frames / 2 || i == frames - 1)) {
        const char* which = i == 0 ? "first" : i == frames / 2 ? "middle" : "last";
        if (!offscreen->WriteScreenshot((fs::path(screenshots) / (std::string("render-") + which + ".png")).string()))
          std::fprintf(stderr, "the %s screenshot was not written\n", which);
      }
    }
    times.SummariseInto(timing);
    GameManager* game = GameManager::Instance();
    timing.ok = timing.frames == frames && game && game->isStart;  // still playing at the end
  }
  fs::remove_all(data);
  return timing;
}

// The floor at a quality level: a camera with the game's kind of sky and one lit wall filling its
// view, drawn as many frames as the stretch has, each timed until finished.
Timing FloorFrames(int quality) {
  auto backend =
      std::make_unique<hb::OffscreenBackend>(hb::OffscreenSettings{.width = 1280, .height = 720, .screenSize = {1280, 720}});
  hb::OffscreenBackend* offscreen = backend.get();
  hb::Engine engine({.backend = std::move(backend)});
  hb::QualitySettings::Active().SetQualityLevel(quality);
  hb::GameObject& camera = hb::GameObject::Create("Main Camera");
  camera.SetTag("MainCamera");
  auto& view = camera.AddComponent<hb::Camera>();
  view.SetSkyColor(hb::Color{0.3f, 0.4f, 0.8f, 1});
  view.SetGround(hb::Color{0.3f, 0.5f, 0.3f, 1}, -5);
  hb::GameObject& surface = hb::GameObject::Create("wall");
  surface.GetTransform().SetPosition({0, 0, 10});
  surface.GetTransform().SetLocalScale({40, 40, 1});
  surface.AddComponent<hb::MeshRenderer>(std::make_shared<hb::Material>(hb::Color{0.5f, 0.5f, 0.6f, 1}));
  for (int i = 0; i < kWarmUpFrames; ++i) {
    engine.Frame();
    offscreen->Finish();
  }
  FrameTimes times;
  for (int i = 0; i < static_cast<int>(kWindowSeconds * kFps); ++i) times.Time(engine, offscreen);
  Timing timing{.ok = true};
  times.SummariseInto(timing);
  return timing;
}

double SynthCpuPerMusicSecond(const fs::path& midiFile, double* musicSeconds) {
  const std::vector<std::uint8_t> midi = ReadBytes(midiFile);
  hb::MidiRenderSettings synth{kSoundFont, 44100};
  const double cpu0 = ProcessCpuSeconds();
  auto clip = hb::AudioClip::FromMidi("music", midi, &synth);
  if (!clip) return -1;
  clip->WaitUntilRendered(600);
  const double cpu = ProcessCpuSeconds() - cpu0;
  if (!clip->RenderError().empty()) std::fprintf(stderr, "render failed: %s\n", clip->RenderError().c_str());
  *musicSeconds = clip->Length();
  return clip->Length() > 0 ? cpu / clip->Length() : -1;
}

}  // namespace

int main(int argc, char** argv) {
  std::string screenshots;
  if (argc == 3 && std::string(argv[1]) == "--screenshots") {
    screenshots = argv[2];
    std::error_code error;
    fs::create_directories(screenshots, error);
  } else if (argc != 1) {
    std::fprintf(stderr, "usage: bench_render_cost [--screenshots DIR]\n");
    return 2;
  }
  const fs::path assets = fs::path(HB_BUILD_DIR) / "assets" / "StreamingAssets";
  const auto& catalogue = hb::scenes::SongCatalogue().listSong;

  Chart densest;
  for (const auto& entry : nlohmann::json::parse(hb::test::ReadText(assets / "songs.json"))) {
    Chart chart = ReadChart(assets, entry.at("name").get<std::string>());
    for (std::size_t i = 0; i < catalogue.size(); ++i)
      if (catalogue[i].name == chart.name) chart.catalogueIndex = static_cast<int>(i);
    std::printf("song %-28s %5zu notes, %.2f notes/s, busiest %.0f s from %.1f s: %d notes\n", chart.name.c_str(),
                chart.times.size(), chart.notesPerSecond, kWindowSeconds, chart.windowStart, chart.windowNotes);
    if (chart.catalogueIndex >= 0 && chart.notesPerSecond > densest.notesPerSecond) densest = chart;
  }
  if (densest.catalogueIndex < 0) {
    std::fprintf(stderr, "bench_render_cost: no song to play in %s\n", assets.c_str());
    return 1;
  }
  std::printf("densest: %s, the stretch %.1f..%.1f s of the run\n", densest.name.c_str(), densest.windowStart,
              densest.windowStart + kWindowSeconds);

  double musicSeconds = 0;
  const double synth = SynthCpuPerMusicSecond(assets / (densest.name + ".mid"), &musicSeconds);
  constexpr int kHigh = 2, kLow = 0;
  const Timing undrawn = PlayStretch(assets, densest, false, kHigh, "");
  const Timing high = PlayStretch(assets, densest, true, kHigh, screenshots);
  const Timing low = PlayStretch(assets, densest, true, kLow, "");
  const Timing floorHigh = FloorFrames(kHigh);
  const Timing floorLow = FloorFrames(kLow);
  if (!high.ok || !low.ok || !undrawn.ok) {
    std::fprintf(stderr, "bench_render_cost: the run did not play through the stretch (%d frames)\n", high.frames);
    return 1;
  }
  std::printf("frames measured:           %d, 1280x720 offscreen\n", high.frames);
  std::printf("undrawn frame (wall):      mean %.3f ms, p99 %.3f ms\n", undrawn.wallMeanMs, undrawn.wallP99Ms);
  for (const auto& [name, t] : {std::pair{"high", &high}, std::pair{"low", &low}}) {
    std::printf("%-4s frame (wall, finished): mean %.3f ms, p99 %.3f ms\n", name, t->wallMeanMs, t->wallP99Ms);
    std::printf("%-4s frame (main thread CPU): mean %.3f ms, p99 %.3f ms\n", name, t->meanMs, t->p99Ms);
  }
  for (const auto& [name, t] : {std::pair{"high", &floorHigh}, std::pair{"low", &floorLow}})
    std::printf("%-4s floor (wall, finished): mean %.3f ms, p99 %.3f ms\n", name, t->wallMeanMs, t->wallP99Ms);
  std::printf("music synthesised:         %.1f s of %s.mid\n", musicSeconds, densest.name.c_str());
  std::printf("high_vs_undrawn_frame: %.2f\n", undrawn.wallMeanMs > 0 ? high.wallMeanMs / undrawn.wallMeanMs : 0.0);
  std::printf("target_p99_frame_vs_budget_high_at_most_0.5: %s\n",
              high.wallP99Ms / kBudgetMs <= 0.5 ? "met" : "missed");
  std::printf("target_p99_frame_vs_budget_low_at_most_0.25: %s\n",
              low.wallP99Ms / kBudgetMs <= 0.25 ? "met" : "missed");
  std::printf("target_synth_cpu_per_music_second_at_most_0.05: %s\n", synth >= 0 && synth <= 0.05 ? "met" : "missed");
  std::printf("p99_frame_vs_budget_high: %.4f\n", high.wallP99Ms / kBudgetMs);
  std::printf("p99_frame_vs_budget_low: %.4f\n", low.wallP99Ms / kBudgetMs);
  std::printf("floor_p99_vs_budget_high: %.4f\n", floorHigh.wallP99Ms / kBudgetMs);
  std::printf("floor_p99_vs_budget_low: %.4f\n", floorLow.wallP99Ms / kBudgetMs);
  std::printf("p99_frame_vs_floor_high: %.2f\n", high.wallP99Ms / floorHigh.wallP99Ms);
  std::printf("p99_frame_vs_floor_low: %.2f\n", low.wallP99Ms / floorLow.wallP99Ms);
  std::printf("synth_cpu_per_music_second: %.4f\n", synth);
  return 0;
}
