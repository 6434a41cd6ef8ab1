// hopbeat-sample-song OUT.mid: writes the source of the sample song, Content_Sample.
//
// The tune is the "Ode to Joy" theme from the finale of Beethoven's Ninth Symphony (1824, public
// domain), arranged here as five charts, one per difficulty, each in its own track and note
// range. The melody moves over C D E F G (and one low G), which map to lanes 0-4 (low G: 4, or
// lane 5 in the seven-lane Advanced chart). A chart note is a tap when it lasts 86 ticks or less
// and a held note when longer.
//
// assets/songs/Content_Sample.mid is this program's output, committed so that the build needs no
// generator run; change the score here, run the program and commit both (a test keeps them equal).
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::uint16_t kTicksPerQuarter = 480;
constexpr std::uint32_t kTicksPerEighth = kTicksPerQuarter / 2;
constexpr std::uint32_t kTempo = 500000;  // microseconds per quarter note: 120 beats per minute
constexpr std::uint32_t kTapTicks = 80;

// Pitch letter and length in eighths; 'g' is the G below middle C. Bars are separated by '|'.
constexpr std::string_view kScore =
    "E2 E2 F2 G2 | G2 F2 E2 D2 | C2 C2 D2 E2 | E3 D1 D4 |"
    "E2 E2 F2 G2 | G2 F2 E2 D2 | C2 C2 D2 E2 | D3 C1 C4 |"
    "D2 D2 E2 C2 | D2 E1 F1 E2 C2 | D2 E1 F1 E2 D2 | C2 D2 g4 |"
    "E2 E2 F2 G2 | G2 F2 E2 D2 | C2 C2 D2 E2 | D3 C1 C4 |";

struct MelodyNote {
  char pitch;
  std::uint32_t start;   // ticks
  std::uint32_t length;  // ticks
};

std::vector<MelodyNote> ReadScore() {
  std::vector<MelodyNote> melody;
  std::uint32_t time = 0;
  for (std::size_t i = 0; i < kScore.size(); ++i) {
    const char c = kScore[i];
    if (c == ' ' || c == '|') continue;
    const std::uint32_t eighths = static_cast<std::uint32_t>(kScore[++i] - '0');
    melody.push_back({c, time, eighths * kTicksPerEighth});
    time += eighths * kTicksPerEighth;
  }
  return melody;
}

int Lane(char pitch) {
  switch (pitch) {
    case 'C': return 0;
    case 'D': return 1;
    case 'E': return 2;
    case 'F': return 3;
    default: return 4;  // G and low g
  }
}

struct ChartNote {
  std::uint32_t start;
  std::uint32_t length;
  std::uint8_t note;
};

// One chart per difficulty, lowest note of its range first.
std::vector<ChartNote> SuperEasy(const std::vector<MelodyNote>& melody) {  // the note on every half bar
  std::vector<ChartNote> chart;
  for (const MelodyNote& n : melody)
    if (n.start % (4 * kTicksPerEighth) == 0) chart.push_back({n.start, kTapTicks, std::uint8_t(60 + Lane(n.pitch))});
  return chart;
}

std::vector<ChartNote> Easy(const std::vector<MelodyNote>& melody) {  // every note; half notes held
  std::vector<ChartNote> chart;
  for (const MelodyNote& n : melody) {
    const std::uint32_t length = n.length >= 4 * kTicksPerEighth ? n.length - kTicksPerEighth : kTapTicks;
    chart.push_back({n.start, length, std::uint8_t(72 + Lane(n.pitch))});
  }
  return chart;
}

std::vector<ChartNote> Normal(const std::vector<MelodyNote>& melody) {  // every note, all held
  std::vector<ChartNote> chart;
  for (const MelodyNote& n : melody) chart.push_back({n.start, n.length - n.length / 8, std::uint8_t(84 + Lane(n.pitch))});
  return chart;
}

std::vector<ChartNote> Advanced(const std::vector<MelodyNote>& melody) {  // seven lanes
  std::vector<ChartNote> chart;
  for (const MelodyNote& n : melody) {
    const int lane = n.pitch == 'g' ? 5 : Lane(n.pitch);
    chart.push_back({n.start, kTapTicks, std::uint8_t(96 + lane)});
    if (n.length >= 4 * kTicksPerEighth)  // a half note also lands on lane 6 halfway through
      chart.push_back({n.start + n.length / 2, kTapTicks, 102});
  }
  return chart;
}

std::vector<ChartNote> SuperHard(const std::vector<MelodyNote>& melody) {  // eighth-note taps
  std::vector<ChartNote> chart;
  for (const MelodyNote& n : melody)
    for (std::uint32_t t = 0; t < n.length; t += kTicksPerEighth)
      chart.push_back({n.start + t, kTapTicks, std::uint8_t(120 + Lane(n.pitch))});
  return chart;
}

void AppendVarInt(Bytes& out, std::uint32_t value) {
  Bytes groups;
  do {
    groups.push_back(value & 0x7F);
    value >>= 7;
  } while (value != 0);
  for (std::size_t i = groups.size(); i-- > 1;) out.push_back(groups[i] | 0x80);
  out.push_back(groups[0]);
}

void AppendBigEndian(Bytes& out, std::uint32_t value, int size) {
  for (int shift = 8 * (size - 1); shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

void AppendMeta(Bytes& track, std::uint8_t type, const Bytes& data) {
  AppendVarInt(track, 0);
  track.insert(track.end(), {0xFF, type, static_cast<std::uint8_t>(data.size())});
  track.insert(track.end(), data.begin(), data.end());
}

Bytes Text(std::string_view text) { return Bytes(text.begin(), text.end()); }

// A chart track: its name, then note-on / note-on-velocity-0 pairs under running status.
Bytes ChartTrack(std::string_view name, const std::vector<ChartNote>& chart) {
  struct Edge {
    std::uint32_t tick;
    bool on;
    std::uint8_t note;
  };
  std::vector<Edge> edges;
  for (const ChartNote& n : chart) {
    edges.push_back({n.start, true, n.note});
    edges.push_back({n.start + n.length, false, n.note});
  }
  std::stable_sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) {
    return a.tick != b.tick ? a.tick < b.tick : (!a.on && b.on);  // ends before starts
  });

  Bytes track;
  AppendMeta(track, 0x03, Text(name));
  std::uint32_t time = 0;
  bool statusWritten = false;
  for (const Edge& e : edges) {
    AppendVarInt(track, e.tick - time);
    time = e.tick;
    if (!statusWritten) track.push_back(0x90);
    statusWritten = true;
    track.insert(track.end(), {e.note, static_cast<std::uint8_t>(e.on ? 100 : 0)});
  }
  AppendMeta(track, 0x2F, {});
  return track;
}

Bytes ConductorTrack() {
  Bytes track;
  AppendMeta(track, 0x03, Text("Content_Sample"));
  AppendMeta(track, 0x02, Text("Ode to Joy, L. van Beethoven (public domain); arranged for Hopbeat"));
  AppendMeta(track, 0x58, {4, 2, 24, 8});  // 4/4
  Bytes tempo;
  AppendBigEndian(tempo, kTempo, 3);
  AppendMeta(track, 0x51, tempo);
  AppendMeta(track, 0x2F, {});
  return track;
}

Bytes SampleSong() {
  const std::vector<MelodyNote> melody = ReadScore();
  const std::vector<Bytes> tracks = {ConductorTrack(),
                                     ChartTrack("SuperEasy", SuperEasy(melody)),
                                     ChartTrack("Easy", Easy(melody)),
                                     ChartTrack("Normal", Normal(melody)),
                                     ChartTrack("Advanced", Advanced(melody)),
                                     ChartTrack("SuperHard", SuperHard(melody))};
  Bytes file = {'M', 'T', 'h', 'd', 0, 0, 0, 6};
  AppendBigEndian(file, 1, 2);  // format 1: simultaneous tracks
  AppendBigEndian(file, static_cast<std::uint32_t>(tracks.size()), 2);
  AppendBigEndian(file, kTicksPerQuarter, 2);
  for (const Bytes& track : tracks) {
    file.insert(file.end(), {'M', 'T', 'r', 'k'});
    AppendBigEndian(file, static_cast<std::uint32_t>(track.size()), 4);
    file.insert(file.end(), track.begin(), track.end());
  }
  return file;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 || std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "-h") {
    std::cerr << "Usage: hopbeat-sample-song OUT.mid\nWrites the source MIDI file of the sample song.\n";
    return argc == 2 ? 0 : 2;
  }
  const Bytes song = SampleSong();
  std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(song.data()), static_cast<std::streamsize>(song.size()));
  out.close();
  if (!out) {
    std::cerr << "hopbeat-sample-song: cannot write " << argv[1] << '\n';
    std::remove(argv[1]);
    return 1;
  }
  return 0;
}
