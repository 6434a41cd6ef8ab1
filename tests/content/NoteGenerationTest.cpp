// Note generation: difficulty ranges, timing, pairing and order, tempo, failures, the cipher-to-
// chart entry point, and the chart table.
#include <gtest/gtest.h>

#include "MidiTrack.h"
#include "content/ContentNoteGenerator.h"
#include "content/CryptoHelper.h"
#include "content/NoteGeneration.h"
#include "content/NoteTable.h"
#include "platform/io/Crypto.h"
#include "platform/io/Log.h"

namespace {

using namespace Velvora::Data;
using hb::tools::Bytes;
using hb::tools::MidiFile;
using hb::tools::MidiTrack;

// Runs GenerateNotes and returns the completed list, checking that progress came first with 1.0
// and the same list.
std::vector<NoteData> Generate(const Bytes& plain, Difficulty difficulty) {
  // The callbacks capture these locals by reference and the counts are checked straight after the
  // call, so GenerateNotes must run them before it returns. The error callback fails the test,
  // which makes this helper fit only for content that should succeed.
  std::vector<NoteData> progressed, completed;
  int progressCalls = 0, completeCalls = 0;
  ContentNoteGenerator().GenerateNotes(
      plain, difficulty,
      [&](float progress, const std::vector<NoteData>& notes) {
        EXPECT_EQ(progress, 1.0f);
        EXPECT_EQ(completeCalls, 0) << "progress comes before completion";
        ++progressCalls;
        progressed = notes;
      },
      [&](std::vector<NoteData> notes) {
        ++completeCalls;
        completed = std::move(notes);
      },
      [](const std::string& message) { ADD_FAILURE() << "error: " << message; });
  // Exactly one call of each is required even when no note matches the difficulty; the list is
  // then empty, but completion is still reported.
  EXPECT_EQ(progressCalls, 1);
  EXPECT_EQ(completeCalls, 1);
  EXPECT_EQ(progressed, completed);
  return completed;
}

std::vector<int> NoteNumbers(const std::vector<NoteData>& notes) {
  std::vector<int> numbers;
  numbers.reserve(notes.size());
  for (const NoteData& n : notes) numbers.push_back(n.nodeID);
  return numbers;
}

TEST(NoteGeneration, EveryNoteNumberOutsideTheRangesBelongsToEasy) {
  // The entries sit on the range edges: 60 to 64 is SuperEasy, 84 to 88 Normal, 96 to 102 Advanced
  // and 120 to 124 SuperHard. Numbers next to them, such as 65 and 89, fall back to Easy, and so
  // does 255, which the 8-bit parameter can hold.
  const std::pair<int, Difficulty> table[] = {
      {0, Difficulty::Easy},        {59, Difficulty::Easy},       {60, Difficulty::SuperEasy},
      {64, Difficulty::SuperEasy},  {65, Difficulty::Easy},       {70, Difficulty::Easy},
      {72, Difficulty::Easy},       {76, Difficulty::Easy},       {77, Difficulty::Easy},
      {84, Difficulty::Normal},     {88, Difficulty::Normal},     {89, Difficulty::Easy},
      {96, Difficulty::Advanced},   {102, Difficulty::Advanced},  {103, Difficulty::Easy},
      {120, Difficulty::SuperHard}, {124, Difficulty::SuperHard}, {125, Difficulty::Easy},
      {127, Difficulty::Easy},      {255, Difficulty::Easy},
  };
  for (const auto& [note, difficulty] : table)
    EXPECT_EQ(ContentNoteGenerator::GetSuitableDifficulty(static_cast<std::uint8_t>(note)), difficulty) << note;

  // The same through a whole file: one short note of each MIDI note number, in this order.
  MidiTrack track(true);
  for (const auto& [note, difficulty] : table) {
    const auto number = static_cast<std::uint8_t>(note);
    // MIDI data bytes have 7 bits, so 255 is left out of the file. Each note ends before the next
    // begins, so the charts list them in table order.
    if (number < 128) track.NoteOn(10, 0, number).NoteOn(10, 0, number, 0);
  }
  const Bytes file = MidiFile(1, 480, {track.End(), MidiTrack().End()});
  EXPECT_EQ(NoteNumbers(Generate(file, Difficulty::Easy)),
            (std::vector<int>{0, 59, 65, 70, 72, 76, 77, 89, 103, 125, 127}));
  EXPECT_EQ(NoteNumbers(Generate(file, Difficulty::SuperEasy)), (std::vector<int>{60, 64}));
  EXPECT_EQ(NoteNumbers(Generate(file, Difficulty::Advanced)), (std::vector<int>{96, 102}));
  // NUM_TYPE is not the difficulty of any note, so the filter leaves an empty chart and raises no
  // error.
  EXPECT_TRUE(Generate(file, Difficulty::NUM_TYPE).empty());
}

TEST(NoteGeneration, TimesNotesAndHoldsOnlyThoseLongerThan86Ticks) {
  // 480 ticks per quarter at 500000 us per quarter: one tick is 1/960 s.
  MidiTrack notes(true);
  // Note 72 runs from tick 960 to 1046, exactly 86 ticks, and so is not held. Note 73 runs from
  // 1046 to 1133, 87 ticks, and is. Note 86 belongs to Normal, so the Easy chart has two notes.
  notes.NoteOn(960, 0, 72).NoteOff(86, 0, 72).NoteOn(0, 0, 73).NoteOn(87, 0, 73, 0).NoteOn(0, 0, 86).NoteOff(1, 0, 86);
  MidiTrack firstHalf, secondHalf;  // the same events split over two tracks
  firstHalf.NoteOn(960, 0, 72).NoteOff(86, 0, 72).NoteOn(88, 0, 86).NoteOff(1, 0, 86);
  // 1046 is 960 + 86, so 73 starts on the tick where 72 ends in the other track. The chart must
  // interleave the tracks by time, and channel 3 must make no difference.
  secondHalf.NoteOn(1046, 3, 73).NoteOff(87, 3, 73);

  for (const Bytes& file : {MidiFile(0, 480, {notes}), MidiFile(1, 480, {firstHalf, secondHalf})}) {
    std::vector<NoteData> chart = Generate(file, Difficulty::Easy);
    ASSERT_EQ(chart.size(), 2u);
    // 960 ticks of 1/960 s are exactly 1.0 in a float, so plain equality works. 1046/960 has no
    // exact float value, which is why the later checks allow rounding.
    EXPECT_EQ(chart[0].timeAppear, 1.0f);
    EXPECT_EQ(chart[0].nodeID, 72);
    EXPECT_EQ(chart[0].duration, 0.0f);
    EXPECT_EQ(chart[0].type, NoteDataType::Single);
    // The string follows from the note number modulo 12: 72 gives 0 and 73 gives 1.
    EXPECT_EQ(chart[0].stringIndex, 0);
    EXPECT_EQ(chart[0].noteOrder, 0);

    EXPECT_FLOAT_EQ(chart[1].timeAppear, 1046.0f / 960.0f);
    EXPECT_EQ(chart[1].nodeID, 73);
    EXPECT_FLOAT_EQ(chart[1].duration, 87.0f / 960.0f);
    EXPECT_EQ(chart[1].type, NoteDataType::Multi);
    EXPECT_EQ(chart[1].stringIndex, 1);
    EXPECT_EQ(chart[1].noteOrder, 1);
    EXPECT_FALSE(chart[1].isSlash || chart[1].isShake);
    // The chart for Normal drops 72 and 73, which leaves 86 in first place.
    EXPECT_EQ(Generate(file, Difficulty::Normal).at(0).stringIndex, 2) << "86 % 12";
  }
}

TEST(NoteGeneration, PairsLastInFirstOutByNumberAloneAndListsNotesByTheirEnd) {
  MidiTrack a(true), b(true);
  // Open notes wait on a stack for each number. The off at tick 200 therefore takes the 72 begun
  // at tick 100, and the off at tick 1000 the one begun at 0. First-in-first-out pairing would
  // give lengths of 200 and 900 instead of 100 and 1000.
  a.NoteOn(0, 0, 72)         // tick 0: the outer 72
      .NoteOn(100, 0, 72)    // tick 100: the inner 72
      .NoteOff(100, 0, 72)   // tick 200: closes the inner one
      .NoteOn(100, 0, 74)    // tick 300: long 74 ...
      .NoteOff(700, 0, 72)   // tick 1000: closes the outer 72
      .NoteOn(0, 0, 76);     // tick 1000: never closed, so never a note
  // Track and channel play no part in the pairing: 75 opens on channel 5 and closes on 9, and 74
  // opens in the other track.
  b.NoteOn(350, 5, 75)       // tick 350: short 75 inside the long 74
      .NoteOff(50, 9, 75)    // tick 400: another channel closes it
      .NoteOff(800, 2, 74);  // tick 1200: closes 74 from another track
  const std::vector<NoteData> chart = Generate(MidiFile(1, 480, {a, b}), Difficulty::Easy);

  struct Note {
    int number;
    float start, length;  // ticks
  };
  // The notes end at ticks 200, 400, 1000 and 1200, and that is their order in the chart. The 72
  // that starts first, at tick 0, comes third.
  const Note expected[] = {{72, 100, 100}, {75, 350, 50}, {72, 0, 1000}, {74, 300, 900}};
  // The sizes must match before the loop, which indexes the expected array by chart position.
  ASSERT_EQ(chart.size(), std::size(expected));
  for (std::size_t i = 0; i < chart.size(); ++i) {
    EXPECT_EQ(chart[i].nodeID, expected[i].number) << i;
    EXPECT_FLOAT_EQ(chart[i].timeAppear, expected[i].start / 960.0f) << i;
    // Only the 75, 50 ticks long, is under the limit and gets a duration of 0; the inner 72 with
    // 100 ticks keeps its length.
    EXPECT_FLOAT_EQ(chart[i].duration, expected[i].length > 86 ? expected[i].length / 960.0f : 0.0f) << i;
    EXPECT_EQ(chart[i].noteOrder, static_cast<int>(i));
  }
}

TEST(NoteGeneration, TakesTheTempoOfTheFirstTempoEventInFileOrder) {
  // Track 0's tempo (1 s per quarter) comes first in file order although track 1's is earlier in
  // time; the later change in track 0 is ignored too.
  MidiTrack conductor, notes;
  // At 1000000 us per quarter and 480 ticks per quarter, a tick is 1/480 s, and this holds from
  // tick 0 although the event stands at tick 960.
  conductor.Tempo(960, 1000000).Tempo(960, 250000);
  // The notes start at ticks 960 and 960 + 10 + 1910 = 2880, which gives 2 s and 6 s. The tempo in
  // this track would give 0.5 s and 1.5 s, and applying the change at tick 1920 would shorten the
  // last 960 ticks from 2 s to 0.5 s.
  notes.Tempo(0, 250000).NoteOn(960, 0, 72).NoteOff(10, 0, 72).NoteOn(1910, 0, 73).NoteOff(10, 0, 73);
  const std::vector<NoteData> chart = Generate(MidiFile(1, 480, {conductor, notes}), Difficulty::Easy);
  ASSERT_EQ(chart.size(), 2u);
  EXPECT_FLOAT_EQ(chart[0].timeAppear, 2.0f);
  EXPECT_FLOAT_EQ(chart[1].timeAppear, 6.0f);

  MidiTrack untimed;
  untimed.NoteOn(960, 0, 72).NoteOff(10, 0, 72);
  EXPECT_EQ(Generate(MidiFile(1, 480, {untimed, MidiTrack()}), Difficulty::Easy).at(0).timeAppear, 1.0f)
      << "without a tempo event: 500000";
}

TEST(NoteGeneration, ANoteOffWithNoOpenNoteOnRaisesAndRunsNoCallback) {
  MidiTrack neverOpened, closedTwice;
  // An open 60 does not satisfy an off for 61. In the second file the note-on with velocity 0 acts
  // as another off for 96, whose only opening is already used up.
  neverOpened.NoteOn(0, 0, 60).NoteOff(10, 0, 61);
  closedTwice.NoteOn(0, 0, 96).NoteOff(10, 0, 96).NoteOn(10, 0, 96, 0);
  // Both files are read for Easy although 60 and 96 belong to other difficulties, so pairing has
  // to be checked for all notes before the difficulty filter applies.
  for (const Bytes& file : {MidiFile(1, 480, {neverOpened, MidiTrack()}), MidiFile(0, 480, {closedTwice})}) {
    bool called = false;
    // The generic lambda accepts any arguments, so one flag can stand in for the progress,
    // completion and error callbacks.
    auto mark = [&](auto&&...) { called = true; };
    try {
      ContentNoteGenerator().GenerateNotes(file, Difficulty::Easy, mark, mark, mark);
      ADD_FAILURE() << "generated";
    } catch (const std::runtime_error& error) {
      EXPECT_NE(std::string(error.what()).find("no open Note_On"), std::string::npos) << error.what();
    }
    EXPECT_FALSE(called);
  }
}

TEST(NoteGeneration, EmptyContentReportsAnErrorAndBadContentRaises) {
  hb::LogCapture log;
  std::vector<std::string> errors;
  bool completed = false;
  // Empty content is an expected condition: it goes to the error callback and the warning log, and
  // the call returns normally without completing.
  ContentNoteGenerator().GenerateNotes(
      {}, Difficulty::Easy, {}, [&](const std::vector<NoteData>&) { completed = true; },
      [&](const std::string& message) { errors.push_back(message); });
  EXPECT_EQ(errors, std::vector<std::string>{"MIDI file is empty"});
  EXPECT_FALSE(completed);
  EXPECT_EQ(log.Lines(hb::LogType::Warning),
            std::vector<std::string>{"Trying to parse note data from empty MIDI content, stopping progress..."});
  // Calling an empty std::function throws std::bad_function_call, so the generator has to test a
  // callback before using it.
  EXPECT_NO_THROW(ContentNoteGenerator().GenerateNotes({}, Difficulty::Easy, {}, {}, {})) << "callbacks may be absent";

  // A division word of 0 would put every note at an infinite time.
  errors.clear();
  const Bytes noDivision = MidiFile(0, 0, {MidiTrack().NoteOn(0, 0, 60).NoteOff(480, 0, 60).End()});
  ContentNoteGenerator().GenerateNotes(
      noDivision, Difficulty::Easy, {}, [&](const std::vector<NoteData>&) { completed = true; },
      [&](const std::string& message) { errors.push_back(message); });
  EXPECT_EQ(errors, std::vector<std::string>{"MIDI file has no time division"});
  EXPECT_FALSE(completed);

  // Eight bytes without an MThd header cannot be read as a MIDI file at all. This raises an
  // exception and does not go through the error callback.
  const Bytes junk = {'n', 'o', 't', ' ', 'm', 'i', 'd', 'i'};
  try {
    ContentNoteGenerator().GenerateNotes(junk, Difficulty::Easy, {},
                                         [&](const std::vector<NoteData>&) { completed = true; }, {});
    ADD_FAILURE() << "generated";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "Midi Failed to Load!");
  }
  EXPECT_FALSE(completed);
}

TEST(NoteGeneration, LoadFileContentDeciphersThenGenerates) {
  MidiTrack track(true);
  // Note 60 lasts from tick 240 to 480 and 72 from 480 to 960, so each of the two difficulties
  // below gets exactly one note. At 400000 us per quarter they start at 0.2 s and 0.4 s.
  track.Tempo(0, 400000).NoteOn(240, 0, 60).NoteOn(240, 0, 60, 0).NoteOn(0, 0, 72).NoteOn(480, 0, 72, 0).End();
  const Bytes plain = MidiFile(1, 480, {track, MidiTrack().End()});
  const Bytes enciphered = Velvora::Content::CryptoHelper::EnCryptContentFile(plain);

  for (Difficulty difficulty : {Difficulty::SuperEasy, Difficulty::Easy}) {
    // The optional tells a completion callback that never ran from one that delivered an empty
    // list.
    std::optional<std::vector<NoteData>> loaded;
    NoteGeneration::LoadFileContent(
        enciphered, difficulty, [&](std::vector<NoteData> notes) { loaded = std::move(notes); },
        [](const std::string& message) { ADD_FAILURE() << message; });
    ASSERT_TRUE(loaded);
    EXPECT_EQ(*loaded, Generate(plain, difficulty));
    EXPECT_EQ(loaded->size(), 1u);
  }

  std::vector<std::string> errors;
  // Enciphered empty content is one block of padding, not an empty file. It deciphers without
  // error, and the generator then reports the emptiness.
  NoteGeneration::LoadFileContent(
      Velvora::Content::CryptoHelper::EnCryptContentFile({}), Difficulty::Easy,
      [](const std::vector<NoteData>&) { ADD_FAILURE() << "notes from nothing"; },
      [&](const std::string& message) { errors.push_back(message); });
  EXPECT_EQ(errors, std::vector<std::string>{"MIDI file is empty"});

  bool called = false;
  // Three bytes short, the length is no longer a multiple of 16. Deciphering raises before any
  // notes are generated, so neither callback may run.
  Bytes damaged(enciphered.begin(), enciphered.end() - 3);
  EXPECT_THROW(NoteGeneration::LoadFileContent(
                   damaged, Difficulty::Easy, [&](auto) { called = true; }, [&](const std::string&) { called = true; }),
               hb::CryptoError);
  EXPECT_FALSE(called);
  // Here the content is good, so this covers a missing completion callback as well as a missing
  // error callback.
  EXPECT_NO_THROW(NoteGeneration::LoadFileContent(enciphered, Difficulty::Easy, {}, {}));
}

TEST(NoteTable, WritesTheHeaderThenOneTabSeparatedLinePerNote) {
  // With no notes the result is the bare header without a line break; each row brings its own
  // break in front, so the text never ends in one.
  EXPECT_EQ(NoteTable::Format({}), "ID\tIndex\t TimeAppear:");
  std::vector<NoteData> notes(3);
  // The columns are noteOrder, stringIndex and timeAppear. Their values differ within the rows, so
  // swapped columns would show, and fields not named here keep their defaults.
  notes[0] = {.timeAppear = 0.0f, .stringIndex = 2, .noteOrder = 0};
  notes[1] = {.timeAppear = 1.5f, .stringIndex = 6, .noteOrder = 1};
  notes[2] = {.timeAppear = 0.1f, .stringIndex = 0, .noteOrder = 12};
  // Times print in short form: 0 without decimals, and 0.1 without the digits of float rounding.
  EXPECT_EQ(NoteTable::Format(notes), "ID\tIndex\t TimeAppear:\n0\t2\t0\n1\t6\t1.5\n12\t0\t0.1");
}

}  // namespace
