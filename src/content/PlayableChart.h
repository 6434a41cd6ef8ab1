// Whether a chart can be played, decided in one place for the level set-up and the content packer,
// so that every chart the packer accepts is one the game builds a track from.
//
//   PlayableChart::KeepTimes(times)           the note times a track is built from: in order, each
//                                             at least kMinGapSeconds after the one kept before it
//                                             (the first at least that long after the start)
//   PlayableChart::Problem(notes, difficulty) why the chart cannot be played; empty when it can
//
// A chart cannot be played when it has no note, when a note's time is not a finite number or lies
// past kMaxNoteSeconds, or when no note is kept (every one within a tenth of a second of the start,
// as a tempo of 0 puts them). Times past the bound come only from a broken or hostile tempo map;
// a track built to them would hold a column every 0.4 s up to there (250,000 columns for a note at
// a day), and past about 8.4e6 s the float arithmetic of the layout no longer advances at all.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "content/Difficulty.h"
#include "content/NoteData.h"
#include "platform/audio/AudioClip.h"

namespace Velvora::Data {

class PlayableChart {
 public:
  // A note can lie no later than a song's music can last.
  static constexpr float kMaxNoteSeconds = static_cast<float>(hb::AudioClip::kMaxMidiSeconds);
  static constexpr float kMinGapSeconds = 0.1f;
  // The largest song-content file the game reads and the packer writes: 1 MiB, about seventy times
  // the largest chart of the game. Set-up memory grows with the file (a few tens of bytes per event).
  static constexpr std::uint64_t kMaxFileBytes = 1u << 20;

  struct Kept {
    std::vector<float> listTime;
    float minTime = 9999;  // smallest gap between two kept times (9999 with fewer than two)
  };

  // Times that are not finite or lie past kMaxNoteSeconds are never kept.
  static Kept KeepTimes(const std::vector<float>& times);
  static std::string Problem(const std::vector<NoteData>& notes, Difficulty difficulty);
};

}  // namespace Velvora::Data
