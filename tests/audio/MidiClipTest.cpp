// MIDI clips: their length from the file's tempo map, the samples FluidSynth renders for them,
// and what a missing SoundFont or a bad file does.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "audio/AudioTestSupport.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/MidiTiming.h"
#include "platform/audio/MusicLoudness.h"
#include "platform/io/Log.h"
#include "platform/scene/Engine.h"
#include "platform/sdl/SdlAudioDevice.h"
#include "support/TempDataFolder.h"

namespace {

using hb::tools::Bytes;
using hb::tools::MidiFile;
using hb::tools::MidiTrack;

struct LengthCase {
  const char* what;
  Bytes midi;
  double seconds;
};

std::vector<LengthCase> LengthCases() {
  // Format 1: the tempo track halves the beat after 2 beats; the notes track runs 6 beats, so
  // 2 × 0.5 s + 4 × 0.25 s = 2 s.
  MidiTrack tempo;
  tempo.Tempo(0, 500000).Tempo(960, 250000).End(0);
  MidiTrack notes(true);
  notes.NoteOn(0, 0, 60).NoteOff(1440, 0, 60).NoteOn(0, 0, 62).NoteOff(1440, 0, 62).End(0);
  // Format 0 at the default tempo (no tempo event): 3 beats of 96 ticks = 1.5 s.
  MidiTrack plain;
  plain.NoteOn(0, 0, 64).NoteOff(288, 0, 64).End(0);
  // 25 frames a second, 40 ticks a frame: 1000 ticks = 1 s, whatever the tempo says.
  MidiTrack smpte;
  smpte.Tempo(0, 250000).NoteOn(0, 0, 60).NoteOff(1000, 0, 60).End(0);
  // A longer second track decides the length even when the first ends early.
  MidiTrack shortTrack;
  shortTrack.Tempo(0, 1000000).End(100);
  MidiTrack longTrack;
  longTrack.NoteOn(0, 1, 40).NoteOff(400, 1, 40).End(0);
  // Running status carried on over a text event, which many files do.
  MidiTrack carried =
      MidiTrack::Raw({0x00, 0x90, 60, 100, 0x00, 0xFF, 0x01, 0x01, 'x', 0x60, 60, 0, 0x00, 0xFF, 0x2F, 0x00});
  return {
      {"running status over a meta event", MidiFile(0, 96, {carried}), 0.5},
      {"tempo change in format 1", MidiFile(1, 480, {tempo, notes}), 2.0},
      {"default tempo, format 0", MidiFile(0, 96, {plain}), 1.5},
      {"SMPTE time division", MidiFile(0, static_cast<std::uint16_t>((256 - 25) << 8 | 40), {smpte}), 1.0},
      {"longest track wins", MidiFile(1, 100, {shortTrack, longTrack}), 4.0},
      {"end-of-track delta counts", hb::test::OneNoteMidi(), 2.0},
  };
}

TEST(MidiClip, LengthComesFromTheTempoMap) {
  for (const LengthCase& c : LengthCases()) {
    std::string error;
    auto clip = hb::AudioClip::FromMidi("song", c.midi, nullptr, &error);
    ASSERT_NE(clip, nullptr) << c.what << ": " << error;
    EXPECT_NEAR(clip->Length(), c.seconds, 1e-9) << c.what;
    EXPECT_FALSE(clip->HasSamples()) << c.what;
  }
}

TEST(MidiClip, MalformedFilesAreRefusedWithAReason) {
  Bytes good = hb::test::OneNoteMidi();
  Bytes truncated(good.begin(), good.end() - 6);
  Bytes notMidi = {'R', 'I', 'F', 'F', 0, 0, 0, 0};
  MidiTrack orphan = MidiTrack::Raw({0x00, 0x40, 0x40});  // a data byte with no status before it
  Bytes noStatus = MidiFile(0, 96, {orphan});
  for (const Bytes* bytes : {&truncated, &notMidi, &noStatus}) {
    std::string error;
    EXPECT_EQ(hb::AudioClip::FromMidi("bad", *bytes, nullptr, &error), nullptr);
    EXPECT_FALSE(error.empty());
  }

  hb::Engine engine;
  hb::LogCapture log;
  EXPECT_EQ(engine.Audio().LoadMidiClip("bad", notMidi), nullptr);
  EXPECT_EQ(log.Count(hb::LogType::Error), 1);
}

// A few bytes can claim any length (a slow tempo and one long delta): a clip takes at most ten
// minutes and refuses a longer claim before it sizes any sample buffer. Each file here is a tempo
// of one second a tick and an end of track after `ticks`.
TEST(MidiClip, AClaimedLengthPastTheBoundIsRefusedBeforeAnySampleIsMade) {
  auto claiming = [](std::uint32_t ticks, std::uint32_t tempo = 1000000) {
    MidiTrack track;
    track.Tempo(0, tempo).End(ticks);
    return MidiFile(0, 1, {track});
  };
  const hb::MidiRenderSettings synth{hb::test::kSoundFont, 44100};
  struct Case {
    const char* what;
    Bytes midi;
    bool taken;
  };
  const Case cases[] = {
      {"4.5e9 s in 36 bytes", claiming(0x0FFFFFFF, 0xFFFFFF), false},
      {"20 minutes", claiming(1200), false},
      {"just past ten minutes", claiming(601), false},
      {"ten minutes", claiming(600), true},
      {"nine minutes", claiming(540), true},
  };
  ASSERT_EQ(cases[0].midi.size(), 36u);
  for (const Case& c : cases) {
    std::string error;
    // The taken ones are made without a synthesiser: rendering minutes of silence proves nothing.
    auto clip = hb::AudioClip::FromMidi("long", c.midi, c.taken ? nullptr : &synth, &error);
    EXPECT_EQ(clip != nullptr, c.taken) << c.what << ": " << error;
    if (c.taken) {
      EXPECT_LE(clip->Length(), hb::AudioClip::kMaxMidiSeconds) << c.what;
    } else {
      EXPECT_NE(error.find("longer than the 600 s a clip takes"), std::string::npos) << c.what << ": " << error;
    }
  }
}

// A music file is read only when it is a regular file of at most 1 MiB; a FIFO or a device is
// refused without waiting on it, with the reason in the log and for the caller.
TEST(MidiClip, MusicFilesThatAreNotWhatTheyClaimAreRefusedUnread) {
  const auto dir = std::filesystem::temp_directory_path() / ("hopbeat-midiclip-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const Bytes good = hb::test::OneNoteMidi();
  std::ofstream(dir / "good.mid", std::ios::binary).write(reinterpret_cast<const char*>(good.data()), good.size());
  Bytes big = good;
  big.resize(hb::AudioClip::kMaxMidiFileBytes + 1);  // trailing bytes after the track are never read as MIDI
  std::ofstream(dir / "big.mid", std::ios::binary).write(reinterpret_cast<const char*>(big.data()), big.size());
  ASSERT_EQ(::mkfifo((dir / "fifo.mid").c_str(), 0600), 0);
  std::filesystem::create_symlink("/dev/zero", dir / "zero.mid");

  hb::Engine engine;
  for (const char* name : {"big.mid", "fifo.mid", "zero.mid"}) {
    hb::LogCapture log;
    std::string error;
    EXPECT_EQ(engine.Audio().LoadMidiClipFile(dir / name, &error), nullptr) << name;
    EXPECT_FALSE(error.empty()) << name;
    EXPECT_EQ(log.Count(hb::LogType::Error), 1) << name;
  }
  std::string error;
  EXPECT_NE(engine.Audio().LoadMidiClipFile(dir / "good.mid", &error), nullptr) << error;
  std::filesystem::remove_all(dir);
}

TEST(MidiClip, RenderedSamplesSoundWhereTheNotePlays) {
  if (!hb::test::HaveSoundFont()) GTEST_SKIP() << "no SoundFont at " << hb::test::kSoundFont;
  hb::MidiRenderSettings synth{hb::test::kSoundFont, 44100};
  auto clip = hb::AudioClip::FromMidi("note", hb::test::OneNoteMidi(), &synth);
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->Frames(), 2 * 44100);
  ASSERT_TRUE(clip->WaitUntilRendered(30));
  EXPECT_EQ(clip->RenderError(), "");
  ASSERT_EQ(clip->ReadyFrames(), clip->Frames());

  const float* s = clip->Samples();
  EXPECT_LT(hb::test::Rms(s, 0, 44100 * 45 / 100), 1e-6) << "sound before the note";
  EXPECT_GT(hb::test::Rms(s, 44100 * 55 / 100, 44100 * 95 / 100), 1e-3) << "no sound during the note";
  EXPECT_LT(hb::test::Rms(s, 44100 * 19 / 10, 44100 * 2), hb::test::Rms(s, 44100 * 55 / 100, 44100 * 95 / 100) / 10)
      << "the note does not end";
}

TEST(MidiClip, TheGainBringsMusicToTheCommonLoudnessUnlessItsPeakWouldPassTheCeiling) {
  struct Case {
    const char* what;
    double loudness, peak;
    double gain;
  };
  const Case cases[] = {
      {"quiet, with headroom", -30, -20, 14},
      {"loud", -10, -1, -6},
      {"quiet but peaky: held at the ceiling", -20, -2, 1},
      {"at the level already", -16, -5, 0},
  };
  for (const Case& c : cases) {
    const hb::MusicLoudness figures = hb::MusicLoudness::For(c.loudness, c.peak);
    EXPECT_DOUBLE_EQ(figures.gainDb, c.gain) << c.what;
    EXPECT_LE(figures.HeardPeakDbtp(), hb::MusicLoudness::kPeakCeilingDbtp) << c.what;
    const auto read = [&] {
      hb::test::TempDataFolder folder;
      std::ofstream(folder.Path() / "f.json") << figures.ToJson();
      return hb::MusicLoudness::Read(folder.Path() / "f.json");
    }();
    ASSERT_TRUE(read) << c.what;
    EXPECT_DOUBLE_EQ(read->gainDb, c.gain) << c.what;
  }
  EXPECT_NEAR((hb::MusicLoudness{0, 0, 20}.Gain()), 10.0f, 1e-5);
  EXPECT_EQ(hb::MusicLoudness::FileBeside("/a/Song_One.mid"), "/a/Song_One.loudness.json");
}

// Music loaded from a file plays at the gain of the loudness figures beside it; figures that are
// missing or unreadable leave it as the synthesiser makes it.
TEST(MidiClip, MusicFromAFilePlaysAtTheGainOfTheFiguresBesideIt) {
  if (!hb::test::HaveSoundFont()) GTEST_SKIP() << "no SoundFont at " << hb::test::kSoundFont;
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  hb::test::TempDataFolder folder;
  const auto music = folder.Path() / "song.mid";
  const Bytes midi = hb::test::OneNoteMidi();
  std::ofstream(music, std::ios::binary)
      .write(reinterpret_cast<const char*>(midi.data()), static_cast<std::streamsize>(midi.size()));
  hb::EngineConfig config;
  config.audio.openDevice = hb::SdlAudioDevice::Open;
  config.audio.soundFontPath = hb::test::kSoundFont;
  hb::Engine engine(std::move(config));
  ASSERT_TRUE(engine.Audio().MusicAvailable());
  const auto render = [&] {
    auto clip = engine.Audio().LoadMidiClipFile(music);
    EXPECT_TRUE(clip && clip->WaitUntilRendered(30));
    return clip;
  };
  const auto plain = render();
  ASSERT_TRUE(plain && plain->HasSamples());
  const auto figures = hb::MusicLoudness::FileBeside(music);
  struct Case {
    const char* what;
    std::string text;
    float gain;
  };
  const Case cases[] = {
      {"measured", hb::MusicLoudness{-28, -18, 6}.ToJson(), std::pow(10.0f, 6 / 20.0f)},
      {"not JSON", "gain 6 dB", 1},
      {"without a gain", R"({"loudness_lufs":-28,"true_peak_dbtp":-18})", 1},
  };
  for (const Case& c : cases) {
    std::ofstream(figures, std::ios::trunc) << c.text;
    const auto clip = render();
    ASSERT_TRUE(clip && clip->Frames() == plain->Frames()) << c.what;
    float worst = 0;
    for (std::int64_t i = 0; i < 2 * clip->Frames(); ++i)
      worst = std::max(worst, std::abs(clip->Samples()[i] - c.gain * plain->Samples()[i]));
    EXPECT_LT(worst, 1e-6f) << c.what;
  }
}

TEST(MidiClip, MissingSoundFontWarnsOnceAndStaysSilentWithItsClock) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  hb::LogCapture log;
  hb::EngineConfig config;
  config.audio.openDevice = hb::SdlAudioDevice::Open;
  config.audio.soundFontPath = "/nonexistent/none.sf2";
  hb::Engine engine(std::move(config));
  ASSERT_STREQ(engine.Audio().Device().Name(), "sdl");
  EXPECT_FALSE(engine.Audio().MusicAvailable());

  auto first = engine.Audio().LoadMidiClip("first", hb::test::OneNoteMidi());
  auto second = engine.Audio().LoadMidiClip("second", hb::test::OneNoteMidi());
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_NEAR(first->Length(), 2.0, 1e-9);
  EXPECT_FALSE(first->HasSamples());

  auto& source = engine.ActiveScene().CreateObject("music").AddComponent<hb::AudioSource>();
  source.Clip(first);
  source.Play();
  for (int i = 0; i < 30; ++i) {
    engine.Frame();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  auto& device = static_cast<hb::SdlAudioDevice&>(engine.Audio().Device());
  EXPECT_GT(device.FramesConsumed(), 0);
  EXPECT_EQ(device.LastPeak(), 0.0f);
  EXPECT_GT(source.Time(), 0.05);
  EXPECT_TRUE(source.IsPlaying());
  int soundFontWarnings = 0;
  for (const std::string& line : log.Lines(hb::LogType::Warning))
    if (line.find("SoundFont") != std::string::npos) ++soundFontWarnings;
  EXPECT_EQ(soundFontWarnings, 1);
  EXPECT_EQ(log.Count(hb::LogType::Warning), 1);
}

}  // namespace
