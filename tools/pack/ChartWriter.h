// Writes song charts as Standard MIDI Files the packer and the game read: a conductor track (name,
// 120 beats per minute) and one chart track per difficulty, every note a tap at its time. Test
// songs, test fixtures and the frame-cost benchmark are made with it.
//
//   ChartWriter::Midi(name, easyTimes)      the MIDI bytes; every difficulty plays the same taps
//   ChartWriter::Pack(name, easyTimes)      the same, enciphered with the build's content key
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace hb::tools {

class ChartWriter {
 public:
  static std::vector<std::uint8_t> Midi(const std::string& name, const std::vector<float>& times);
  static std::vector<std::uint8_t> Pack(const std::string& name, const std::vector<float>& times);
};

}  // namespace hb::tools
