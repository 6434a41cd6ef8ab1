// The header chunk of a binary content file: ticks per quarter note, format and time format.
#pragma once

#include <cstdint>

#include "content/BinaryContentHelper.h"

namespace Velvora::Synth::BinaryContent {

struct BinaryContentHeader {
  std::int32_t deltaTicksPerQuarterNote = 0;  // low 15 bits of the division word
  BinaryContentHelper::MidiFormat MidiFormat = BinaryContentHelper::MidiFormat::SingleTrack;
  BinaryContentHelper::MidiTimeFormat TimeFormat = BinaryContentHelper::MidiTimeFormat::TicksPerBeat;

  // Stores `format` when it is 0, 1 or 2; any other value leaves the format as it was.
  void setMidiFormat(int format) {
    if (format >= 0 && format <= 2) MidiFormat = static_cast<BinaryContentHelper::MidiFormat>(format);
  }
};

}  // namespace Velvora::Synth::BinaryContent
