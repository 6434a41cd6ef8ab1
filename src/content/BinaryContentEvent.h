// One event of a binary content track: its timing, its kind and the values the reader decoded.
//
// Event records are owned by their BinaryContentFile and shared by pointer between the per-track
// lists and the combined track; they live as long as the file. `sampleTime` starts as the delta
// time and is rewritten when the tracks are combined; `deltaTimeFromStart` (the tick within the
// event's own track) never changes.
//
// A record is 32 bytes: a song holds hundreds of thousands of events, and only meta events carry
// more than the three data bytes. Their values (tempo, texts, signature bytes, sequencer data)
// stay in the file's copy of the content, and Parameters() decodes them when asked.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "content/BinaryContentHelper.h"

namespace Velvora::Synth::BinaryContent {

class BinaryContentFile;

struct BinaryContentEvent {
  // One slot of Parameters(): a byte, an unsigned 32-bit number, a double, a text or a byte array.
  using Parameter = std::variant<std::uint8_t, std::uint32_t, double, std::string, std::vector<std::uint8_t>>;
  using ParameterSlots = std::array<std::optional<Parameter>, 5>;

  std::uint32_t sampleTime = 0;          // delta ticks; after combining, ticks since the previous event
  std::uint32_t deltaTime = 0;           // delta ticks as read from the file
  std::uint64_t deltaTimeFromStart = 0;  // tick of the event within its own track
  BinaryContentHelper::MidiMetaEvent midiMetaEvent = BinaryContentHelper::MidiMetaEvent::None;
  BinaryContentHelper::MidiChannelEvent midiChannelEvent = BinaryContentHelper::MidiChannelEvent::None;
  std::uint8_t parameter1 = 0;
  std::uint8_t parameter2 = 0;
  std::uint8_t channel = 0;

  // The event's values by kind (decoded on each call; keep the result to read it often):
  //   every channel event       [0] channel
  //   note on/off, controller   [1] parameter1, [2] parameter2     program change  [1] parameter1
  //   pitch bend                [1] ((parameter2 * 128 + parameter1) - 8192) / 8192 as a double
  //   text, copyright, name     [0] length, [1] text               other texts     [0] text
  //   channel prefix            [0] length, [1] the prefix byte
  //   tempo                     [0] microseconds per quarter note (uint32), [4] length
  //   SMPTE, time/key signature [0..3] the first data bytes, at most four
  //   sequencer specific        [0] the data bytes, [4] length
  // Sysex, end of track, sequence numbers and unknown meta types have none.
  ParameterSlots Parameters() const;

  // The UTF-8 text of a text meta event (0x01-0x07); ill-formed sequences read as U+FFFD.
  std::string Text() const;

  // True for everything that is not a recognised meta event, system-exclusive events included.
  bool isChannelEvent() const { return midiMetaEvent == BinaryContentHelper::MidiMetaEvent::None; }

 private:
  friend class BinaryContentFile;
  // For meta events: the event's bytes from its status position, inside the file's copy of the
  // content, where the reader checked that every byte Parameters() reads is present.
  const std::uint8_t* source_ = nullptr;
};

}  // namespace Velvora::Synth::BinaryContent
