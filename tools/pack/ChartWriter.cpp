#include "ChartWriter.h"

#include <algorithm>
#include <cmath>

#include "content/CryptoHelper.h"

namespace Tools {
namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::uint16_t kTicksPerQuarter = 480;
constexpr std::uint32_t kTempo = 500000;     // microseconds per quarter: 120 beats per minute
constexpr double kTicksPerSecond = 960.0;    // at that tempo
constexpr std::uint32_t kTapTicks = 80;      // shorter than the longest tap
// Lowest note of each difficulty's range, SuperEasy to SuperHard.
constexpr std::uint8_t kLowestNote[] = {60, 72, 84, 96, 120};

void AppendVarInt(Bytes& out, std::uint32_t value) {
  Bytes groups;
  do {
    groups.push_back(value & 0x7F);
    value >>= 7;
  } while (value != 0);
  for (std::size_t i = groups.size(); i-- > 1;) out.push_back(groups[i] | 0x80);
  out.push_back(groups[0]);
}

void AppendBigEndian(Bytes& out, std::uint32_t value, int size) {
  for (int shift = 8 * (size - 1); shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

void AppendMeta(Bytes& track, std::uint8_t type, const Bytes& data) {
  AppendVarInt(track, 0);
  track.insert(track.end(), {0xFF, type});
  AppendVarInt(track, static_cast<std::uint32_t>(data.size()));
  track.insert(track.end(), data.begin(), data.end());
}

Bytes TextBytes(const std::string& text) { return Bytes(text.begin(), text.end()); }

Bytes ChartTrack(const std::string& name, const std::vector<std::uint32_t>& ticks, std::uint8_t lowest) {
  Bytes track;
  AppendMeta(track, 0x03, TextBytes(name));
  std::uint32_t time = 0;
  for (std::size_t i = 0; i < ticks.size(); ++i) {
    std::uint8_t note = static_cast<std::uint8_t>(lowest + i % 5);
    AppendVarInt(track, ticks[i] - time);
    track.insert(track.end(), {0x90, note, 100});
    AppendVarInt(track, kTapTicks);
    track.insert(track.end(), {0x90, note, 0});
    time = ticks[i] + kTapTicks;
  }
  AppendMeta(track, 0x2F, {});
  return track;
}

}  // namespace

std::vector<std::uint8_t> ChartWriter::Midi(const std::string& name, const std::vector<float>& times) {
  // Taps may not overlap in a track: each one starts after the previous one ended.
  std::vector<std::uint32_t> ticks;
  for (float t : times) {
    auto tick = static_cast<std::uint32_t>(std::lround(std::max(0.0f, t) * kTicksPerSecond));
    if (!ticks.empty()) tick = std::max(tick, ticks.back() + kTapTicks);
    ticks.push_back(tick);
  }
  Bytes conductor;
  AppendMeta(conductor, 0x03, TextBytes(name));
  AppendMeta(conductor, 0x58, {4, 2, 24, 8});
  Bytes tempo;
  AppendBigEndian(tempo, kTempo, 3);
  AppendMeta(conductor, 0x51, tempo);
  AppendMeta(conductor, 0x2F, {});

  std::vector<Bytes> tracks = {conductor};
  const char* names[] = {"SuperEasy", "Easy", "Normal", "Advanced", "SuperHard"};
  for (int d = 0; d < 5; ++d) tracks.push_back(ChartTrack(names[d], ticks, kLowestNote[d]));

  Bytes file = {'M', 'T', 'h', 'd', 0, 0, 0, 6};
  AppendBigEndian(file, 1, 2);
  AppendBigEndian(file, static_cast<std::uint32_t>(tracks.size()), 2);
  AppendBigEndian(file, kTicksPerQuarter, 2);
  for (const Bytes& track : tracks) {
    file.insert(file.end(), {'M', 'T', 'r', 'k'});
    AppendBigEndian(file, static_cast<std::uint32_t>(track.size()), 4);
    file.insert(file.end(), track.begin(), track.end());
  }
  return file;
}

std::vector<std::uint8_t> ChartWriter::Pack(const std::string& name, const std::vector<float>& times) {
  return Velvora::Content::CryptoHelper::EnCryptContentFile(Midi(name, times));
}

}  // namespace Tools
