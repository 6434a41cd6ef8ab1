// hopbeat-loudness MUSIC.mid OUT.loudness.json: measures a song's music as the game's synthesiser
// plays it and writes its loudness figures with the gain that brings it to the common level
// (platform/audio/MusicLoudness.h); the game applies that gain when it loads the music.
// hopbeat-loudness --measure FILE RATE: the figures of a raw capture (interleaved stereo 32-bit
// floats, as SDL's "disk" audio driver writes what the game plays), printed.
// Problems are one line on stderr and exit status 1 (2 for a wrong command line).
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "LoudnessMeter.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/MusicLoudness.h"

namespace {

// The rate the game asks its sound device for; a device that picks another rate changes the
// figures by far less than anyone hears.
constexpr int kSampleRate = 44100;

void Print(const hb::tools::LoudnessMeter& meter) {
  std::printf("integrated %.1f LUFS, true peak %.1f dBTP\n", meter.IntegratedLufs(), meter.TruePeakDbtp());
}

int Measure(const std::string& path, int rate) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::cerr << "hopbeat-loudness: cannot read " << path << '\n';
    return 1;
  }
  hb::tools::LoudnessMeter meter(rate);
  std::vector<float> block(2 * 4096);
  while (in.read(reinterpret_cast<char*>(block.data()), static_cast<std::streamsize>(block.size() * sizeof(float))) ||
         in.gcount() > 0) {
    meter.Add(block.data(), static_cast<std::size_t>(in.gcount()) / (2 * sizeof(float)));
  }
  Print(meter);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
    std::cout << "Usage: hopbeat-loudness MUSIC.mid OUT.loudness.json\n"
                 "       hopbeat-loudness --measure CAPTURE.f32 RATE\n"
                 "Measures a song's music as the game synthesises it (EBU R128 loudness and true peak)\n"
                 "and writes the figures with the gain that plays it at "
              << hb::MusicLoudness::kTargetLufs << " LUFS, its true peak at or below "
              << hb::MusicLoudness::kPeakCeilingDbtp
              << " dBTP.\n--measure prints the figures of a raw capture of interleaved stereo 32-bit floats.\n";
    return 0;
  }
  try {
    if (args.size() == 3 && args[0] == "--measure") return Measure(args[1], std::stoi(args[2]));
    if (args.size() != 2) {
      std::cerr << "hopbeat-loudness: expected MUSIC.mid OUT.loudness.json (try --help)\n";
      return 2;
    }
    std::ifstream in(args[0], std::ios::binary);
    if (!in) {
      std::cerr << "hopbeat-loudness: cannot read " << args[0] << '\n';
      return 1;
    }
    const std::vector<std::uint8_t> music((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const hb::MidiRenderSettings synth{hb::AudioSettings{}.soundFontPath, kSampleRate};
    std::string error;
    const auto clip = hb::AudioClip::FromMidi(args[0], music, &synth, &error);
    if (clip) clip->WaitUntilRendered(600);
    if (clip && error.empty()) error = clip->RenderError();
    if (!clip || !error.empty() || !clip->HasSamples()) {
      std::cerr << "hopbeat-loudness: " << args[0] << ": " << (error.empty() ? "no sound" : error) << '\n';
      return 1;
    }
    hb::tools::LoudnessMeter meter(kSampleRate);
    meter.Add(clip->Samples(), static_cast<std::size_t>(clip->Frames()));
    if (!std::isfinite(meter.IntegratedLufs())) {
      std::cerr << "hopbeat-loudness: " << args[0] << ": the music is silent\n";
      return 1;
    }
    const hb::MusicLoudness figures = hb::MusicLoudness::For(meter.IntegratedLufs(), meter.TruePeakDbtp());
    std::ofstream out(args[1], std::ios::trunc);
    out << figures.ToJson();
    out.close();
    if (!out) {
      std::remove(args[1].c_str());
      std::cerr << "hopbeat-loudness: cannot write " << args[1] << '\n';
      return 1;
    }
  } catch (const std::exception& failure) {
    std::cerr << "hopbeat-loudness: " << failure.what() << '\n';
    return 1;
  }
  return 0;
}
