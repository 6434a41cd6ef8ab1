// Turns plain (deciphered) content bytes into the chart of one difficulty.
//
//   GetSuitableDifficulty(note)   the difficulty whose note range holds `note`; Easy when none does
//   GenerateNotes(source, difficulty, OnProgress, OnComplete, OnError)
//
// A note is a Note_On closed by the next Note_Off of the same number, paired last-in-first-out
// by note number alone (channel and track do not matter), timed by each event's tick within its
// own track and the file's first tempo event. The list comes in the order notes end.
//
// Errors: empty content logs a warning and calls OnError("MIDI file is empty"). A reader failure
// ("Midi Failed to Load!") and a Note_Off with no open Note_On are thrown to the caller, and then
// no callback runs. Every callback may be empty; all run before GenerateNotes returns.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "content/Difficulty.h"
#include "content/INoteGenerator.h"
#include "content/NoteData.h"
#include "content/NoteRanges.h"

namespace Velvora::Data {

class ContentNoteGenerator : public INoteGenerator {
 public:
  using ProgressAction = std::function<void(float, const std::vector<NoteData>&)>;
  using CompleteAction = std::function<void(std::vector<NoteData>)>;
  using ErrorAction = std::function<void(const std::string&)>;

  // Inclusive note ranges, indexed by difficulty value (the content module's NoteRanges).
  static constexpr std::array<std::uint8_t, 5> lowestNotes = kLowestNotes;
  static constexpr std::array<std::uint8_t, 5> highestNotes = kHighestNotes;

  static Difficulty GetSuitableDifficulty(std::uint8_t note);

  void GenerateNotes(std::span<const std::uint8_t> source, Difficulty difficulty, const ProgressAction& OnProgress,
                     const CompleteAction& OnComplete, const ErrorAction& OnError) const;
};

}  // namespace Velvora::Data
