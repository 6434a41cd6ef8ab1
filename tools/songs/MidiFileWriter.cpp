/*
 * Collects events per track at absolute ticks and turns them into the bytes of a MIDI file. Meta,
 * Channel and Note build the event bytes and pass them to Add with a rank; nothing is ordered
 * until Serialize sorts each track and converts ticks to delta times. A track index must come from
 * AddTrack before it is used, but events may then be added in any order.
 */
#include "MidiFileWriter.h"

#include <algorithm>
#include <stdexcept>

namespace hbtools {

void AppendVarInt(Bytes& out, std::uint32_t value) {
  if (value > 0x0FFFFFFF) throw std::invalid_argument("a MIDI variable-length number holds at most 28 bits");
  std::uint8_t groups[4];
  int count = 0;
  do {
    // Groups come out lowest first and are written in reverse, with the top bit set on all but the
    // last: 200 gives 0x48 and 1, written as 0x81 0x48. Zero still yields one byte.
    groups[count++] = value & 0x7F;
    value >>= 7;
  } while (value != 0);
  while (count > 1) out.push_back(groups[--count] | 0x80);
  out.push_back(groups[0]);
}

void AppendBigEndian(Bytes& out, std::uint32_t value, int size) {
  for (int shift = 8 * (size - 1); shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

std::size_t MidiFileWriter::AddTrack() {
  tracks_.emplace_back();
  return tracks_.size() - 1;
}

void MidiFileWriter::Add(std::size_t track, std::uint32_t tick, Rank rank, std::vector<std::uint8_t> bytes) {
  tracks_.at(track).push_back({tick, rank, std::move(bytes)});
}

void MidiFileWriter::Meta(std::size_t track, std::uint32_t tick, std::uint8_t type, const Bytes& data) {
  Bytes bytes = {0xFF, type};
  AppendVarInt(bytes, static_cast<std::uint32_t>(data.size()));
  bytes.insert(bytes.end(), data.begin(), data.end());
  Add(track, tick, Rank::Meta, std::move(bytes));
}

void MidiFileWriter::Meta(std::size_t track, std::uint32_t tick, std::uint8_t type, std::string_view text) {
  Meta(track, tick, type, Bytes(text.begin(), text.end()));
}

void MidiFileWriter::Channel(std::size_t track, std::uint32_t tick, std::uint8_t status,
                             std::initializer_list<std::uint8_t> data) {
  Bytes bytes = {status};
  bytes.insert(bytes.end(), data);
  const std::uint8_t kind = status & 0xF0;
  // MIDI treats a note-on with velocity 0 as a note-off, so it has to sort with the note-offs.
  const bool off = kind == 0x80 || (kind == 0x90 && data.size() == 2 && data.begin()[1] == 0);
  Add(track, tick, off ? Rank::NoteOff : kind == 0x90 ? Rank::NoteOn : Rank::Other, std::move(bytes));
}

void MidiFileWriter::Note(std::size_t track, std::uint32_t tick, std::uint32_t length, std::uint8_t channel,
                          std::uint8_t note, std::uint8_t velocity) {
  Channel(track, tick, static_cast<std::uint8_t>(0x90 | channel), {note, velocity});
  // length must be at least 1: on the same tick this note-off would sort before its own note-on.
  Channel(track, tick + length, static_cast<std::uint8_t>(0x80 | channel), {note, 0});
}

Bytes MidiFileWriter::Serialize() const {
  Bytes file = {'M', 'T', 'h', 'd', 0, 0, 0, 6};
  AppendBigEndian(file, 1, 2);
  AppendBigEndian(file, static_cast<std::uint32_t>(tracks_.size()), 2);
  AppendBigEndian(file, ticksPerQuarter_, 2);
  // Each track is copied, so sorting leaves the stored events as they were added.
  for (std::vector<Event> events : tracks_) {
    std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
      return a.tick != b.tick ? a.tick < b.tick : a.rank < b.rank;
    });
    Bytes track;
    std::uint32_t time = 0;
    for (const Event& e : events) {
      // The sort keeps this unsigned difference from wrapping.
      AppendVarInt(track, e.tick - time);
      time = e.tick;
      track.insert(track.end(), e.bytes.begin(), e.bytes.end());
    }
    track.insert(track.end(), {0x00, 0xFF, 0x2F, 0x00});
    file.insert(file.end(), {'M', 'T', 'r', 'k'});
    AppendBigEndian(file, static_cast<std::uint32_t>(track.size()), 4);
    file.insert(file.end(), track.begin(), track.end());
  }
  return file;
}

}  // namespace hbtools
