// Writes Standard MIDI Files (format 1) from events placed at absolute ticks: the upper layer of
// the MIDI kit, which turns each track into delta times through MidiTrack.
//
//   MidiFileWriter w(480);                     ticks per quarter note
//   MidiFileWriter w(480, {.runningStatus = true, .zeroVelocityNoteOffs = true});
//   std::size_t t = w.AddTrack();
//   w.Meta(t, 0, 0x03, "Melody");              meta event (text given as bytes or a string)
//   w.Tempo(t, 0, 500000);                     microseconds per quarter note
//   w.Channel(t, 0, 0xC0, {73});               any channel message: status byte and data bytes
//   w.Note(t, 480, 240, 0, 64, 90);            note-on at 480, note-off 240 ticks later
//   Bytes file = w.Serialize();
//
// Events of one tick are written metas first, then note-offs (a note-on of velocity 0 is one),
// then other channel messages, then note-ons, each kind in the order added: a note that ends
// where the next one of the same pitch starts is closed before it is struck again. Every track
// ends with an end-of-track event placed at its last event. By default every event carries its
// status byte and Note() ends a note with a note-off message (0x8n); the options write running
// status and end notes with a note-on of velocity 0, which together make the shortest files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "MidiTrack.h"

namespace hb::tools {

struct MidiFileOptions {
  bool runningStatus = false;         // leave out a channel event's status byte when it repeats
  bool zeroVelocityNoteOffs = false;  // Note() ends a note with 0x9n note 0 instead of 0x8n note 0
};

class MidiFileWriter {
 public:
  explicit MidiFileWriter(std::uint16_t ticksPerQuarter, MidiFileOptions options = {})
      : ticksPerQuarter_(ticksPerQuarter), options_(options) {}

  std::size_t AddTrack();
  void Meta(std::size_t track, std::uint32_t tick, std::uint8_t type, const Bytes& data);
  void Meta(std::size_t track, std::uint32_t tick, std::uint8_t type, std::string_view text);
  void Tempo(std::size_t track, std::uint32_t tick, std::uint32_t microsecondsPerQuarter);
  void Channel(std::size_t track, std::uint32_t tick, std::uint8_t status, std::initializer_list<std::uint8_t> data);
  void Note(std::size_t track, std::uint32_t tick, std::uint32_t length, std::uint8_t channel, std::uint8_t note,
            std::uint8_t velocity);

  Bytes Serialize() const;

 private:
  enum class Rank { Meta, NoteOff, Other, NoteOn };
  struct Event {
    std::uint32_t tick;
    Rank rank;
    std::uint8_t status;  // a channel message's status byte, or a meta event's type
    Bytes data;
  };

  std::uint16_t ticksPerQuarter_;
  MidiFileOptions options_;
  std::vector<std::vector<Event>> tracks_;
};

}  // namespace hb::tools
