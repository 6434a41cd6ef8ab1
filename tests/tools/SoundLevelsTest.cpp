// Levels of what the player hears, measured by EBU R128: the meter itself against a reference
// tone, and the effects, which sit at a level of their own well below the music.
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include <gtest/gtest.h>

#include "LoudnessMeter.h"
#include "menu/FeedbackSounds.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/MusicLoudness.h"

namespace {

using hb::tools::LoudnessMeter;

TEST(LoudnessMeter, AThousandHertzToneAtMinus23DbfsInBothChannelsReadsMinus23Lufs) {
  constexpr int kRate = 48000;
  const double amplitude = std::pow(10.0, -23 / 20.0);
  std::vector<float> tone(2 * kRate * 20);
  for (std::size_t i = 0; i < tone.size() / 2; ++i)
    tone[2 * i] = tone[2 * i + 1] = static_cast<float>(amplitude * std::sin(2 * std::numbers::pi * 1000 * i / kRate));
  LoudnessMeter meter(kRate);
  meter.Add(tone.data(), tone.size() / 2);
  EXPECT_NEAR(meter.IntegratedLufs(), -23.0, 0.1);
  EXPECT_NEAR(meter.MaxMomentaryLufs(), -23.0, 0.1);
  EXPECT_NEAR(meter.TruePeakDbtp(), -23.0, 0.1);

  LoudnessMeter silence(kRate);
  const std::vector<float> nothing(2 * kRate);
  silence.Add(nothing.data(), kRate);
  EXPECT_TRUE(std::isinf(silence.IntegratedLufs()));
}

TEST(FeedbackSounds, EachEffectIsHeardButWellBelowTheMusicAndLeavesItsPeaksHeadroom) {
  constexpr int kRate = 44100;
  const struct {
    const char* what;
    std::shared_ptr<hb::AudioClip> clip;
  } effects[] = {{"hit", FeedbackSounds::Hit(kRate)},
                 {"tick", FeedbackSounds::Tick(kRate)},
                 {"miss", FeedbackSounds::Miss(kRate)},
                 {"click", FeedbackSounds::Click(kRate)}};
  for (const auto& effect : effects) {
    SCOPED_TRACE(effect.what);
    ASSERT_TRUE(effect.clip && effect.clip->HasSamples());
    EXPECT_LT(effect.clip->Length(), 0.5) << "short enough not to blur into the next landing";
    // Followed by silence, so every 400 ms window that holds the sound is measured.
    std::vector<float> heard(effect.clip->Samples(), effect.clip->Samples() + 2 * effect.clip->Frames());
    heard.resize(heard.size() + 2 * kRate, 0.0f);
    LoudnessMeter meter(kRate);
    meter.Add(heard.data(), heard.size() / 2);
    EXPECT_LE(meter.MaxMomentaryLufs(), hb::MusicLoudness::kTargetLufs - 6) << "the music stays in front";
    EXPECT_GE(meter.MaxMomentaryLufs(), -42.0) << "heard over the music";
    EXPECT_LE(meter.TruePeakDbtp(), -9.5) << "music and effect together do not clip";
  }
}

}  // namespace
