// The plain MIDI-structured reader, the cipher skipped: parse, combine the tracks, list events of
// every kind, and generate the notes of every difficulty from the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <span>
#include <vector>

#include "FuzzBudget.h"
#include "content/BinaryContentFile.h"
#include "content/ContentNoteGenerator.h"

using Velvora::Data::ContentNoteGenerator;
using Velvora::Data::Difficulty;
using Velvora::Data::NoteData;
using Velvora::Synth::BinaryContent::BinaryContentFile;
using Velvora::Synth::BinaryContent::BinaryContentHelper;
using Channel = BinaryContentHelper::MidiChannelEvent;
using Meta = BinaryContentHelper::MidiMetaEvent;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzBudget budget(size);
  std::span<const std::uint8_t> bytes(data, size);
  bool readerFailed = false;
  try {
    BinaryContentFile file(bytes);
    std::size_t inTracks = 0;
    for (const auto& track : file.tracks) inTracks += track.midiEvents.size();
    const std::size_t original = file.getAllMidiEventsofType(Channel::Note_On, Meta::None, true).size();
    if (const auto& combined = file.CombinedTrack()) {
      // Combining merges, it neither drops nor invents events.
      if (combined->midiEvents.size() != inTracks) std::abort();
      if (file.getAllMidiEventsofType(Channel::Note_On, Meta::None, false).size() != original) std::abort();
    }
    file.getAllMidiEventsofType(Channel::None, Meta::Tempo, false);
  } catch (const std::exception&) {
    readerFailed = true;
  }

  const ContentNoteGenerator generator;
  for (int d = 0; d < 5; ++d) {
    bool completed = false;
    try {
      generator.GenerateNotes(bytes, static_cast<Difficulty>(d), {},
                              [&](const std::vector<NoteData>&) { completed = true; }, {});
    } catch (const std::exception&) {
    }
    // Bytes the reader refuses never yield a chart.
    if (readerFailed && completed) std::abort();
  }
  return 0;
}
