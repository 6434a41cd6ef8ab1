// hopbeat-charts MUSIC.mid CONTENT.mid [--music OUT.mid]: a song's five charts from its music.
//
// CONTENT.mid holds the tempo and one chart track per difficulty, ready for hopbeat-pack; the
// rules are in ChartGenerator.h. --music writes the music for the synthesiser: the input itself,
// without any hand-written chart tracks. Problems are one line on stderr and exit status 1
// (2 for a wrong command line); no output file is left behind then.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "ChartGenerator.h"

namespace {

bool Write(const std::string& path, const hb::tools::Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (out) return true;
  std::remove(path.c_str());
  std::cerr << "hopbeat-charts: cannot write " << path << '\n';
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
    std::cout << "Usage: hopbeat-charts MUSIC.mid CONTENT.mid [--music OUT.mid]\n"
                 "Derives the five charts of a song from its music MIDI. A track named \"Chart Easy\"\n"
                 "(or another difficulty) replaces the generated chart; --music writes the music\n"
                 "without such tracks.\n";
    return 0;
  }
  if (!(args.size() == 2 || (args.size() == 4 && args[2] == "--music"))) {
    std::cerr << "hopbeat-charts: expected MUSIC.mid CONTENT.mid [--music OUT.mid] (try --help)\n";
    return 2;
  }
  std::ifstream in(args[0], std::ios::binary);
  if (!in) {
    std::cerr << "hopbeat-charts: cannot read " << args[0] << '\n';
    return 1;
  }
  const hb::tools::Bytes music((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  try {
    const hb::tools::ChartGenerator charts(music);
    const std::string name = std::filesystem::path(args[0]).stem().string();
    if (!Write(args[1], charts.ContentMidi(name))) return 1;
    if (args.size() == 4 && !Write(args[3], charts.MusicMidi())) {
      std::remove(args[1].c_str());
      return 1;
    }
  } catch (const std::exception& error) {
    std::cerr << "hopbeat-charts: " << args[0] << ": " << error.what() << '\n';
    return 1;
  }
  return 0;
}
