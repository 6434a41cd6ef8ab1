// Derives a song's five charts from its music and writes them as song content.
//
//   ChartGenerator charts(musicBytes);         reads a Standard MIDI File; throws ChartError
//   Bytes content = charts.ContentMidi(name);  tempo + one chart track per difficulty
//   Bytes music = charts.MusicMidi();          the source without its hand-written chart tracks
//
// Which notes: the melody is the track named "Melody" (any case, any part of the name), else the
// note track with the highest mean pitch; every other note track except drums (channel 10) is
// accompaniment. Each onset (the top note of a chord) is a candidate. A difficulty keeps
// candidates in order of importance — melody before accompaniment, then downbeat, half bar,
// beat, half beat, the rest, then longer notes first — whenever they lie at least its gap from
// every note already kept. The two easiest charts take accompaniment only where the melody is
// silent, so they are the tune itself; the harder ones add the accompaniment's rhythm, on the
// beats first, then on the half beats, then everywhere.
//
//   difficulty   gap     accompaniment                       lanes (note numbers)
//   SuperEasy    0.60 s  in the melody's rests, on beats     5 (60-64)
//   Easy         0.30 s  in the melody's rests, half beats   5 (72-76)
//   Normal       0.20 s  on beats                            5 (84-88)
//   Advanced     0.15 s  on half beats                       7 (96-102)
//   SuperHard    0.10 s  everywhere                          5 (120-124)
//
// Lead-in: no chart starts before kLeadInSeconds (2 s). The run starts with the music, and the
// game fills the first seconds with single columns, which the shoes land on standing closed, so a
// player has two seconds to see the track move before the first column that needs steering.
// Notes of the music before then are not charted; the shipped songs open with an introduction
// that long, so their tunes are charted whole.
//
// Holds: a melody note that sounds at least 0.7 s becomes a held note lasting as it sounds, cut
// 0.05 s before the next chart note; one left shorter than 0.2 s is a tap. The game counts a note
// longer than 86 ticks as held, so taps are written 48 ticks long and holds much longer.
//
// Lanes follow the melody's contour: each pitch is placed between the lowest and the highest
// pitch of its neighbourhood (six chart notes either side), and a step up (down) moves at least
// one lane up (down) while there is room; a repeated pitch keeps its lane. Accompaniment notes
// are moved by octaves next to the pitch before them, so they do not all sink to the lowest lane.
//
// Hand-written charts: a track named "Chart <Difficulty>" ("Chart Easy", "Chart SuperHard", ...)
// replaces the generated chart of that difficulty. Its notes must lie in the difficulty's range;
// they keep their times, and one longer than 86 of the source's ticks is held. A chart note before
// the lead-in's end is refused. Such tracks are
// not music: MusicMidi() leaves them out.
//
// Content timing: one tempo (500000 us per quarter note) at 480 ticks per quarter note, so a tick
// is 1/960 s and the charts follow any tempo changes of the music.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "MidiFileWriter.h"

namespace hb::tools {

struct ChartError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct ChartNote {
  std::uint32_t tick = 0;    // content ticks (1/960 s)
  std::uint32_t length = 0;  // content ticks; above 86 is a held note
  std::uint8_t note = 0;     // in the difficulty's range
};

class ChartGenerator {
 public:
  static constexpr std::uint16_t kTicksPerQuarter = 480;
  static constexpr std::uint32_t kTempo = 500000;
  static constexpr double kTicksPerSecond = 960.0;
  static constexpr std::uint32_t kTapTicks = 48;
  static constexpr double kLeadInSeconds = 2.0;

  explicit ChartGenerator(std::span<const std::uint8_t> music);

  Bytes ContentMidi(std::string_view name) const;
  Bytes MusicMidi() const;

 private:
  Bytes music_;
  std::vector<int> chartTracks_;  // chunk indices of the hand-written chart tracks
  std::array<std::vector<ChartNote>, 5> charts_;
};

}  // namespace hb::tools
