// hopbeat-sample-song OUT.mid: writes the source of the sample song, Content_Sample.
//
// The tune is the "Ode to Joy" theme from the finale of Beethoven's Ninth Symphony (1824, public
// domain), arranged here as five charts, one per difficulty, each in its own track and note
// range. The melody moves over C D E F G (and one low G), which map to lanes 0-4 (low G: 4, or
// lane 5 in the seven-lane Advanced chart). A chart note is a tap when it lasts no longer than
// the content module's longest tap (86 ticks) and a held note when longer.
//
// assets/songs/Content_Sample.mid is this program's output, committed so that the build needs no
// generator run; change the score here, run the program and commit both (a test keeps them equal).
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "MidiFileWriter.h"
#include "content/Difficulty.h"
#include "content/NoteRanges.h"

namespace {

using hb::tools::Bytes;
using Velvora::Data::Difficulty;

constexpr std::uint16_t kTicksPerQuarter = 480;
constexpr std::uint32_t kTicksPerEighth = kTicksPerQuarter / 2;
constexpr std::uint32_t kTempo = 500000;  // microseconds per quarter note: 120 beats per minute
constexpr std::uint32_t kTapTicks = 80;
static_assert(kTapTicks <= Velvora::Data::kLongestTapTicks, "a tap must read as a tap");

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

// The note of `lane` in the chart of `difficulty`.
std::uint8_t Note(Difficulty difficulty, int lane) {
  return static_cast<std::uint8_t>(Velvora::Data::kLowestNotes[static_cast<int>(difficulty)] + lane);
}

int Lane(char pitch) {
  switch (pitch) {
    case 'C':
      return 0;
    case 'D':
      return 1;
    case 'E':
      return 2;
    case 'F':
      return 3;
    default:
      return 4;  // G and low g
  }
}

struct ChartNote {
  std::uint32_t start;
  std::uint32_t length;
  std::uint8_t note;
};

// One chart per difficulty.
std::vector<ChartNote> SuperEasy(const std::vector<MelodyNote>& melody) {  // the note on every half bar
  std::vector<ChartNote> chart;
  for (const MelodyNote& n : melody)
    if (n.start % (4 * kTicksPerEighth) == 0)
      chart.push_back({n.start, kTapTicks, Note(Difficulty::SuperEasy, Lane(n.pitch))});
  return chart;
}

std::vector<ChartNote> Easy(const std::vector<MelodyNote>& melody) {  // every note; half notes held
  std::vector<ChartNote> chart;
  for (const MelodyNote& n : melody) {
    const std::uint32_t length = n.length >= 4 * kTicksPerEighth ? n.length - kTicksPerEighth : kTapTicks;
    chart.push_back({n.start, length, Note(Difficulty::Easy, Lane(n.pitch))});
  }
  return chart;
}

std::vector<ChartNote> Normal(const std::vector<MelodyNote>& melody) {  // every note, all held
  std::vector<ChartNote> chart;
  chart.reserve(melody.size());
  for (const MelodyNote& n : melody)
    chart.push_back({n.start, n.length - n.length / 8, Note(Difficulty::Normal, Lane(n.pitch))});
  return chart;
}

std::vector<ChartNote> Advanced(const std::vector<MelodyNote>& melody) {  // seven lanes
  std::vector<ChartNote> chart;
  for (const MelodyNote& n : melody) {
    const int lane = n.pitch == 'g' ? 5 : Lane(n.pitch);
    chart.push_back({n.start, kTapTicks, Note(Difficulty::Advanced, lane)});
    if (n.length >= 4 * kTicksPerEighth)  // a half note also lands on lane 6 halfway through
      chart.push_back({n.start + n.length / 2, kTapTicks, Note(Difficulty::Advanced, 6)});
  }
  return chart;
}

std::vector<ChartNote> SuperHard(const std::vector<MelodyNote>& melody) {  // eighth-note taps
  std::vector<ChartNote> chart;
  for (const MelodyNote& n : melody)
    for (std::uint32_t t = 0; t < n.length; t += kTicksPerEighth)
      chart.push_back({n.start + t, kTapTicks, Note(Difficulty::SuperHard, Lane(n.pitch))});
  return chart;
}

// The charts as note-on / note-on-velocity-0 pairs under running status, the shortest form.
Bytes SampleSong() {
  const std::vector<MelodyNote> melody = ReadScore();
  hb::tools::MidiFileWriter midi(kTicksPerQuarter, {.runningStatus = true, .zeroVelocityNoteOffs = true});
  const std::size_t conductor = midi.AddTrack();
  midi.Meta(conductor, 0, 0x03, "Content_Sample");
  midi.Meta(conductor, 0, 0x02, "Ode to Joy, L. van Beethoven (public domain); arranged for Hopbeat");
  midi.Meta(conductor, 0, 0x58, Bytes{4, 2, 24, 8});  // 4/4
  midi.Tempo(conductor, 0, kTempo);
  const std::vector<ChartNote> charts[] = {SuperEasy(melody), Easy(melody), Normal(melody), Advanced(melody),
                                           SuperHard(melody)};
  for (int d = 0; d < 5; ++d) {
    const std::size_t track = midi.AddTrack();
    midi.Meta(track, 0, 0x03, Velvora::Data::kDifficultyNames[d]);
    for (const ChartNote& n : charts[d]) midi.Note(track, n.start, n.length, 0, n.note, 100);
  }
  return midi.Serialize();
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
