// Standard MIDI File bytes for tests and benchmarks, written by hand so fixtures say exactly which
// bytes they contain.
//
//   MidiTrack t;  t.NoteOn(0, ch, note, vel).NoteOff(96, ch, note).Tempo(0, 500000).End(0);
//   MidiTrack::Raw({...})                       arbitrary bytes, for malformed fixtures
//   MidiFile(format, division, {tracks...})     "MThd" + one "MTrk" chunk per track
//
// Channel events use running status when `runningStatus` is on and the status repeats; a meta or
// system-exclusive event cancels it, as the standard requires, so every file written with the
// helpers alone is a valid Standard MIDI File.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

namespace hbtest {

using Bytes = std::vector<std::uint8_t>;

inline void AppendVarInt(Bytes& out, std::uint32_t value) {
  std::uint8_t groups[5];
  int count = 0;
  do {
    groups[count++] = value & 0x7F;
    value >>= 7;
  } while (value != 0);
  while (count > 1) out.push_back(groups[--count] | 0x80);
  out.push_back(groups[0]);
}

inline void AppendBigEndian(Bytes& out, std::uint32_t value, int size) {
  for (int shift = 8 * (size - 1); shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

class MidiTrack {
 public:
  explicit MidiTrack(bool runningStatus = false) : runningStatus_(runningStatus) {}

  static MidiTrack Raw(std::initializer_list<std::uint8_t> bytes) {
    MidiTrack track;
    track.data.assign(bytes);
    return track;
  }

  MidiTrack& Channel(std::uint32_t delta, std::uint8_t status, std::initializer_list<std::uint8_t> values) {
    AppendVarInt(data, delta);
    if (!(runningStatus_ && status == lastStatus_)) data.push_back(status);
    lastStatus_ = status;
    data.insert(data.end(), values);
    return *this;
  }
  MidiTrack& NoteOn(std::uint32_t delta, std::uint8_t channel, std::uint8_t note, std::uint8_t velocity = 100) {
    return Channel(delta, 0x90 | channel, {note, velocity});
  }
  MidiTrack& NoteOff(std::uint32_t delta, std::uint8_t channel, std::uint8_t note, std::uint8_t velocity = 0) {
    return Channel(delta, 0x80 | channel, {note, velocity});
  }

  MidiTrack& Meta(std::uint32_t delta, std::uint8_t type, const Bytes& values) {
    AppendVarInt(data, delta);
    data.push_back(0xFF);
    data.push_back(type);
    AppendVarInt(data, static_cast<std::uint32_t>(values.size()));
    data.insert(data.end(), values.begin(), values.end());
    lastStatus_ = 0;
    return *this;
  }
  MidiTrack& Text(std::uint32_t delta, std::uint8_t type, std::string_view text) {
    return Meta(delta, type, Bytes(text.begin(), text.end()));
  }
  MidiTrack& Tempo(std::uint32_t delta, std::uint32_t microsecondsPerQuarter) {
    Bytes value;
    AppendBigEndian(value, microsecondsPerQuarter, 3);
    return Meta(delta, 0x51, value);
  }
  MidiTrack& End(std::uint32_t delta = 0) { return Meta(delta, 0x2F, {}); }

  // F0, the length, the data bytes and the closing F7 (counted in the length).
  MidiTrack& Sysex(std::uint32_t delta, const Bytes& values) {
    AppendVarInt(data, delta);
    data.push_back(0xF0);
    AppendVarInt(data, static_cast<std::uint32_t>(values.size() + 1));
    data.insert(data.end(), values.begin(), values.end());
    data.push_back(0xF7);
    lastStatus_ = 0;
    return *this;
  }

  Bytes data;

 private:
  bool runningStatus_;
  std::uint8_t lastStatus_ = 0;
};

inline Bytes MidiFile(int format, std::uint16_t division, const std::vector<MidiTrack>& tracks) {
  Bytes out = {'M', 'T', 'h', 'd', 0, 0, 0, 6};
  AppendBigEndian(out, static_cast<std::uint32_t>(format), 2);
  AppendBigEndian(out, static_cast<std::uint32_t>(tracks.size()), 2);
  AppendBigEndian(out, division, 2);
  for (const MidiTrack& track : tracks) {
    out.insert(out.end(), {'M', 'T', 'r', 'k'});
    AppendBigEndian(out, static_cast<std::uint32_t>(track.data.size()), 4);
    out.insert(out.end(), track.data.begin(), track.data.end());
  }
  return out;
}

}  // namespace hbtest
