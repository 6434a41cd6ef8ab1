/*
 * Turns parsed MIDI events into one difficulty's notes by pairing each Note_Off with an open
 * Note_On. GenerateNotes parses the bytes, fixes the seconds per tick from the first tempo event,
 * then walks the combined track, or the sole track, once. Open notes wait on a stack per note
 * number, and GetSuitableDifficulty decides which closed pairs enter the chart. Callbacks run only
 * after the whole walk, so an exception leaves them uncalled.
 */
#include "content/ContentNoteGenerator.h"

#include <stdexcept>
#include <utility>
#include <variant>

#include "content/BinaryContentFile.h"
#include "platform/io/Log.h"

namespace Velvora::Data {
namespace {

using Synth::BinaryContent::BinaryContentEvent;
using Synth::BinaryContent::BinaryContentFile;
using ChannelKind = Synth::BinaryContent::BinaryContentHelper::MidiChannelEvent;
using MetaKind = Synth::BinaryContent::BinaryContentHelper::MidiMetaEvent;

}  // namespace

// The ranges don't overlap, so at most one matches: 98 lies in 96-102 and gives Advanced, while
// 110 lies in none and falls back to Easy.
Difficulty ContentNoteGenerator::GetSuitableDifficulty(std::uint8_t note) {
  for (std::size_t i = 0; i < lowestNotes.size(); ++i)
    if (lowestNotes[i] <= note && note <= highestNotes[i]) return static_cast<Difficulty>(i);
  return Difficulty::Easy;
}

void ContentNoteGenerator::GenerateNotes(std::span<const std::uint8_t> source, Difficulty difficulty,
                                         const ProgressAction& OnProgress, const CompleteAction& OnComplete,
                                         const ErrorAction& OnError) const {
  if (source.empty()) {
    hb::Log::Warning("Trying to parse note data from empty MIDI content, stopping progress...");
    if (OnError) OnError("MIDI file is empty");
    return;
  }

  // Owns the event records that the pointers below refer to, so it must outlive them all.
  BinaryContentFile file(source);
  // With no ticks per quarter note every note time would be infinite, and a chart of infinite times
  // would leave the run with nothing to play: the content is refused as a load error.
  if (file.MidiHeader().deltaTicksPerQuarterNote == 0) {
    hb::Log::Warning("MIDI content has 0 ticks per quarter note, stopping progress...");
    if (OnError) OnError("MIDI file has no time division");
    return;
  }

  // Only the first tempo event counts, searched before combining so it is the first in file order.
  const std::vector<BinaryContentEvent*> tempos =
      file.getAllMidiEventsofType(ChannelKind::None, MetaKind::Tempo, false);
  // Without a tempo event the default of 500000 microseconds stays; at 480 ticks per quarter note
  // that is 0.5 / 480, about 0.00104 seconds per tick.
  if (!tempos.empty()) file.MicroSecondsPerQuarterNote(std::get<std::uint32_t>(*tempos.front()->Parameters()[0]));
  const float secondsPerTick = (static_cast<float>(file.MicroSecondsPerQuarterNote()) / 1000000.0f) /
                               static_cast<float>(file.MidiHeader().deltaTicksPerQuarterNote);

  // A file without tracks walks this empty list and still completes, with an empty chart.
  static const std::vector<BinaryContentEvent*> kNoEvents;
  const std::vector<BinaryContentEvent*>* events = &kNoEvents;
  if (const auto& combined = file.CombinedTrack())
    events = &combined->midiEvents;
  else if (!file.tracks.empty())
    events = &file.tracks.front().midiEvents;

  // Open Note_On events by note number, the most recent last.
  std::array<std::vector<const BinaryContentEvent*>, 256> open;
  std::vector<NoteData> notes;
  for (const BinaryContentEvent* event : *events) {
    if (event->midiMetaEvent != MetaKind::None) continue;
    const std::uint8_t note = event->parameter1;
    if (event->midiChannelEvent == ChannelKind::Note_On) {
      open[note].push_back(event);
    } else if (event->midiChannelEvent == ChannelKind::Note_Off) {
      // With Note_Ons at ticks 0 and 100 and Note_Offs at 150 and 300, the first pair lasts 50
      // ticks and the second 300.
      auto& stack = open[note];
      if (stack.empty())
        throw std::runtime_error("Note_Off of note " + std::to_string(note) + " at tick " +
                                 std::to_string(event->deltaTimeFromStart) + " has no open Note_On.");
      const BinaryContentEvent* start = stack.back();
      stack.pop_back();
      // Filtering comes after the pairing, so an unmatched Note_Off throws even when its note
      // belongs to another difficulty.
      if (GetSuitableDifficulty(note) != difficulty) continue;

      const std::uint64_t length = event->deltaTimeFromStart - start->deltaTimeFromStart;
      const auto lengthTicks = static_cast<float>(length);
      NoteData data;
      // At 0.5 / 480 seconds per tick, 86 ticks give 0 and 87 give about 0.0906 seconds.
      data.duration = lengthTicks > static_cast<float>(kLongestTapTicks) ? secondsPerTick * lengthTicks : 0.0f;
      data.nodeID = note;
      data.type = data.duration > 0 ? NoteDataType::Multi : NoteDataType::Single;
      data.stringIndex = note % 12;
      data.timeAppear = secondsPerTick * static_cast<float>(start->deltaTimeFromStart);
      data.noteOrder = static_cast<int>(notes.size());
      notes.push_back(data);
    }
  }

  // Notes still open here are left out. Progress is reported once, before the list is moved away.
  if (OnProgress) OnProgress(1.0f, notes);
  if (OnComplete) OnComplete(std::move(notes));
}

}  // namespace Velvora::Data
