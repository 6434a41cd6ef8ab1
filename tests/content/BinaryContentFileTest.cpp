// The binary content reader: how each event is decoded, timing and per-track data, the failure
// table, and combining tracks.
#include <exception>
#include <functional>

#include <gtest/gtest.h>

#include "MidiTrack.h"
#include "content/BinaryContentFile.h"

namespace {

using namespace Velvora::Synth::BinaryContent;
using ChannelKind = BinaryContentHelper::MidiChannelEvent;
using MetaKind = BinaryContentHelper::MidiMetaEvent;
using Parameter = BinaryContentEvent::Parameter;
using Parameters = std::array<std::optional<Parameter>, 5>;
using hb::tools::Bytes;
using hb::tools::MidiFile;
using hb::tools::MidiTrack;

// Naming the alternative matters because a variant comparison looks at which alternative is held
// before it looks at the value. B(5) and U(5) are therefore unequal, and a table row pins down the
// stored type as well as the number.
Parameter B(std::uint8_t v) { return Parameter(std::in_place_type<std::uint8_t>, v); }
Parameter U(std::uint32_t v) { return Parameter(std::in_place_type<std::uint32_t>, v); }
// The text is read up to its first zero byte, so an expected string with a zero inside it can't be
// written with this helper.
Parameter S(const char* text) { return Parameter(std::string(text)); }

// The bytes go in as they stand, delta times included, and no end-of-track event is added: a
// single note on given here parses to exactly one event. The default of 96 is the division in
// ticks per beat.
Bytes OneTrack(std::initializer_list<std::uint8_t> data, std::uint16_t division = 96) {
  return MidiFile(1, division, {MidiTrack::Raw(data)});
}

// Meta and sysex events appear as None instead of being left out, so the list has one entry per
// event and also checks the event count when compared.
std::vector<ChannelKind> ChannelKinds(const BinaryContentTrack& track) {
  std::vector<ChannelKind> kinds;
  for (const BinaryContentEvent* e : track.midiEvents) kinds.push_back(e->midiChannelEvent);
  return kinds;
}

// Each row's event is parsed in front of a known note on. An event that takes one byte too many or
// too few spoils that note, so the row checks how much was consumed as well as what was decoded.
TEST(BinaryContentFile, DecodesEachEventKindAndResumesAtTheNextEvent) {
  struct Row {
    const char* name;
    Bytes event;
    ChannelKind channelKind;
    MetaKind metaKind;
    std::uint8_t parameter1, parameter2, channel;
    // Slots not listed stay empty optionals, and an empty slot differs from a stored 0. Both
    // aftertouch rows expect only the channel here, although their data bytes are in parameter1
    // and parameter2.
    Parameters parameters;
  };
  // Pitch bend arrives as two 7-bit halves, low half first, and is scaled around 8192. 0x7F, 0x7F
  // gives 127 * 128 + 127 = 16383, and (16383 - 8192) / 8192 = 0.9998779296875, so the top never
  // reaches 1.0 while the bottom is exactly -1.0. Tempo is three bytes, high byte first: 0x07A120
  // = 500000. In the invalid UTF-8 row the lone 0xFF and the cut-off pair 0xE2, 0x82 become one
  // replacement character each.
  const Row rows[] = {
      {"note off", {0x00, 0x83, 0x3C, 0x40}, ChannelKind::Note_Off, MetaKind::None, 60, 64, 3, {B(3), B(60), B(64)}},
      {"note on", {0x00, 0x91, 0x3C, 0x40}, ChannelKind::Note_On, MetaKind::None, 60, 64, 1, {B(1), B(60), B(64)}},
      {"note on, velocity 0",
       {0x00, 0x92, 0x3C, 0x00},
       ChannelKind::Note_Off,
       MetaKind::None,
       60,
       0,
       2,
       {B(2), B(60), B(0)}},
      {"poly aftertouch", {0x00, 0xA4, 0x3C, 0x22}, ChannelKind::Note_Aftertouch, MetaKind::None, 60, 34, 4, {B(4)}},
      {"controller",
       {0x00, 0xB5, 0x07, 0x64},
       ChannelKind::Controller,
       MetaKind::None,
       7,
       100,
       5,
       {B(5), B(7), B(100)}},
      {"program change", {0x00, 0xC6, 0x10}, ChannelKind::Program_Change, MetaKind::None, 16, 0, 6, {B(6), B(16)}},
      {"channel aftertouch", {0x00, 0xD7, 0x33}, ChannelKind::Channel_Aftertouch, MetaKind::None, 51, 0, 7, {B(7)}},
      {"pitch bend centre", {0x00, 0xE8, 0x00, 0x40}, ChannelKind::Pitch_Bend, MetaKind::None, 0, 64, 8, {B(8), 0.0}},
      {"pitch bend top",
       {0x00, 0xE8, 0x7F, 0x7F},
       ChannelKind::Pitch_Bend,
       MetaKind::None,
       127,
       127,
       8,
       {B(8), 0.9998779296875}},
      {"pitch bend bottom", {0x00, 0xEF, 0x00, 0x00}, ChannelKind::Pitch_Bend, MetaKind::None, 0, 0, 15, {B(15), -1.0}},
      {"sequence number",
       {0x00, 0xFF, 0x00, 0x02, 0x00, 0x07},
       ChannelKind::None,
       MetaKind::Sequence_Number,
       0,
       0,
       0,
       {}},
      {"text", {0x00, 0xFF, 0x01, 0x02, 'h', 'i'}, ChannelKind::None, MetaKind::Text_Event, 2, 0, 0, {B(2), S("hi")}},
      {"copyright",
       {0x00, 0xFF, 0x02, 0x01, 'c'},
       ChannelKind::None,
       MetaKind::Copyright_Notice,
       1,
       0,
       0,
       {B(1), S("c")}},
      {"track name",
       {0x00, 0xFF, 0x03, 0x00},
       ChannelKind::None,
       MetaKind::Sequence_Or_Track_Name,
       0,
       0,
       0,
       {B(0), S("")}},
      {"instrument",
       {0x00, 0xFF, 0x04, 0x02, 'o', 'k'},
       ChannelKind::None,
       MetaKind::Instrument_Name,
       0,
       0,
       0,
       {S("ok")}},
      {"lyric", {0x00, 0xFF, 0x05, 0x01, 'l'}, ChannelKind::None, MetaKind::Lyric_Text, 0, 0, 0, {S("l")}},
      {"marker", {0x00, 0xFF, 0x06, 0x01, 'm'}, ChannelKind::None, MetaKind::Marker_Text, 0, 0, 0, {S("m")}},
      {"cue point", {0x00, 0xFF, 0x07, 0x01, 'q'}, ChannelKind::None, MetaKind::Cue_Point, 0, 0, 0, {S("q")}},
      {"text, invalid UTF-8 replaced",
       {0x00, 0xFF, 0x01, 0x05, 0xC3, 0xA9, 0xFF, 0xE2, 0x82},
       ChannelKind::None,
       MetaKind::Text_Event,
       5,
       0,
       0,
       {B(5), S("\xC3\xA9\xEF\xBF\xBD\xEF\xBF\xBD")}},
      {"channel prefix",
       {0x00, 0xFF, 0x20, 0x01, 0x05},
       ChannelKind::None,
       MetaKind::Midi_Channel_Prefix_Assignment,
       1,
       0,
       0,
       {B(1), B(5)}},
      {"channel prefix, length byte ignored",
       {0x00, 0xFF, 0x20, 0x03, 0x05},
       ChannelKind::None,
       MetaKind::Midi_Channel_Prefix_Assignment,
       3,
       0,
       0,
       {B(3), B(5)}},
      {"end of track", {0x00, 0xFF, 0x2F, 0x00}, ChannelKind::None, MetaKind::End_of_Track, 0, 0, 0, {}},
      {"tempo",
       {0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20},
       ChannelKind::None,
       MetaKind::Tempo,
       0,
       0,
       0,
       {U(500000), {}, {}, {}, B(3)}},
      {"tempo, length byte ignored",
       {0x00, 0xFF, 0x51, 0x05, 0x0F, 0x42, 0x40},
       ChannelKind::None,
       MetaKind::Tempo,
       0,
       0,
       0,
       {U(1000000), {}, {}, {}, B(5)}},
      {"smpte offset keeps four bytes",
       {0x00, 0xFF, 0x54, 0x05, 1, 2, 3, 4, 5},
       ChannelKind::None,
       MetaKind::Smpte_Offset,
       0,
       0,
       0,
       {B(1), B(2), B(3), B(4)}},
      {"time signature",
       {0x00, 0xFF, 0x58, 0x04, 4, 2, 24, 8},
       ChannelKind::None,
       MetaKind::Time_Signature,
       0,
       0,
       0,
       {B(4), B(2), B(24), B(8)}},
      {"key signature",
       {0x00, 0xFF, 0x59, 0x02, 0xFD, 0x00},
       ChannelKind::None,
       MetaKind::Key_Signature,
       0,
       0,
       0,
       {B(253), B(0)}},
      {"sequencer specific",
       {0x00, 0xFF, 0x7F, 0x03, 1, 2, 3},
       ChannelKind::None,
       MetaKind::Sequencer_Specific_Event,
       0,
       0,
       0,
       {Parameter(std::vector<std::uint8_t>{1, 2, 3}), {}, {}, {}, B(3)}},
      {"unknown meta type", {0x00, 0xFF, 0x60, 0x02, 9, 9}, ChannelKind::None, MetaKind::None, 0, 0, 0, {}},
      {"sysex", {0x00, 0xF0, 0x05, 0x7E, 0x7F, 0x09, 0x01, 0xF7}, ChannelKind::None, MetaKind::None, 0, 0, 0, {}},
      {"sysex ends at the first F7, whatever its length says",
       {0x00, 0xF0, 0x09, 0x01, 0xF7},
       ChannelKind::None,
       MetaKind::None,
       0,
       0,
       0,
       {}},
      {"a lone F7 ends at itself", {0x00, 0xF7}, ChannelKind::None, MetaKind::None, 0, 0, 0, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    hb::tools::MidiTrack track = MidiTrack::Raw({});
    track.data = row.event;
    track.data.insert(track.data.end(), {0x00, 0x90, 0x3E, 0x41});  // must be read as the next event
    const BinaryContentFile file(MidiFile(1, 96, {track}));
    // The fatal checks on both sizes come before the indexing below; a parser that lost an event
    // would otherwise make the test read past the end of a vector.
    ASSERT_EQ(file.tracks.size(), 1u);
    const auto& events = file.tracks[0].midiEvents;
    ASSERT_EQ(events.size(), 2u);
    const BinaryContentEvent& e = *events[0];
    EXPECT_EQ(e.midiChannelEvent, row.channelKind);
    EXPECT_EQ(e.midiMetaEvent, row.metaKind);
    // The flag is expected to follow the meta kind alone. Sysex and unknown meta rows have None
    // for both kinds, so they count as channel events here even though they carry no channel kind.
    EXPECT_EQ(e.isChannelEvent(), row.metaKind == MetaKind::None);
    EXPECT_EQ(e.parameter1, row.parameter1);
    EXPECT_EQ(e.parameter2, row.parameter2);
    EXPECT_EQ(e.channel, row.channel);
    // This compares all five slots at once, including which slots are empty and which type each
    // filled one holds.
    EXPECT_EQ(e.Parameters(), row.parameters);
    // The follower uses 0x3E and 0x41, which differ from the note bytes in the rows, so stale
    // values from the first event can't pass for it. It also has its own status byte, which keeps
    // running status out of this test.
    EXPECT_EQ(events[1]->midiChannelEvent, ChannelKind::Note_On);
    EXPECT_EQ(events[1]->parameter1, 0x3E);
    EXPECT_EQ(events[1]->parameter2, 0x41);
  }
}

// An event that starts with a byte below 0x80 reuses the previous status. After 0xFF that byte is
// taken as the new meta type: in the last row 0x03 starts a track name and 0x51 a tempo, without a
// second 0xFF.
TEST(BinaryContentFile, RunningStatusRepeatsTheLastStatusByteOfAnyKind) {
  struct Row {
    const char* name;
    Bytes data;
    // The two lists run in parallel with one entry per event, and an event has None in at least
    // one of them.
    std::vector<ChannelKind> channelKinds;
    std::vector<MetaKind> metaKinds;
  };
  // The first row's last event is a repeated note on with velocity 0, so the conversion to note
  // off must also apply when the status byte is only remembered. Program change repeats after a
  // single data byte, so the remembered status must bring its own data length with it.
  const Row rows[] = {
      {"note on, then data bytes only",
       {0x00, 0x95, 0x3C, 0x40, 0x00, 0x3E, 0x40, 0x10, 0x3C, 0x00},
       {ChannelKind::Note_On, ChannelKind::Note_On, ChannelKind::Note_Off},
       {MetaKind::None, MetaKind::None, MetaKind::None}},
      {"program change takes one data byte",
       {0x00, 0xC0, 0x05, 0x00, 0x06, 0x00, 0x07},
       {ChannelKind::Program_Change, ChannelKind::Program_Change, ChannelKind::Program_Change},
       {MetaKind::None, MetaKind::None, MetaKind::None}},
      {"a data byte after a meta event is another meta event of that type",
       {0x00, 0xFF, 0x2F, 0x00, 0x00, 0x03, 0x02, 'h', 'i', 0x00, 0x51, 0x03, 0x07, 0xA1, 0x20},
       {ChannelKind::None, ChannelKind::None, ChannelKind::None},
       {MetaKind::End_of_Track, MetaKind::Sequence_Or_Track_Name, MetaKind::Tempo}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    MidiTrack track;
    track.data = row.data;
    const BinaryContentFile file(MidiFile(1, 96, {track}));
    const auto& events = file.tracks[0].midiEvents;
    EXPECT_EQ(ChannelKinds(file.tracks[0]), row.channelKinds);
    ASSERT_EQ(events.size(), row.metaKinds.size());
    for (std::size_t i = 0; i < events.size(); ++i) EXPECT_EQ(events[i]->midiMetaEvent, row.metaKinds[i]) << i;
  }
  // The status 0x95 holds both the kind and channel 5. The second event has no status byte, so its
  // channel can only come from the remembered one.
  const BinaryContentFile file(OneTrack({0x00, 0x95, 0x3C, 0x40, 0x00, 0x3E, 0x40}));
  EXPECT_EQ(file.tracks[0].midiEvents[1]->channel, 5) << "the remembered channel comes with the status";
  EXPECT_EQ(file.tracks[0].midiEvents[1]->parameter1, 0x3E);
}

// One track feeds all the per-track totals. Delta times hold 7 bits a byte, high part first: 0x81,
// 0x00 is 1 * 128 + 0 = 128, and three 0xFF bytes followed by 0x7F give 28 set bits, 268435455.
TEST(BinaryContentFile, KeepsTimesCountsProgramsAndTextsPerTrack) {
  const BinaryContentFile file(OneTrack({
      0x00, 0xC0, 0x05,                    // program 5
      0x81, 0x00, 0x90, 0x3C, 0x40,        // +128
      0xFF, 0xFF, 0xFF, 0x7F, 0x3C, 0x00,  // +268435455, the largest delta; velocity 0 still counts
      0x00, 0xC9, 0x23,                    // drum program 35 on channel 9
      0x00, 0xC1, 0x05,                    // 5 again: listed once
      0x00, 0xC2, 0x07,                    // program 7
      0x00, 0xFF, 0x03, 0x01, 'A',         // track name
      0x00, 0xFF, 0x03, 0x01, 'B',         // a later name replaces it
      0x00, 0xFF, 0x05, 0x01, 'l',  0x00, 0xFF, 0x06, 0x01, 'm',
  }));
  const BinaryContentTrack& track = file.tracks[0];
  ASSERT_EQ(track.midiEvents.size(), 10u);
  EXPECT_EQ(track.midiEvents[1]->deltaTime, 128u);
  EXPECT_EQ(track.midiEvents[2]->deltaTime, 268435455u);
  // Until tracks are combined, sampleTime equals the event's own delta time. deltaTimeFromStart is
  // the running sum, here 128 + 268435455 = 268435583, and the later events keep it because their
  // deltas are 0.
  EXPECT_EQ(track.midiEvents[2]->sampleTime, 268435455u);
  EXPECT_EQ(track.midiEvents[2]->deltaTimeFromStart, 268435583u);
  EXPECT_EQ(track.midiEvents[9]->deltaTimeFromStart, 268435583u);
  EXPECT_EQ(track.totalTime, 268435583u);
  // The third event decodes as a note off because its velocity is 0, yet it is counted, so this is
  // the number of note-on status events and not of notes that sound.
  EXPECT_EQ(track.notesPlayed, 2u);
  // Both lists are expected to begin with 0 although no event in the track selects program 0.
  // Channel 9 is the drum channel, so its program 35 goes to the drum list alone.
  EXPECT_EQ(track.programs, (std::vector<std::uint8_t>{0, 5, 7}));
  EXPECT_EQ(track.drumPrograms, (std::vector<std::uint8_t>{0, 35}));
  EXPECT_EQ(track.trackName, "B");
  EXPECT_EQ(track.lyricText, "l");
  EXPECT_EQ(track.markerText, "m");
  EXPECT_EQ(file.MicroSecondsPerQuarterNote(), 500000u) << "parsing leaves the tempo alone";
  EXPECT_EQ(file.BPM, 120u);
}

// The top bit of the division selects frame-based timing and the low 15 bits are kept as the tick
// value: 0xE728 gives 0x6728, not split into frames and ticks a frame. 0x7FFF is the largest
// division that still means ticks per beat. The unknown format 7 falls back to a single track.
TEST(BinaryContentFile, ReadsTheHeaderFieldsAndTheTempoProperty) {
  struct Row {
    std::uint16_t format, division;
    BinaryContentHelper::MidiFormat midiFormat;
    BinaryContentHelper::MidiTimeFormat timeFormat;
    std::int32_t ticks;
  };
  using F = BinaryContentHelper::MidiFormat;
  using T = BinaryContentHelper::MidiTimeFormat;
  for (const Row& row :
       {Row{0, 480, F::SingleTrack, T::TicksPerBeat, 480}, Row{1, 96, F::MultiTrack, T::TicksPerBeat, 96},
        Row{2, 0x7FFF, F::MultiSong, T::TicksPerBeat, 0x7FFF},
        Row{7, 0xE728, F::SingleTrack, T::FamesPerSecond, 0x6728}}) {
    Bytes bytes = MidiFile(row.format, row.division, {});
    const BinaryContentFile file(bytes);
    EXPECT_EQ(file.MidiHeader().MidiFormat, row.midiFormat) << row.format;
    EXPECT_EQ(file.MidiHeader().TimeFormat, row.timeFormat) << row.division;
    EXPECT_EQ(file.MidiHeader().deltaTicksPerQuarterNote, row.ticks) << row.division;
  }
  BinaryContentFile file(MidiFile(1, 96, {}));
  // Setting the tempo updates both fields together: 60000000 / 400000 = 150 beats a minute. With
  // 7000000 the quotient is 8.57, and the fraction is dropped.
  file.MicroSecondsPerQuarterNote(400000);
  EXPECT_EQ(file.MPQN, 400000u);
  EXPECT_EQ(file.BPM, 150u);
  file.MicroSecondsPerQuarterNote(7000000);
  EXPECT_EQ(file.BPM, 8u) << "integer division";
}

// The cause nested in the load failure, after checking the failure itself.
std::exception_ptr LoadFailureCause(const Bytes& bytes) {
  try {
    BinaryContentFile file(bytes);
  } catch (const std::exception& failure) {
    EXPECT_STREQ(failure.what(), "Midi Failed to Load!");
    try {
      // This throws only if the failure carries a nested exception. If it returns, the load error
      // was raised without its cause, and the failure below reports that.
      std::rethrow_if_nested(failure);
    } catch (...) {
      // The pointer must be taken inside the handler, while the cause is the current exception. It
      // then keeps the exception object alive for the caller to rethrow as often as it likes.
      return std::current_exception();
    }
    ADD_FAILURE() << "no cause kept";
    return nullptr;
  }
  // Reached only when the constructor accepted the bytes. The null result then stops the calling
  // test at its own check.
  ADD_FAILURE() << "loaded";
  return nullptr;
}

// Most rows start from a well-formed file and break one thing. The offsets follow the file layout:
// a 14-byte header with its length in bytes 4 to 7, the track count in 10 and 11 and the division
// in 12 and 13, then the track id in 14 to 17 and the track length in 18 to 21, high byte first.
TEST(BinaryContentFile, EveryDefectFailsTheLoadAndKeepsTheFirstErrorAsCause) {
  auto header = [](std::uint16_t tracks) {
    return MidiFile(1, 96, std::vector<MidiTrack>(tracks, MidiTrack::Raw({})));
  };
  auto withTrackBytes = [](Bytes data) {
    return MidiFile(1, 96, {[&] {
                      MidiTrack t;
                      t.data = data;
                      return t;
                    }()});
  };
  Bytes wrongTrackId = withTrackBytes({0x00, 0x90, 0x3C, 0x40});
  wrongTrackId[14 + 3] = 'x';
  Bytes missingTrack = header(1);
  missingTrack[11] = 2;  // two tracks declared, one present
  Bytes longHeader = header(1);
  // Because only 6 header bytes are taken, the two bytes inserted at 14 are read as the start of
  // the track id, and the load fails there with the track error.
  longHeader[7] = 8;  // header says 8 bytes; the reader still takes 6
  longHeader.insert(longHeader.begin() + 14, {0, 0});
  Bytes negativeCount = header(0);
  // 0xFFFF is -1 as a signed 16-bit number. The expected std::length_error tells this apart from a
  // count of 65535, which would fail later for want of a track.
  negativeCount[10] = 0xFF, negativeCount[11] = 0xFF;
  Bytes negativeLength = header(1);
  // Setting the top bit of the 32-bit length makes it negative when read as signed.
  negativeLength[18] = 0x80;
  Bytes lengthPastEnd = withTrackBytes({0x00, 0x90, 0x3C, 0x40});
  // The track holds four bytes and now claims five, so the read must stop at the end of the
  // content.
  lengthPastEnd[21] = 5;
  Bytes shortHeader = header(0);
  // The cut falls just before the division, so the id and the track count can still be read and
  // the failure comes from the last header field.
  shortHeader.resize(12);

  struct Row {
    const char* name;
    Bytes bytes;
    const char* cause;  // the exact message, or empty for an index failure (std::out_of_range)
    std::function<bool(std::exception_ptr)> isType;
  };
  // The argument is a typed null pointer that is never dereferenced; only its type is used, to
  // choose the catch clause. Derived exceptions match too, but std::out_of_range and
  // std::length_error both come from std::logic_error, so neither can pass as the other or as a
  // std::runtime_error.
  auto is = [](auto* typeTag) {
    return [](std::exception_ptr cause) {
      try {
        std::rethrow_exception(std::move(cause));
      } catch (const std::remove_pointer_t<decltype(typeTag)>&) {
        return true;
      } catch (...) {
        return false;
      }
    };
  };
  const auto runtime = is(static_cast<std::runtime_error*>(nullptr));
  const auto outOfRange = is(static_cast<std::out_of_range*>(nullptr));
  const auto lengthError = is(static_cast<std::length_error*>(nullptr));
  const Row rows[] = {
      {"empty input", {}, "Not a valid midi file!", runtime},
      {"not MThd", {'M', 'T', 'h', 'x', 0, 0, 0, 6, 0, 1, 0, 0, 0, 96}, "Not a valid midi file!", runtime},
      {"header cut short", shortHeader, nullptr, outOfRange},
      {"track id not MTrk", wrongTrackId, "Invalid track!", runtime},
      {"content ends before a declared track", missingTrack, "Invalid track!", runtime},
      {"header longer than 6 bytes", longHeader, "Invalid track!", runtime},
      {"delta time of five bytes", withTrackBytes({0x80, 0x80, 0x80, 0x80, 0x00, 0x90, 0x3C, 0x40}), "Invalid Var Int",
       runtime},
      {"negative track count", negativeCount, nullptr, lengthError},
      {"negative track length", negativeLength, nullptr, lengthError},
      {"track longer than the content", lengthPastEnd, nullptr, outOfRange},
      {"running status before any status byte", withTrackBytes({0x00, 0x3C, 0x40}), nullptr, runtime},
      {"note data past the end", withTrackBytes({0x00, 0x90, 0x3C}), nullptr, outOfRange},
      {"delta time past the end", withTrackBytes({0x00, 0x90, 0x3C, 0x40, 0x81}), nullptr, outOfRange},
      {"status past the end", withTrackBytes({0x00, 0x90, 0x3C, 0x40, 0x00}), nullptr, outOfRange},
      {"text past the end", withTrackBytes({0x00, 0xFF, 0x01, 0x05, 'a'}), nullptr, outOfRange},
      {"tempo past the end", withTrackBytes({0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1}), nullptr, outOfRange},
      {"sequencer data past the end", withTrackBytes({0x00, 0xFF, 0x7F, 0x04, 1, 2}), nullptr, outOfRange},
      {"sysex without F7", withTrackBytes({0x00, 0xF0, 0x02, 0x01, 0x02}), nullptr, outOfRange},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::exception_ptr cause = LoadFailureCause(row.bytes);
    ASSERT_TRUE(cause);
    EXPECT_TRUE(row.isType(cause));
    // A null message skips only the text comparison, as the type has been checked already. The
    // std::length_error rows and the running status row leave it out as well as the index
    // failures.
    if (row.cause != nullptr) {
      try {
        std::rethrow_exception(cause);
      } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), row.cause);
      }
    }
  }
}

// With fewer than two tracks there is nothing to merge, so asking for combined order has to fall
// back to the track itself and leave its events unchanged.
TEST(BinaryContentFile, ZeroAndOneTrackFilesHaveNoCombinedTrack) {
  BinaryContentFile none(MidiFile(1, 96, {}));
  EXPECT_TRUE(none.tracks.empty());
  EXPECT_FALSE(none.CombinedTrack().has_value());
  EXPECT_TRUE(none.getAllMidiEventsofType(ChannelKind::Note_On, MetaKind::None, false).empty());

  BinaryContentFile one(OneTrack({0x00, 0x90, 0x3C, 0x40, 0x10, 0x3E, 0x40, 0x00, 0xFF, 0x2F, 0x00}));
  EXPECT_FALSE(one.CombinedTrack().has_value());
  for (bool original : {false, true}) {
    const auto notes = one.getAllMidiEventsofType(ChannelKind::Note_On, MetaKind::None, original);
    ASSERT_EQ(notes.size(), 2u);
    // Pointers are compared, so the query must return the track's own records and not copies. The
    // end-of-track event is filtered out by its kind.
    EXPECT_EQ(notes[0], one.tracks[0].midiEvents[0]);
    EXPECT_EQ(notes[1]->sampleTime, 0x10u) << "nothing was rewritten";
  }
  // Bytes after the declared tracks are never read.
  Bytes trailing = MidiFile(1, 96, {MidiTrack::Raw({0x00, 0x90, 0x3C, 0x40})});
  trailing.insert(trailing.end(), {'j', 'u', 'n', 'k'});
  EXPECT_EQ(BinaryContentFile(trailing).tracks[0].midiEvents.size(), 1u);
}

struct Expected {
  std::size_t track, index;  // where the event sits in the file
  std::uint32_t sampleTime;  // after combining
};

// The combined track shares its event records with the file's tracks, which is why pointers are
// compared and why combining changes the sampleTime seen through either. CombinedTrack builds the
// merged track on demand, so the file can't be const.
void ExpectCombined(BinaryContentFile& file, const std::vector<Expected>& expected) {
  const auto& combined = file.CombinedTrack();
  ASSERT_TRUE(combined.has_value());
  ASSERT_EQ(combined->midiEvents.size(), expected.size());
  std::uint64_t total = 0;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const Expected& e = expected[i];
    EXPECT_EQ(combined->midiEvents[i], file.tracks[e.track].midiEvents[e.index])
        << "combined event " << i << " should be track " << e.track << " event " << e.index << " itself";
    EXPECT_EQ(combined->midiEvents[i]->sampleTime, e.sampleTime) << "combined event " << i;
    // After combining, each sampleTime is the gap to the event before it, so the sum is the tick
    // of the last event and must match totalTime.
    total += e.sampleTime;
  }
  EXPECT_EQ(combined->totalTime, total);
}

// The first argument of each builder call is a delta, and the line comments give the resulting
// ticks. At tick 10 track a's three events come before track b's, in file order. The first of them
// follows the event at tick 3, so its gap is 10 - 3 = 7 and the next three gaps are 0.
TEST(BinaryContentFile, CombiningOrdersByTickThenTrackThenFileOrder) {
  MidiTrack a, b, c;
  a.NoteOn(0, 0, 60).NoteOn(10, 0, 61).NoteOn(0, 0, 62).Channel(0, 0xC0, {3});  // ticks 0, 10, 10, 10
  b.NoteOn(10, 1, 70).NoteOn(5, 1, 71);                                         // ticks 10, 15
  c.Channel(0, 0xC9, {40}).Channel(0, 0xC1, {3}).NoteOn(3, 2, 80, 0);           // ticks 0, 0, 3
  BinaryContentFile file(MidiFile(1, 96, {a, b, c}));
  const std::uint64_t fromStart = file.tracks[1].midiEvents[1]->deltaTimeFromStart;

  ExpectCombined(file,
                 {{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {2, 2, 3}, {0, 1, 7}, {0, 2, 0}, {0, 3, 0}, {1, 0, 0}, {1, 1, 5}});
  const BinaryContentTrack& combined = *file.combinedTrack;
  // Three notes from a, two from b and the velocity 0 one from c make 6. Program 3 is selected in
  // both a and c but listed once.
  EXPECT_EQ(combined.notesPlayed, 6u);
  EXPECT_EQ(combined.programs, (std::vector<std::uint8_t>{0, 3}));
  EXPECT_EQ(combined.drumPrograms, (std::vector<std::uint8_t>{0, 40}));
  EXPECT_EQ(file.tracks[1].midiEvents[1]->deltaTimeFromStart, fromStart) << "track ticks are kept";

  // Combining happens once; asking again must not rewrite the shared records a second time.
  file.CombineTracks();
  ExpectCombined(file,
                 {{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {2, 2, 3}, {0, 1, 7}, {0, 2, 0}, {0, 3, 0}, {1, 0, 0}, {1, 1, 5}});

  const auto& a0 = file.tracks[0].midiEvents;
  const auto& c0 = file.tracks[2].midiEvents;
  using Events = std::vector<BinaryContentEvent*>;
  // The last argument chooses the order. False follows the merged track, where c's changes at tick
  // 0 precede a's at tick 10; true goes through the tracks one after another, so a's comes first.
  EXPECT_EQ(file.getAllMidiEventsofType(ChannelKind::Program_Change, MetaKind::None, false),
            (Events{c0[0], c0[1], a0[3]}))
      << "combined order";
  EXPECT_EQ(file.getAllMidiEventsofType(ChannelKind::Program_Change, MetaKind::None, true),
            (Events{a0[3], c0[0], c0[1]}))
      << "track order";
}

TEST(BinaryContentFile, CombiningUsesThe32BitTickEvenWhenATrackWrapsAround) {
  // Track a's running total passes 2^32: its last event lands on tick 0x10 and sorts first.
  MidiTrack a, b;
  for (int i = 0; i < 16; ++i) a.NoteOn(0x0FFFFFFF, 0, 60);  // up to tick 0xFFFFFFF0
  a.NoteOn(0x20, 0, 61);                                     // 0x1_0000_0010 -> 0x10
  b.NoteOn(0x08, 0, 70).NoteOn(0x10, 0, 71);                 // ticks 0x08, 0x18
  BinaryContentFile file(MidiFile(1, 96, {a, b}));
  // The sorted ticks start 0x08, 0x10, 0x18, 0x0FFFFFFF, which gives three gaps of 8 and then
  // 0x0FFFFFFF - 0x18. Event 16 of track a therefore comes before event 0 of the same track.
  std::vector<Expected> expected = {{1, 0, 0x08}, {0, 16, 0x08}, {1, 1, 0x08}, {0, 0, 0x0FFFFFFF - 0x18}};
  for (std::size_t i = 1; i < 16; ++i) expected.push_back({0, i, 0x0FFFFFFF});
  ExpectCombined(file, expected);
  // The stored tick keeps its full 64-bit value; only the ordering and the gaps use the low 32
  // bits.
  EXPECT_EQ(file.tracks[0].midiEvents[16]->deltaTimeFromStart, 0x100000010u);
}

}  // namespace
