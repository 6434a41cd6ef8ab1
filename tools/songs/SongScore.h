// A song written as a small text score, and its Standard MIDI File.
//
//   SongScore score = SongScore::Parse(text);   throws ScoreError "line N: ..." on any mistake
//   Bytes midi = score.ToMidi();                conductor track + one track per voice
//
// The text, one statement a line; a '#' at the start of a line or after a space starts a comment:
//
//   title: Ode to Joy                    shown to the player; also the conductor track's name
//   credit: Ludwig van Beethoven, 1824   written as a text event
//   tempo: 112                           quarter notes per minute
//   time: 4/4                            bar length, checked at every bar line
//   key: F# C#                           letters sharpened or flattened unless marked natural
//   voice melody "Melody" program 73 channel 0 velocity 96 gate 0.9
//   section A                            the following voice lines belong to section A
//   section C tempo 132                  ... the tempo changes to 132 when C is played, and stays
//   melody: E5q E5q F5q G5q | G5q F5q E5q D5q |
//   play: A A B A*2 C^12 A@140           the order of the sections: "*N" repeats, "^N" (or "^-N")
//                                        transposes by N semitones, "@T" plays it at tempo T
//
// A note is pitches then a length: E5q, F#4e., Bb3h, C3+E3+G3w (a chord), rq (a rest). Pitch
// letters are capitals with '#', 'b' or 'n' (natural) and an octave; C4 is middle C (60).
// Lengths: w h q e s t (whole to thirty-second), '.' dotted, '3' triplet, '_' adds lengths
// (a tie: q_e); a note ending in '~' is tied to the same pitches right after it, across a bar
// line. "v70" sets the velocity of the voice's following notes in the section. Inside a section
// every bar between two bar lines must be exactly one bar long (the first and last may be
// shorter, for pick-ups), and every voice must be as long as the section's longest; a voice with
// no line in a section rests through it. Notes sound for `gate` of their written length.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "MidiFileWriter.h"

namespace hb::tools {

struct ScoreError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct ScoreNote {
  std::uint32_t start = 0;   // ticks from the start of the song
  std::uint32_t length = 0;  // written length in ticks
  std::vector<std::uint8_t> pitches;
  std::uint8_t velocity = 90;
};

struct ScoreVoice {
  std::string id;
  std::string name;  // the MIDI track name
  std::uint8_t program = 0;
  std::uint8_t channel = 0;
  std::uint8_t velocity = 90;
  double gate = 0.9;
  std::vector<ScoreNote> notes;
};

class SongScore {
 public:
  static constexpr std::uint16_t kTicksPerQuarter = 480;

  static SongScore Parse(std::string_view text);
  Bytes ToMidi() const;

  std::string title;
  std::string credit;
  double tempo = 120;                                    // quarter notes per minute at the start
  std::vector<std::pair<std::uint32_t, double>> tempos;  // (tick, quarter notes per minute), from tick 0
  int beatsPerBar = 4;
  int beatUnit = 4;
  std::uint32_t lengthTicks = 0;
  std::vector<ScoreVoice> voices;
};

}  // namespace hb::tools
