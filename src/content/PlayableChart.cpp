/*
 * Turns a list of notes into a verdict on whether a track can be built from it. Problem stops at
 * the first note whose time is out of range, then passes the times to KeepTimes and reports a
 * chart from which nothing is kept. An empty result means playable.
 */
#include "content/PlayableChart.h"

#include <cmath>
#include <iterator>

#include "platform/io/Text.h"

namespace Velvora::Data {
namespace {

const char* DifficultyName(Difficulty difficulty) {
  static constexpr const char* kNames[] = {"SuperEasy", "Easy", "Normal", "Advanced", "SuperHard"};
  const auto index = static_cast<std::size_t>(difficulty);
  // The cast is unsigned, so a negative value also fails the bound and gives "unknown".
  return index < std::size(kNames) ? kNames[index] : "unknown";
}

bool WithinSong(float t) { return std::isfinite(t) && t >= 0 && t <= PlayableChart::kMaxNoteSeconds; }

}  // namespace

PlayableChart::Kept PlayableChart::KeepTimes(const std::vector<float>& times) {
  Kept kept;
  // Starting from 0 measures the first note against the song's start: 0.05 s is dropped.
  float previous = 0;
  for (float t : times) {
    if (!WithinSong(t)) continue;
    // Also drops a time earlier than the previous kept one: the gap is then negative.
    if (t - previous >= kMinGapSeconds) {
      // The first gap, from 0, counts too: times 0.5, 0.55 and 0.9 keep 0.5 and 0.9, leaving about
      // 0.4.
      if (t - previous < kept.minTime) kept.minTime = t - previous;
      kept.listTime.push_back(t);
      previous = t;
    }
  }
  return kept;
}

std::string PlayableChart::Problem(const std::vector<NoteData>& notes, Difficulty difficulty) {
  const std::string chart = std::string("the ") + DifficultyName(difficulty) + " chart";
  if (notes.empty()) return chart + " has no note";
  std::vector<float> times;
  times.reserve(notes.size());
  for (const NoteData& note : notes) {
    if (!WithinSong(note.timeAppear))
      return chart + ": note " + std::to_string(note.noteOrder) + " starts at " + hb::ToText(note.timeAppear) +
             " s, not a time within the " + hb::ToText(kMaxNoteSeconds) + " s a song may last";
    times.push_back(note.timeAppear);
  }
  if (KeepTimes(times).listTime.empty())
    return chart + ": every note starts within " + hb::ToText(kMinGapSeconds) +
           " s of the start, so none can be played";
  return {};
}

}  // namespace Velvora::Data
