// bench_render_cost: frame times of a busy track scene drawn by the offscreen backend at
// 1280x720, as fractions of the 16.7 ms budget of a 60 Hz frame, next to a peer measured in the
// same run: the same scene and frames on the headless backend (everything but drawing).
//
// The scene stands in for the busiest seconds of a dense song: a long track, 80 columns in view
// (single and double, each a box), two shoes, three looping hit effects, a backdrop quad, and a
// score label whose text changes every frame (the worst case for the text cache) over a few UI
// images. The map slides towards the camera each frame, as in play.
//
// `bench_render_cost --screenshot FILE` also writes the last frame drawn.
// Frame times are the main thread's CPU time, so other work on a shared machine does not inflate
// them (wall-clock figures are printed too, for a quiet machine).
// The last lines are for scripts: mean_frame_vs_budget, p99_frame_vs_budget,
// offscreen_vs_headless_frame.
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Camera.h"
#include "platform/Canvas.h"
#include "platform/Engine.h"
#include "platform/HeadlessBackend.h"
#include "platform/Image.h"
#include "platform/MeshRenderer.h"
#include "platform/ParticleSystem.h"
#include "platform/RectTransform.h"
#include "platform/TextLabel.h"
#include "platform/sdl/OffscreenBackend.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kWarmupFrames = 60;
constexpr int kFrames = 900;
constexpr double kBudgetMs = 1000.0 / 60.0;

// Moves the map and rewrites the score every frame.
class Driver : public hb::Component {
 public:
  hb::GameObject* map = nullptr;
  hb::TextLabel* score = nullptr;
  int frame = 0;
  void Update() override {
    ++frame;
    hb::Vec3 p = map->GetTransform().LocalPosition();
    p.z = -std::fmod(frame * 0.15f, 40.0f);
    map->GetTransform().SetLocalPosition(p);
    score->SetText("<color=#FFD700>Score</color> " + std::to_string(frame * 3));
  }
};

void BuildScene(hb::Engine& engine) {
  hb::GameObject& cameraObject = hb::GameObject::Create("Main Camera");
  cameraObject.SetTag("MainCamera");
  cameraObject.GetTransform().SetPosition({0, 4, -6});
  cameraObject.GetTransform().SetLocalEulerAngles({25, 0, 0});
  cameraObject.AddComponent<hb::Camera>();

  auto material = [](hb::Color c) { return std::make_shared<hb::Material>(c); };
  hb::GameObject& backdrop = hb::GameObject::Create("backdrop");
  backdrop.GetTransform().SetPosition({0, 10, 120});
  backdrop.GetTransform().SetLocalScale({200, 60, 1});
  backdrop.AddComponent<hb::MeshRenderer>(material({0.5f, 0.3f, 0.6f, 1}), hb::MeshShape::Quad);

  hb::GameObject& map = hb::GameObject::Create("map");
  hb::GameObject& track = engine.ActiveScene().CreateObject("track", &map);
  track.GetTransform().SetLocalPosition({0, -0.5f, 100});
  track.GetTransform().SetLocalScale({4, 0.5f, 240});
  track.AddComponent<hb::MeshRenderer>(material({0.3f, 0.3f, 0.35f, 1}));
  auto single = material({0.9f, 0.4f, 0.2f, 1}), twin = material({0.2f, 0.6f, 0.9f, 1});
  for (int i = 0; i < 80; ++i) {
    bool isDouble = i % 3 == 0;
    for (int half = 0; half < (isDouble ? 2 : 1); ++half) {
      hb::GameObject& column = engine.ActiveScene().CreateObject("column", &map);
      float x = isDouble ? (half == 0 ? -0.9f : 0.9f) : 0;
      column.GetTransform().SetLocalPosition({x, 0, 3.0f + i * 1.5f});
      column.GetTransform().SetLocalScale({isDouble ? 0.8f : 1.2f, 0.4f, 0.6f});
      column.AddComponent<hb::MeshRenderer>(isDouble ? twin : single);
    }
  }
  for (float x : {-0.4f, 0.4f}) {
    hb::GameObject& shoe = hb::GameObject::Create("shoe");
    shoe.GetTransform().SetPosition({x, 0.5f, 0});
    shoe.GetTransform().SetLocalScale({0.3f, 0.25f, 0.6f});
    shoe.AddComponent<hb::MeshRenderer>(material({1, 1, 1, 1}));
  }
  for (int i = 0; i < 3; ++i) {
    hb::GameObject& effect = hb::GameObject::Create("effect");
    effect.GetTransform().SetPosition({-1.0f + i, 0.5f, 2.0f + i});
    hb::ParticleSystemSettings s;
    s.loop = true;
    s.duration = 0.5f;
    s.burstCount = 30;
    s.maxParticles = 60;
    s.startLifetime = 0.5f;
    s.startColor = {1, 0.9f, 0.3f, 1};
    effect.AddComponent<hb::ParticleSystem>(s);
  }

  hb::GameObject& canvas = hb::GameObject::Create("Canvas");
  canvas.AddComponent<hb::Canvas>();
  canvas.AddComponent<hb::RectTransform>();
  auto widget = [&](const char* name, hb::Vec2 min, hb::Vec2 max) -> hb::GameObject& {
    hb::GameObject& o = engine.ActiveScene().CreateObject(name, &canvas);
    auto& r = o.AddComponent<hb::RectTransform>();
    r.SetAnchors(min, max);
    r.SetSizeDelta({0, 0});
    return o;
  };
  widget("top bar", {0, 0.92f}, {1, 1}).AddComponent<hb::Image>().SetColor({0, 0, 0, 0.5f});
  widget("settings", {0.85f, 0.93f}, {0.97f, 0.99f}).AddComponent<hb::Image>().SetColor({1, 1, 1, 0.8f});
  auto& score = widget("score", {0.05f, 0.92f}, {0.8f, 1}).AddComponent<hb::TextLabel>("Score 0");
  score.SetFontSize(70);
  widget("streak", {0.3f, 0.7f}, {0.7f, 0.8f}).AddComponent<hb::TextLabel>("+3").SetFontSize(90);

  hb::GameObject& driverObject = hb::GameObject::Create("driver");
  auto& driver = driverObject.AddComponent<Driver>();
  driver.map = &map;
  driver.score = &score;
}

struct Timing {
  double meanMs = 0, p99Ms = 0;          // CPU time of the thread
  double wallMeanMs = 0, wallP99Ms = 0;
};

double ThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

void Summarise(std::vector<double> ms, double& mean, double& p99) {
  mean = 0;
  for (double v : ms) mean += v;
  mean /= ms.size();
  std::sort(ms.begin(), ms.end());
  p99 = ms[static_cast<std::size_t>(ms.size() * 0.99)];
}

// `screenshot`, when given, receives the last frame (offscreen only), to look at the scene.
Timing Measure(std::unique_ptr<hb::Backend> backend, const char* screenshot = nullptr) {
  auto* offscreen = dynamic_cast<hb::OffscreenBackend*>(backend.get());
  hb::Engine engine({.backend = std::move(backend)});
  BuildScene(engine);
  for (int i = 0; i < kWarmupFrames; ++i) engine.Frame();
  std::vector<double> cpu, wall;
  cpu.reserve(kFrames);
  wall.reserve(kFrames);
  for (int i = 0; i < kFrames; ++i) {
    auto start = Clock::now();
    double cpuStart = ThreadCpuMs();
    engine.Frame();
    cpu.push_back(ThreadCpuMs() - cpuStart);
    wall.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  if (offscreen != nullptr && screenshot != nullptr && !offscreen->WriteScreenshot(screenshot))
    std::fprintf(stderr, "the screenshot %s was not written\n", screenshot);
  Timing t;
  Summarise(cpu, t.meanMs, t.p99Ms);
  Summarise(wall, t.wallMeanMs, t.wallP99Ms);
  return t;
}

}  // namespace

int main(int argc, char** argv) {
  const char* screenshot = argc == 3 && std::string(argv[1]) == "--screenshot" ? argv[2] : nullptr;
  Timing headless = Measure(std::make_unique<hb::HeadlessBackend>());
  Timing offscreen = Measure(std::make_unique<hb::OffscreenBackend>(hb::OffscreenSettings{.width = 1280, .height = 720}),
                             screenshot);
  std::printf("frames measured:         %d (after %d warm-up frames), 1280x720 offscreen\n", kFrames, kWarmupFrames);
  std::printf("headless frame (CPU):    mean %.3f ms, p99 %.3f ms\n", headless.meanMs, headless.p99Ms);
  std::printf("offscreen frame (CPU):   mean %.3f ms, p99 %.3f ms\n", offscreen.meanMs, offscreen.p99Ms);
  std::printf("offscreen frame (wall):  mean %.3f ms, p99 %.3f ms\n", offscreen.wallMeanMs, offscreen.wallP99Ms);
  std::printf("mean_frame_vs_budget: %.4f\n", offscreen.meanMs / kBudgetMs);
  std::printf("p99_frame_vs_budget: %.4f\n", offscreen.p99Ms / kBudgetMs);
  std::printf("offscreen_vs_headless_frame: %.2f\n", headless.meanMs > 0 ? offscreen.meanMs / headless.meanMs : 0.0);
  return 0;
}
