// hopbeat-test-songs DIR: writes the sources of the two test songs, Test_Steps and Test_Skips, into
// DIR (assets/songs holds the committed output). They exercise the track builder: Test_Steps walks
// evenly with a few long rests (filler columns), Test_Skips mixes gaps that are too short for a
// column of their own with ordinary ones.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "ChartWriter.h"

namespace {

std::vector<float> Steps() {  // half-second steps in phrases of eight, with rests between phrases
  std::vector<float> times;
  float t = 1.0f;
  for (int phrase = 0; phrase < 6; ++phrase) {
    for (int i = 0; i < 8; ++i, t += 0.5f) times.push_back(t);
    t += 1.0f + 0.25f * static_cast<float>(phrase % 3);
  }
  return times;
}

std::vector<float> Skips() {  // a repeating bar of gaps: 0.6, 0.2 (dropped), 0.45, 0.9, 0.3 (dropped), 0.75
  const float gaps[] = {0.6f, 0.2f, 0.45f, 0.9f, 0.3f, 0.75f};
  std::vector<float> times;
  float t = 0.8f;
  for (int bar = 0; bar < 8; ++bar)
    for (float gap : gaps) times.push_back(t), t += gap;
  return times;
}

bool Write(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "Usage: hopbeat-test-songs DIR\nWrites Test_Steps.mid and Test_Skips.mid into DIR.\n";
    return 2;
  }
  std::string dir = argv[1];
  if (!Write(dir + "/Test_Steps.mid", hb::tools::ChartWriter::Midi("Test_Steps", Steps())) ||
      !Write(dir + "/Test_Skips.mid", hb::tools::ChartWriter::Midi("Test_Skips", Skips()))) {
    std::cerr << "hopbeat-test-songs: cannot write into " << dir << '\n';
    return 1;
  }
  return 0;
}
