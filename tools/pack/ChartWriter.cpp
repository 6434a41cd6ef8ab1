#include "ChartWriter.h"

#include <algorithm>
#include <cmath>

#include "MidiFileWriter.h"
#include "content/CryptoHelper.h"
#include "content/NoteRanges.h"

namespace hb::tools {
namespace {

using Velvora::Data::kDifficultyNames;
using Velvora::Data::kLowestNotes;

constexpr std::uint16_t kTicksPerQuarter = 480;
constexpr std::uint32_t kTempo = 500000;   // microseconds per quarter: 120 beats per minute
constexpr double kTicksPerSecond = 960.0;  // at that tempo
constexpr std::uint32_t kTapTicks = 80;
static_assert(kTapTicks <= Velvora::Data::kLongestTapTicks, "every note is a tap");

}  // namespace

std::vector<std::uint8_t> ChartWriter::Midi(const std::string& name, const std::vector<float>& times) {
  // Taps may not overlap in a track: each one starts after the previous one ended.
  std::vector<std::uint32_t> ticks;
  for (float t : times) {
    auto tick = static_cast<std::uint32_t>(std::lround(std::max(0.0f, t) * kTicksPerSecond));
    if (!ticks.empty()) tick = std::max(tick, ticks.back() + kTapTicks);
    ticks.push_back(tick);
  }
  hb::tools::MidiFileWriter midi(kTicksPerQuarter, {.zeroVelocityNoteOffs = true});
  const std::size_t conductor = midi.AddTrack();
  midi.Meta(conductor, 0, 0x03, name);
  midi.Meta(conductor, 0, 0x58, hb::tools::Bytes{4, 2, 24, 8});
  midi.Tempo(conductor, 0, kTempo);
  for (std::size_t d = 0; d < kDifficultyNames.size(); ++d) {
    const std::size_t track = midi.AddTrack();
    midi.Meta(track, 0, 0x03, kDifficultyNames[d]);
    for (std::size_t i = 0; i < ticks.size(); ++i)  // up the range's five lanes in turn
      midi.Note(track, ticks[i], kTapTicks, 0, static_cast<std::uint8_t>(kLowestNotes[d] + i % 5), 100);
  }
  return midi.Serialize();
}

std::vector<std::uint8_t> ChartWriter::Pack(const std::string& name, const std::vector<float>& times) {
  return Velvora::Content::CryptoHelper::EnCryptContentFile(Midi(name, times));
}

}  // namespace hb::tools
