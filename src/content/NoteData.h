// One note of a chart: when it appears, which MIDI note it is, how long it lasts, its lane and its
// place in the chart. Generation makes Single and Multi notes only.
#pragma once

namespace Velvora::Data {

enum class NoteDataType { Single = 0, Multi = 1, Slash = 2, Shake = 3 };

struct NoteData {
  float timeAppear = 0;                      // seconds from the start of the song
  int nodeID = 0;                            // MIDI note number
  float duration = 0;                        // seconds; 0 for notes of 86 ticks or less
  int stringIndex = 0;                       // lane: note number modulo 12
  int noteOrder = 0;                         // position in the generated list
  NoteDataType type = NoteDataType::Single;  // Multi when duration > 0
  bool isSlash = false;
  bool isShake = false;

  bool operator==(const NoteData&) const = default;
};

}  // namespace Velvora::Data
