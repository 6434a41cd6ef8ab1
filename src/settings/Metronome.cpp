#include "settings/Metronome.h"

#include <cmath>
#include <cstddef>
#include <numbers>

#include "platform/audio/AudioClip.h"

std::vector<double> Metronome::TapBeats() const {
  std::vector<double> times;
  times.reserve(static_cast<std::size_t>(beats));
  for (int i = 0; i < beats; ++i) times.push_back(ClickTime(countIn + i));
  return times;
}

// Each click is a 30 ms sine burst that dies away quickly, so its start is sharp; the count-in
// clicks sound an octave lower than the beats to tap.
std::shared_ptr<hb::AudioClip> Metronome::MakeClip(int sampleRate) const {
  const auto frames = static_cast<std::size_t>(Length() * sampleRate);
  std::vector<float> samples(frames * hb::AudioClip::kChannels, 0.0f);
  const auto clickFrames = static_cast<std::size_t>(0.03 * sampleRate);
  for (int click = 0; click < countIn + beats; ++click) {
    const double pitch = click < countIn ? 880.0 : 1760.0;
    const auto start = static_cast<std::size_t>(std::lround(ClickTime(click) * sampleRate));
    for (std::size_t i = 0; i < clickFrames && start + i < frames; ++i) {
      const double t = static_cast<double>(i) / sampleRate;
      const auto value = static_cast<float>(0.6 * std::exp(-t * 150) * std::sin(2 * std::numbers::pi * pitch * t));
      samples[(start + i) * 2] = value;
      samples[(start + i) * 2 + 1] = value;
    }
  }
  return hb::AudioClip::FromPcm("Metronome", std::move(samples), sampleRate);
}
