// The vocabulary of the binary content reader: the enumerations every reader record uses, held by
// one otherwise empty class.
//
//   BinaryContentHelper::MidiTimeFormat    how the header's division word counts time
//   BinaryContentHelper::MidiFormat        single track, multi track or multi song
//   BinaryContentHelper::MidiChannelEvent  kind of a channel event (None for meta and sysex)
//   BinaryContentHelper::MidiMetaEvent     kind of a meta event (None for everything else)
#pragma once

#include <cstdint>

namespace Velvora::Synth::BinaryContent {

class BinaryContentHelper {
 public:
  enum class MidiTimeFormat : std::uint8_t { TicksPerBeat = 0, FamesPerSecond = 1 };

  enum class MidiFormat : std::uint8_t { SingleTrack = 0, MultiTrack = 1, MultiSong = 2 };

  enum class MidiChannelEvent : std::uint8_t {
    None = 0,                // meta events, system-exclusive events, unrecognised meta types
    Note_On = 1,             // 0x90 with a non-zero velocity
    Note_Off = 2,            // 0x80, and 0x90 with velocity 0
    Note_Aftertouch = 3,     // 0xA0
    Controller = 4,          // 0xB0
    Program_Change = 5,      // 0xC0
    Channel_Aftertouch = 6,  // 0xD0
    Pitch_Bend = 7,          // 0xE0
    Unknown = 8,             // never produced by the reader
  };

  enum class MidiMetaEvent : std::uint8_t {
    None = 0,                            // channel events, sysex, unrecognised meta types
    Sequence_Number = 1,                 // 0x00
    Text_Event = 2,                      // 0x01
    Copyright_Notice = 3,                // 0x02
    Sequence_Or_Track_Name = 4,          // 0x03
    Instrument_Name = 5,                 // 0x04
    Lyric_Text = 6,                      // 0x05
    Marker_Text = 7,                     // 0x06
    Cue_Point = 8,                       // 0x07
    Midi_Channel_Prefix_Assignment = 9,  // 0x20
    End_of_Track = 10,                   // 0x2F
    Tempo = 11,                          // 0x51
    Smpte_Offset = 12,                   // 0x54
    Time_Signature = 13,                 // 0x58
    Key_Signature = 14,                  // 0x59
    Sequencer_Specific_Event = 15,       // 0x7F
    Unknown = 16,                        // never produced by the reader
  };
};

}  // namespace Velvora::Synth::BinaryContent
