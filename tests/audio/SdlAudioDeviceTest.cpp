// The SDL device on SDL's "dummy" driver, which takes samples in real time and plays nothing: a
// source's time follows the samples the device has consumed, never runs ahead of them, never goes
// back, and the main thread can work the source while the callback thread mixes.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <thread>

#include <SDL.h>
#include <gtest/gtest.h>

#include "audio/AudioTestSupport.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/io/Log.h"
#include "platform/scene/Engine.h"
#include "platform/sdl/SdlAudioDevice.h"

namespace {

std::unique_ptr<hb::Engine> SdlEngine() {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  hb::EngineConfig config;
  config.audio.openDevice = hb::SdlAudioDevice::Open;
  return std::make_unique<hb::Engine>(std::move(config));
}

hb::SdlAudioDevice& SdlDevice(hb::Engine& engine) {
  EXPECT_STREQ(engine.Audio().Device().Name(), "sdl");
  return static_cast<hb::SdlAudioDevice&>(engine.Audio().Device());
}

void Frame(hb::Engine& engine) {
  engine.Frame();
  std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

TEST(SdlAudioDevice, TimeFollowsConsumedSamplesAndIsMonotonic) {
  auto engine = SdlEngine();
  hb::SdlAudioDevice& device = SdlDevice(*engine);
  ASSERT_GT(device.SampleRate(), 0);
  ASSERT_GT(device.DeviceLatencySeconds(), 0);
  const double latency = device.DeviceLatencySeconds();

  auto& source = engine->ActiveScene().CreateObject("music").AddComponent<hb::AudioSource>();
  source.Clip(hb::test::ConstantClip(30, 0.5f, device.SampleRate()));
  const float pitch = 1.5f;
  source.Pitch(pitch);
  std::int64_t consumedAtPlay = device.FramesConsumed();
  source.Play();

  double last = 0;
  auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(600);
  while (std::chrono::steady_clock::now() < until) {
    Frame(*engine);
    double time = source.Time();
    double consumed = double(device.FramesConsumed() - consumedAtPlay) / device.SampleRate() * pitch;
    EXPECT_GE(time, last) << "time went back";
    // Never ahead of what the device took (give or take the block being counted right now).
    EXPECT_LE(time, consumed + latency * pitch + 1e-9);
    last = time;
  }
  double consumed = double(device.FramesConsumed() - consumedAtPlay) / device.SampleRate() * pitch;
  EXPECT_GT(consumed, 0.3);
  EXPECT_GT(source.Time(), consumed * 0.5) << "time lags far behind the device";
  EXPECT_NEAR(device.LastPeak(), 0.5f, 1e-4) << "the clip was not mixed";

  hb::PlaybackPosition at = source.Position();
  EXPECT_EQ(at.rate, pitch);
  EXPECT_LE(at.seconds, consumed + latency * pitch);

  source.Pause();
  double paused = source.Time();
  for (int i = 0; i < 20; ++i) Frame(*engine);
  EXPECT_EQ(source.Time(), paused);
  EXPECT_EQ(device.LastPeak(), 0.0f) << "a paused source still sounds";
}

// A clip one sample shorter than a whole number of the device's blocks: its last block runs a
// single sample past its end, and it must still end once that block has been heard.
TEST(SdlAudioDevice, AClipWhoseLastBlockEndsJustPastItStopsAtItsEnd) {
  auto engine = SdlEngine();
  hb::SdlAudioDevice& device = SdlDevice(*engine);
  const int rate = device.SampleRate();
  const auto block = static_cast<int>(std::lround(device.DeviceLatencySeconds() * rate));
  ASSERT_GT(block, 0);
  auto& source = engine->ActiveScene().CreateObject("music").AddComponent<hb::AudioSource>();
  source.Clip(hb::test::ConstantClip(static_cast<double>(8 * block - 1) / rate, 0.5f, rate));
  const double length = source.Clip()->Length();
  source.Play();
  const auto started = std::chrono::steady_clock::now();
  const auto until = started + std::chrono::duration<double>(length + 1.0);
  while (source.IsPlaying() && std::chrono::steady_clock::now() < until) Frame(*engine);
  EXPECT_FALSE(source.IsPlaying()) << "still playing a second after its end, at " << source.Time() << " of " << length;
}

// The main thread works a source in every way while the callback mixes it; under
// ThreadSanitizer this is the test that finds a field shared without the lock.
TEST(SdlAudioDevice, SourcesCanBeWorkedWhileTheCallbackMixes) {
  auto engine = SdlEngine();
  hb::SdlAudioDevice& device = SdlDevice(*engine);
  auto mixer = hb::AudioMixer::Create("Music");
  hb::AudioMixerGroup& group = mixer->AddGroup("PitchBend");
  mixer->ExposePitchShift("pitchBend", group);

  std::vector<hb::AudioSource*> sources;
  for (int i = 0; i < 3; ++i) {
    auto& source = engine->ActiveScene().CreateObject("source").AddComponent<hb::AudioSource>();
    source.Clip(hb::test::ConstantClip(2, 0.1f, device.SampleRate()));
    source.Loop(i == 0);
    if (i > 0) source.OutputAudioMixerGroup(mixer->Share(group));
    source.Play();
    sources.push_back(&source);
  }
  std::int64_t consumedBefore = device.FramesConsumed();
  for (int frame = 0; frame < 120; ++frame) {
    hb::AudioSource& s = *sources[static_cast<std::size_t>(frame) % sources.size()];
    switch (frame % 6) {
      case 0:
        s.Pitch(0.5f + 0.1f * float(frame % 10));
        break;
      case 1:
        s.Pause();
        break;
      case 2:
        s.UnPause();
        break;
      case 3:
        s.Time(0.25 * (frame % 8));
        break;
      case 4:
        mixer->SetFloat("pitchBend", frame % 2 ? 0.8f : 1.25f);
        break;
      case 5:
        s.Volume(0.5f);
        s.Play();
        break;
    }
    engine->Frame();
    if (frame % 10 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(3));
  }
  // A source destroyed while the callback runs leaves the device cleanly.
  engine->DestroyImmediate(sources[1]->GetGameObject());
  for (int i = 0; i < 10; ++i) Frame(*engine);
  EXPECT_GT(device.FramesConsumed(), consumedBefore);
  EXPECT_TRUE(sources[0]->IsPlaying());
}

// The whole chain: the engine loads a MIDI clip for the device's rate, the worker renders it while
// it already plays, and the callback mixes the note into the output.
TEST(SdlAudioDevice, AMidiClipLoadedByTheEngineIsHeard) {
  if (!hb::test::HaveSoundFont()) GTEST_SKIP() << "no SoundFont at " << hb::test::kSoundFont;
  auto engine = SdlEngine();
  hb::SdlAudioDevice& device = SdlDevice(*engine);
  ASSERT_TRUE(engine->Audio().MusicAvailable());
  auto clip = engine->Audio().LoadMidiClip("note", hb::test::OneNoteMidi());
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->SampleRate(), device.SampleRate());

  auto& source = engine->ActiveScene().CreateObject("music").AddComponent<hb::AudioSource>();
  source.Clip(clip);
  source.Play();
  float loudest = 0;
  while (source.IsPlaying() && source.Time() < 1.0) {
    Frame(*engine);
    loudest = std::max(loudest, device.LastPeak());
  }
  EXPECT_GT(loudest, 0.01f);
}

TEST(SdlAudioDevice, NoDeviceFallsBackToTheNullDeviceWithOneWarning) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  hb::LogCapture log;
  hb::EngineConfig config;
  config.audio.openDevice = hb::SdlAudioDevice::Open;
  hb::Engine engine(std::move(config));
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  EXPECT_STREQ(engine.Audio().Device().Name(), "null");
  EXPECT_EQ(log.Count(hb::LogType::Warning), 1);
  EXPECT_TRUE(log.ContainsPart("No audio device"));

  auto& source = engine.ActiveScene().CreateObject("music").AddComponent<hb::AudioSource>();
  source.Clip(hb::test::ConstantClip(4));
  source.Play();
  for (int i = 0; i < 30; ++i) engine.Frame();
  EXPECT_NEAR(source.Time(), 0.5, 1e-6) << "time no longer comes from the frames";
}

}  // namespace
