// hopbeat-score IN.score OUT.mid: compiles a song's text score into its Standard MIDI File.
//
// The songs' scores live in assets/songs/scores/; their output is committed beside them as
// assets/songs/<Name>.mid (a test keeps the two equal). The score format is described in
// SongScore.h.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>

#include "SongScore.h"

int main(int argc, char** argv) {
  if (argc == 2 && (std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "-h")) {
    std::cout << "Usage: hopbeat-score IN.score OUT.mid\nCompiles a Hopbeat song score into a Standard MIDI File.\n";
    return 0;
  }
  if (argc != 3) {
    std::cerr << "hopbeat-score: expected IN.score OUT.mid (try --help)\n";
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::cerr << "hopbeat-score: cannot read " << argv[1] << '\n';
    return 1;
  }
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  hb::tools::Bytes midi;
  try {
    midi = hb::tools::SongScore::Parse(text).ToMidi();
  } catch (const std::exception& error) {
    std::cerr << "hopbeat-score: " << argv[1] << ": " << error.what() << '\n';
    return 1;
  }
  std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(midi.data()), static_cast<std::streamsize>(midi.size()));
  out.close();
  if (!out) {
    std::cerr << "hopbeat-score: cannot write " << argv[2] << '\n';
    std::remove(argv[2]);
    return 1;
  }
  return 0;
}
