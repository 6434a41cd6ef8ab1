// How long a Standard MIDI File plays, read from its bytes without a synthesiser: the tempo map
// over all tracks and the tick of the last event (the end of the longest track).
//
//   ReadMidiTiming(bytes) -> std::optional<MidiTiming>   nothing when the bytes are not a valid file
//   MidiTiming::SecondsAt(tick)                           a tick's time on the tempo map
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace hb {

struct MidiTiming {
  struct TempoChange {
    std::uint64_t tick = 0;
    std::uint32_t microsecondsPerQuarter = 500000;
  };

  int ticksPerQuarter = 0;          // 0 when the file counts SMPTE frames instead
  double secondsPerTickSmpte = 0;   // used only for SMPTE time division
  std::vector<TempoChange> tempos;  // sorted by tick; the first entry is at tick 0
  std::uint64_t lastTick = 0;       // tick of the last event of the longest track
  double durationSeconds = 0;       // SecondsAt(lastTick)

  double SecondsAt(std::uint64_t tick) const;
};

// `error`, when given, receives why the bytes were refused.
std::optional<MidiTiming> ReadMidiTiming(std::span<const std::uint8_t> bytes, std::string* error = nullptr);

}  // namespace hb
