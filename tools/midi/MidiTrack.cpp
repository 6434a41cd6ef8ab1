/*
 * Turns MIDI events into bytes. Delta times and event lengths go through AppendVarInt and
 * fixed-width numbers through AppendBigEndian, both appending to the caller's vector. The note
 * methods end in Channel and the text, tempo and end methods in Meta, so running status is decided
 * in one place. Bytes stand in the order of the calls, and MidiFile wraps the finished tracks in
 * chunks.
 */
#include "MidiTrack.h"

#include <stdexcept>

namespace hb::tools {

// Splits the value into seven-bit groups, lowest first, then writes them in reverse: 480 gives
// 0x60 and 0x03 and goes out as 0x83 0x60. The range check keeps `count` within the four groups,
// and the do loop makes zero one byte rather than none.
void AppendVarInt(Bytes& out, std::uint32_t value) {
  if (value > 0x0FFFFFFF) throw std::invalid_argument("a MIDI variable-length number holds at most 28 bits");
  std::uint8_t groups[4];
  int count = 0;
  do {
    groups[count++] = value & 0x7F;
    value >>= 7;
  } while (value != 0);
  while (count > 1) out.push_back(groups[--count] | 0x80);
  out.push_back(groups[0]);
}

// Writes the lowest `size` bytes, highest first, and drops what lies above them: 500000 in three
// bytes is 07 A1 20. `size` may be at most 4, since a shift by 32 or more is undefined.
void AppendBigEndian(Bytes& out, std::uint32_t value, int size) {
  for (int shift = 8 * (size - 1); shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

MidiTrack MidiTrack::Raw(std::initializer_list<std::uint8_t> bytes) {
  MidiTrack track;
  track.data.assign(bytes);
  return track;
}

MidiTrack& MidiTrack::Channel(std::uint32_t delta, std::uint8_t status, std::initializer_list<std::uint8_t> values) {
  return Channel(delta, status, Bytes(values));
}

MidiTrack& MidiTrack::Channel(std::uint32_t delta, std::uint8_t status, const Bytes& values) {
  AppendVarInt(data, delta);
  if (!(runningStatus_ && status == lastStatus_)) data.push_back(status);
  lastStatus_ = status;
  data.insert(data.end(), values.begin(), values.end());
  return *this;
}

MidiTrack& MidiTrack::NoteOn(std::uint32_t delta, std::uint8_t channel, std::uint8_t note, std::uint8_t velocity) {
  return Channel(delta, static_cast<std::uint8_t>(0x90 | channel), {note, velocity});
}

MidiTrack& MidiTrack::NoteOff(std::uint32_t delta, std::uint8_t channel, std::uint8_t note, std::uint8_t velocity) {
  return Channel(delta, static_cast<std::uint8_t>(0x80 | channel), {note, velocity});
}

MidiTrack& MidiTrack::Meta(std::uint32_t delta, std::uint8_t type, const Bytes& values) {
  AppendVarInt(data, delta);
  data.push_back(0xFF);
  data.push_back(type);
  AppendVarInt(data, static_cast<std::uint32_t>(values.size()));
  data.insert(data.end(), values.begin(), values.end());
  // Status bytes have their high bit set, so 0 matches none of them and the next Channel call
  // writes its status in full.
  lastStatus_ = 0;
  return *this;
}

MidiTrack& MidiTrack::Text(std::uint32_t delta, std::uint8_t type, std::string_view text) {
  return Meta(delta, type, Bytes(text.begin(), text.end()));
}

MidiTrack& MidiTrack::Tempo(std::uint32_t delta, std::uint32_t microsecondsPerQuarter) {
  Bytes value;
  AppendBigEndian(value, microsecondsPerQuarter, 3);
  return Meta(delta, 0x51, value);
}

MidiTrack& MidiTrack::End(std::uint32_t delta) { return Meta(delta, 0x2F, {}); }

MidiTrack& MidiTrack::Sysex(std::uint32_t delta, const Bytes& values) {
  AppendVarInt(data, delta);
  data.push_back(0xF0);
  AppendVarInt(data, static_cast<std::uint32_t>(values.size() + 1));
  data.insert(data.end(), values.begin(), values.end());
  data.push_back(0xF7);
  lastStatus_ = 0;
  return *this;
}

Bytes MidiFile(int format, std::uint16_t division, const std::vector<MidiTrack>& tracks) {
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

}  // namespace hb::tools
