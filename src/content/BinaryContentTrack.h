// One track of a binary content file, or the combined track that merges them all in tick order.
// `midiEvents` points at records owned by the BinaryContentFile; they live as long as the file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "content/BinaryContentEvent.h"

namespace Velvora::Synth::BinaryContent {

struct BinaryContentTrack {
  std::uint32_t notesPlayed = 0;                // 0x90 events, velocity 0 included
  std::uint64_t totalTime = 0;                  // sum of the events' sampleTime
  std::vector<std::uint8_t> programs;           // 0, then distinct programs in order of first use
  std::vector<std::uint8_t> drumPrograms;       // the same for channel 9
  std::vector<BinaryContentEvent*> midiEvents;  // file order; tick order in the combined track
  std::string trackName;                        // the last text of each kind wins
  std::string lyricText;
  std::string markerText;
};

}  // namespace Velvora::Synth::BinaryContent
