// Standard MIDI File bytes written event by event, each after its delta time: the lower layer of
// the MIDI kit (MidiFileWriter places events at absolute ticks on top of it). Tests use it to say
// exactly which bytes a fixture holds.
//
//   MidiTrack t;  t.NoteOn(0, ch, note, vel).NoteOff(96, ch, note).Tempo(0, 500000).End(0);
//   MidiTrack(true)                             channel events under running status
//   t.Channel(delta, status, {data...})         any channel message
//   t.Meta(delta, type, bytes)  t.Text(delta, type, "...")    meta events
//   t.Sysex(delta, bytes)                       F0, the length, the bytes, F7
//   MidiTrack::Raw({...})                       arbitrary bytes, for malformed fixtures
//   MidiFile(format, division, {tracks...})     "MThd" + one "MTrk" chunk per track
//
// Lengths of meta and system-exclusive events are variable-length numbers, like delta times, so
// a text of any size up to 2^28 - 1 bytes is written correctly. Under running status a channel
// event leaves out its status byte when it repeats the previous one; a meta or system-exclusive
// event cancels running status, as the standard requires, so every file written without Raw is
// a valid Standard MIDI File.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

namespace hb::tools {

using Bytes = std::vector<std::uint8_t>;

// A variable-length number: seven bits a byte, most significant first, the high bit set on every
// byte but the last. Throws std::invalid_argument above 0x0FFFFFFF, the largest one of four bytes.
void AppendVarInt(Bytes& out, std::uint32_t value);
void AppendBigEndian(Bytes& out, std::uint32_t value, int size);

class MidiTrack {
 public:
  explicit MidiTrack(bool runningStatus = false) : runningStatus_(runningStatus) {}

  static MidiTrack Raw(std::initializer_list<std::uint8_t> bytes);

  MidiTrack& Channel(std::uint32_t delta, std::uint8_t status, std::initializer_list<std::uint8_t> values);
  MidiTrack& Channel(std::uint32_t delta, std::uint8_t status, const Bytes& values);
  MidiTrack& NoteOn(std::uint32_t delta, std::uint8_t channel, std::uint8_t note, std::uint8_t velocity = 100);
  MidiTrack& NoteOff(std::uint32_t delta, std::uint8_t channel, std::uint8_t note, std::uint8_t velocity = 0);

  MidiTrack& Meta(std::uint32_t delta, std::uint8_t type, const Bytes& values);
  MidiTrack& Text(std::uint32_t delta, std::uint8_t type, std::string_view text);
  MidiTrack& Tempo(std::uint32_t delta, std::uint32_t microsecondsPerQuarter);
  MidiTrack& End(std::uint32_t delta = 0);

  // F0, the length, the data bytes and the closing F7 (counted in the length).
  MidiTrack& Sysex(std::uint32_t delta, const Bytes& values);

  Bytes data;  // the track chunk's contents; tests may change it to make malformed files

 private:
  bool runningStatus_;
  std::uint8_t lastStatus_ = 0;
};

Bytes MidiFile(int format, std::uint16_t division, const std::vector<MidiTrack>& tracks);

}  // namespace hb::tools
