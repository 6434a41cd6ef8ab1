// Writes Standard MIDI Files (format 1) from events placed at absolute ticks.
//
//   MidiFileWriter w(480);                     ticks per quarter note
//   std::size_t t = w.AddTrack();
//   w.Meta(t, 0, 0x03, "Melody");              meta event (text given as bytes or a string)
//   w.Channel(t, 0, 0xC0, {73});               any channel message: status byte and data bytes
//   w.Note(t, 480, 240, 0, 64, 90);            note-on at 480, note-off 240 ticks later
//   Bytes file = w.Serialize();
//
// Events of one tick are written metas first, then note-offs, then other channel messages, then
// note-ons, each kind in the order added: a note that ends where the next one of the same pitch
// starts is closed before it is struck again. Every track ends with an end-of-track event placed
// at its last event. No running status, so any reader gets the same events.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

namespace hbtools {

using Bytes = std::vector<std::uint8_t>;

class MidiFileWriter {
 public:
  explicit MidiFileWriter(std::uint16_t ticksPerQuarter) : ticksPerQuarter_(ticksPerQuarter) {}

  std::size_t AddTrack();
  void Meta(std::size_t track, std::uint32_t tick, std::uint8_t type, const Bytes& data);
  void Meta(std::size_t track, std::uint32_t tick, std::uint8_t type, std::string_view text);
  void Channel(std::size_t track, std::uint32_t tick, std::uint8_t status, std::initializer_list<std::uint8_t> data);
  void Note(std::size_t track, std::uint32_t tick, std::uint32_t length, std::uint8_t channel, std::uint8_t note,
            std::uint8_t velocity);

  Bytes Serialize() const;

 private:
  enum class Rank { Meta, NoteOff, Other, NoteOn };
  struct Event {
    std::uint32_t tick;
    Rank rank;
    std::vector<std::uint8_t> bytes;  // the event as written after its delta time
  };
  void Add(std::size_t track, std::uint32_t tick, Rank rank, std::vector<std::uint8_t> bytes);

  std::uint16_t ticksPerQuarter_;
  std::vector<std::vector<Event>> tracks_;
};

void AppendVarInt(Bytes& out, std::uint32_t value);
void AppendBigEndian(Bytes& out, std::uint32_t value, int size);

}  // namespace hbtools
