/*
 * Stores events per track in the order they are added and leaves all ordering to Serialize. Tempo
 * and the text form of Meta end in the byte form of Meta, and Note calls Channel twice. Serialize
 * works on copies, so more events can be added afterwards and the file built again.
 */
#include "MidiFileWriter.h"

#include <algorithm>

namespace hb::tools {

std::size_t MidiFileWriter::AddTrack() {
  tracks_.emplace_back();
  return tracks_.size() - 1;
}

void MidiFileWriter::Meta(std::size_t track, std::uint32_t tick, std::uint8_t type, const Bytes& data) {
  // at() throws std::out_of_range for a track that AddTrack hasn't returned.
  tracks_.at(track).push_back({tick, Rank::Meta, type, data});
}

void MidiFileWriter::Meta(std::size_t track, std::uint32_t tick, std::uint8_t type, std::string_view text) {
  Meta(track, tick, type, Bytes(text.begin(), text.end()));
}

void MidiFileWriter::Tempo(std::size_t track, std::uint32_t tick, std::uint32_t microsecondsPerQuarter) {
  Bytes value;
  // The value takes three bytes: 500000 becomes 07 A1 20. It must not exceed 0xFFFFFF.
  AppendBigEndian(value, microsecondsPerQuarter, 3);
  Meta(track, tick, 0x51, value);
}

void MidiFileWriter::Channel(std::size_t track, std::uint32_t tick, std::uint8_t status,
                             std::initializer_list<std::uint8_t> data) {
  const std::uint8_t kind = status & 0xF0;
  // Status 0x91 with data {60, 0} ranks as a note-off.
  const bool off = kind == 0x80 || (kind == 0x90 && data.size() == 2 && data.begin()[1] == 0);
  const Rank rank = off ? Rank::NoteOff : kind == 0x90 ? Rank::NoteOn : Rank::Other;
  tracks_.at(track).push_back({tick, rank, status, Bytes(data)});
}

void MidiFileWriter::Note(std::size_t track, std::uint32_t tick, std::uint32_t length, std::uint8_t channel,
                          std::uint8_t note, std::uint8_t velocity) {
  Channel(track, tick, static_cast<std::uint8_t>(0x90 | channel), {note, velocity});
  const std::uint8_t off = options_.zeroVelocityNoteOffs ? 0x90 : 0x80;
  Channel(track, tick + length, static_cast<std::uint8_t>(off | channel), {note, 0});
}

Bytes MidiFileWriter::Serialize() const {
  std::vector<MidiTrack> tracks;
  for (std::vector<Event> events : tracks_) {
    // The sort must be stable to keep the order of adding within one tick and rank.
    std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
      return a.tick != b.tick ? a.tick < b.tick : a.rank < b.rank;
    });
    MidiTrack track(options_.runningStatus);
    std::uint32_t time = 0;
    for (const Event& e : events) {
      if (e.rank == Rank::Meta)
        track.Meta(e.tick - time, e.status, e.data);
      else
        track.Channel(e.tick - time, e.status, e.data);
      // Ticks 0, 480, 720 give deltas 0, 480, 240; sorting keeps the unsigned subtraction from
      // wrapping.
      time = e.tick;
    }
    track.End();
    tracks.push_back(std::move(track));
  }
  return MidiFile(1, ticksPerQuarter_, tracks);
}

}  // namespace hb::tools
