#include "menu/FeedbackSounds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/scene/Engine.h"

namespace {

constexpr double kTau = 2 * std::numbers::pi;
constexpr int kFallbackSampleRate = 44100;

// Renders `seconds` of a mono voice, t -> sample, into a stereo clip scaled so that its highest
// sample is exactly `peak`; a 1 ms fade-in keeps the start free of a click of its own.
std::shared_ptr<hb::AudioClip> Make(std::string name, int rate, double seconds, float peak,
                                    const std::function<double(double)>& voice) {
  const auto frames = static_cast<std::size_t>(seconds * rate);
  std::vector<double> mono(frames);
  double highest = 0;
  for (std::size_t i = 0; i < frames; ++i) {
    const double t = static_cast<double>(i) / rate;
    mono[i] = voice(t) * std::min(1.0, t / 0.001);
    highest = std::max(highest, std::abs(mono[i]));
  }
  std::vector<float> stereo(frames * hb::AudioClip::kChannels);
  const double scale = highest > 0 ? peak / highest : 0;
  for (std::size_t i = 0; i < frames; ++i) stereo[2 * i] = stereo[2 * i + 1] = static_cast<float>(mono[i] * scale);
  return hb::AudioClip::FromPcm(std::move(name), std::move(stereo), rate);
}

// A fixed noise for attacks: the same sound every run, and no draw from the game's random numbers.
class Noise {
 public:
  double Next() {
    state_ = state_ * 1664525u + 1013904223u;
    return static_cast<double>(state_ >> 8) / static_cast<double>(1u << 24) * 2 - 1;
  }

 private:
  std::uint32_t state_ = 12345u;
};

}  // namespace

std::shared_ptr<hb::AudioClip> FeedbackSounds::Hit(int rate) {
  // A bar struck: the fundamental and its bar overtone (about 3.9 times up) dying fast, over a
  // few milliseconds of noise for the mallet.
  auto noise = std::make_shared<Noise>();
  return Make("Hit", rate, 0.18, kPeak, [noise](double t) {
    const double body = std::sin(kTau * 660 * t) * std::exp(-t * 28);
    const double overtone = 0.45 * std::sin(kTau * 660 * 3.93 * t) * std::exp(-t * 70);
    const double mallet = 0.5 * noise->Next() * std::exp(-t * 900);
    return body + overtone + mallet;
  });
}

std::shared_ptr<hb::AudioClip> FeedbackSounds::Tick(int rate) {
  return Make("Tick", rate, 0.05, kPeak * 0.4f, [](double t) {
    return std::sin(kTau * 2093 * t) * std::exp(-t * 110);  // C7
  });
}

std::shared_ptr<hb::AudioClip> FeedbackSounds::Miss(int rate) {
  // A tone gliding down from 240 Hz to about 80 Hz with a hollow (odd) overtone, fading out.
  return Make("Miss", rate, 0.45, kPeak * 0.4f, [](double t) {
    const double f0 = 240, f1 = 80, glide = 4;
    const double phase = kTau * (f1 * t + (f0 - f1) * (1 - std::exp(-glide * t)) / glide);
    return (std::sin(phase) + 0.3 * std::sin(3 * phase)) * std::exp(-t * 6);
  });
}

std::shared_ptr<hb::AudioClip> FeedbackSounds::Click(int rate) {
  auto noise = std::make_shared<Noise>();
  return Make("Click", rate, 0.04, kPeak * 0.5f, [noise](double t) {
    return std::sin(kTau * 1250 * t) * std::exp(-t * 160) + 0.3 * noise->Next() * std::exp(-t * 1200);
  });
}

int FeedbackSounds::SampleRate(hb::Engine& engine) {
  const int rate = engine.Audio().Device().SampleRate();
  return rate > 0 ? rate : kFallbackSampleRate;
}
