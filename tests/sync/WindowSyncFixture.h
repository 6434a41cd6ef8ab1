// A run of the game as the window build plays it: SDL's window (on its "offscreen" video driver,
// drawn by the GL renderer) and sound device (on its "dummy" driver), so no display or sound
// hardware is needed; real time and frame pacing, and a short generated song as song 0. While the main game runs, a
// probe records at every frame where each column stands and when (on the sound device's clock); the sound device
// records every block it hands out with the song position in it. From the two, each column's arrival at the shoes is
// compared with the moment its note is heard.
#pragma once

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "ChartWriter.h"
#include "TestBytes.h"
#include "app/AutoplayDriver.h"
#include "game/ColumnControler.h"
#include "game/GameManager.h"
#include "game/MapScroll.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/QualitySettings.h"
#include "platform/sdl/SdlAudioDevice.h"
#include "platform/sdl/SdlWindowBackend.h"
#include "scenes/GameScenes.h"
#include "scenes/SongCatalogue.h"

namespace hb::test {

namespace fs = std::filesystem;

// Where the columns stand at a moment of the device clock.
struct ColumnSample {
  double at = 0;
  std::vector<float> z;  // world z of each tracked column (NaN once it is gone)
};

class ColumnProbe : public hb::Component {
 public:
  std::vector<hb::Ref<hb::GameObject>> columns;
  hb::Ref<MapScroll> map;
  std::vector<ColumnSample>* samples = nullptr;

  // Created after the scene's components, so it runs after the map has been placed this frame;
  // the columns stand where they are for the moment the map was placed (or now, when the map
  // goes by its velocity).
  void Update() override {
    const bool placed = map && map->FollowsMusic();
    ColumnSample sample{placed ? map->PlacedAt() : GetEngine().Audio().DeviceNow(), {}};
    for (const auto& column : columns)
      sample.z.push_back(column ? column->GetTransform().Position().z : std::numeric_limits<float>::quiet_NaN());
    samples->push_back(std::move(sample));
  }
};

struct Arrival {
  std::size_t column = 0;
  double noteTime = 0;  // the column's song time
  double at = 0;        // device clock when it reached the shoes (z = 0)
  double heard = 0;     // the song time heard then (NaN when the song was not heard)
  double Error() const { return heard - noteTime; }
};

class WindowSyncTest : public ::testing::Test {
 protected:
  // Columns 0.75 s apart (7.5 units of track): a 0.5 s stall right after a landing leaves the
  // next column ahead of the shoes instead of carrying it past them between two frames.
  static std::vector<float> Chart() {
    std::vector<float> times;
    times.reserve(13);
    for (int i = 0; i < 13; ++i) times.push_back(1.0f + 0.75f * static_cast<float>(i));
    return times;
  }

  fs::path root = fs::path(::testing::TempDir()) /
                  ("window_sync_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
  std::unique_ptr<hb::Engine> engine;
  hb::SdlWindowBackend* window = nullptr;
  hb::SdlAudioDevice* device = nullptr;
  hb::Ref<hb::app::AutoplayDriver> driver;
  std::vector<ColumnSample> samples;
  std::vector<float> noteTimes;  // of the tracked columns
  const hb::AudioClip* music = nullptr;
  hb::app::AutoplayDriver::Mode mode = hb::app::AutoplayDriver::Mode::Play;  // set before SetUp
  std::string adScript;  // the local ad network's "ad_network.json", when not empty

  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const fs::path assets = root / "assets", data = root / "data";
    fs::remove_all(root);
    fs::create_directories(data);
    if (!adScript.empty()) std::ofstream(data / "ad_network.json") << adScript;
    fs::copy(fs::path(HB_BUILD_DIR) / "assets" / "StreamingAssets", assets, fs::copy_options::recursive);
    // Song 0 becomes the short song: its chart, and the same notes as its music.
    const auto& song = hb::scenes::SongCatalogue().listSong[0];
    hb::test::WriteBytes(assets / (song.name + ".bin"), hb::tools::ChartWriter::Pack(song.name, Chart()));
    hb::test::WriteBytes(assets / song.clip, hb::tools::ChartWriter::Midi(song.name, Chart()));

    std::string why;
    auto backend = hb::SdlWindowBackend::Open({.width = 270, .height = 480}, &why);
    ASSERT_NE(backend, nullptr) << why;
    window = backend.get();
    engine = std::make_unique<hb::Engine>(hb::EngineConfig{.streamingAssetsPath = assets.string(),
                                                           .persistentDataPath = data.string(),
                                                           .backend = std::move(backend),
                                                           .audio = {.openDevice = hb::SdlAudioDevice::Open}});
    device = dynamic_cast<hb::SdlAudioDevice*>(&engine->Audio().Device());
    ASSERT_NE(device, nullptr) << "no SDL sound device on the dummy driver";
    device->RecordBlocks(true);
    // The cheapest drawing: these runs measure timing, not looks, on a machine other tests share.
    hb::QualitySettings::Active().SetQualityLevel(0);
    hb::scenes::RegisterAll(engine->Scenes());
    engine->LoadScene("Boot");
    hb::GameObject& object = hb::GameObject::Create("[AutoplayDriver]");
    driver = &object.AddComponent<hb::app::AutoplayDriver>(0, mode);
    engine->DontDestroyOnLoad(object);
  }

  void TearDown() override { engine.reset(); }

  GameManager* Game() { return GameManager::Instance(); }

  // One frame; the probe joins the main game once its columns are laid out.
  void Frame() {
    engine->Frame();
    GameManager* game = Game();
    if (!game || game->listColumns.empty() || !noteTimes.empty()) return;
    hb::GameObject& object = hb::GameObject::Create("[ColumnProbe]");
    auto& probe = object.AddComponent<ColumnProbe>();
    probe.samples = &samples;
    if (game->mapObj) probe.map = game->mapObj->GetComponent<MapScroll>();
    for (const auto& column : game->listColumns)
      if (auto* controller = column ? column->GetComponent<ColumnControler>() : nullptr) {
        probe.columns.push_back(column);
        noteTimes.push_back(controller->timePos);
      }
  }

  // Frames until `done`, for at most `seconds` of real time.
  bool RunUntil(const std::function<bool()>& done, double seconds = 30) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
      if (std::chrono::steady_clock::now() > until || engine->QuitRequested()) return false;
      Frame();
      if (GameManager* game = Game(); game && game->musicSource && game->musicSource->Clip())
        music = game->musicSource->Clip().get();
    }
    return true;
  }
  bool RunToEnd(double seconds = 30) {
    return RunUntil([this] { return driver && driver->Finished(); }, seconds);
  }
  int Landings() { return Game() ? Game()->Landings() : 0; }

  // The song time the listener hears at device time t, from the device's record: the block being
  // heard then (the latest one asked for at least the latency before t) and how far into it t is.
  double HeardAt(const std::vector<hb::SdlAudioDevice::MixedBlock>& blocks, double t) const {
    const double latency = device->DeviceLatencySeconds();
    auto next = std::upper_bound(blocks.begin(), blocks.end(), t,
                                 [latency](double at, const auto& block) { return at < block.calledAt + latency; });
    if (next == blocks.begin()) return std::numeric_limits<double>::quiet_NaN();
    const auto& block = *std::prev(next);
    for (const auto& part : block.parts)
      if (part.clip == music) {
        const double into = std::min(t - (block.calledAt + latency), block.frames / double(device->SampleRate()));
        return part.from + into * part.pitch;
      }
    return std::numeric_limits<double>::quiet_NaN();
  }

  // Every column's arrival at the shoes: the moment between two probe samples at which its z
  // passes 0, by linear interpolation (the map moves steadily between two frames).
  std::vector<Arrival> Arrivals() const {
    const auto blocks = device->RecordedBlocks();
    std::vector<Arrival> arrivals;
    for (std::size_t c = 0; c < noteTimes.size(); ++c)
      for (std::size_t i = 1; i < samples.size(); ++i) {
        const float before = samples[i - 1].z[c], after = samples[i].z[c];
        if (!(before > 0 && after <= 0)) continue;
        const double f = before / (before - after);
        const double at = samples[i - 1].at + f * (samples[i].at - samples[i - 1].at);
        arrivals.push_back({c, noteTimes[c], at, HeardAt(blocks, at)});
        break;
      }
    return arrivals;
  }

  // The stall of a frame loop that has been busy elsewhere (a slow disk, the machine swapping).
  static void Stall(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }
};

inline constexpr double kTolerance = 0.005;

}  // namespace hb::test
