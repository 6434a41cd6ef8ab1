// The chart generator's rules, checked on the charts the game itself builds from its output.
#include <algorithm>
#include <memory>
#include <set>

#include <gtest/gtest.h>

#include "ChartGenerator.h"
#include "MidiTrack.h"
#include "TestBytes.h"
#include "content/ContentNoteGenerator.h"
#include "content/CryptoHelper.h"
#include "content/NoteGeneration.h"

namespace {

using hb::test::Bytes;
using hb::tools::ChartGenerator;
using hb::tools::MidiFile;
using hb::tools::MidiTrack;
using Velvora::Data::ContentNoteGenerator;
using Velvora::Data::Difficulty;
using Velvora::Data::NoteData;
using Velvora::Data::NoteDataType;

constexpr std::uint16_t kDivision = 480;  // at 120 beats a minute an eighth is 240 ticks, 0.25 s
constexpr std::uint32_t kLeadIn = 1920;   // the two seconds before which no chart begins

// Ticks count from the start of the song, not from the previous note; Notes turns them into the
// deltas that a track stores.
struct Pitched {
  std::uint32_t tick, length;
  std::uint8_t note;
};

// Builds one named track: each note is split into an on edge and an off edge, the edges are sorted
// by tick, and each is written as its distance from the one before. The name matters, since a
// track called "Chart Easy" is taken as a chart and not as music.
MidiTrack Notes(const char* name, std::uint8_t channel, std::uint8_t program, const std::vector<Pitched>& notes) {
  struct Edge {
    std::uint32_t tick;
    bool on;
    std::uint8_t note;
  };
  std::vector<Edge> edges;
  for (const Pitched& n : notes) {
    edges.push_back({n.tick, true, n.note});
    edges.push_back({n.tick + n.length, false, n.note});
  }
  // At equal ticks the offs go first, so a pitch struck again exactly where it ended is not
  // silenced by its own earlier note-off. The sorting also keeps the unsigned subtraction `e.tick
  // - time` below from wrapping.
  std::stable_sort(edges.begin(), edges.end(),
                   [](const Edge& a, const Edge& b) { return a.tick != b.tick ? a.tick < b.tick : (!a.on && b.on); });
  MidiTrack track;
  track.Text(0, 0x03, name).Channel(0, 0xC0 | channel, {program});
  std::uint32_t time = 0;
  for (const Edge& e : edges) {
    if (e.on)
      track.NoteOn(e.tick - time, channel, e.note);
    else
      track.NoteOff(e.tick - time, channel, e.note);
    time = e.tick;
  }
  return track.End();
}

// Four bars at 120 beats a minute, from `start` (after the lead-in unless told): a scale up in
// eighths, two held half notes, the scale down, a held whole note. The accompaniment plays
// eighths, with sixteenths in the last bar.
struct Fixture {
  std::vector<Pitched> melody, accompaniment;
  std::set<std::uint32_t> heldStarts;  // ticks of the melody's long notes
};

// With the default start the scale up runs from 2 s, the half notes begin at 4 s and 5 s, the
// scale down at 6 s and the whole note at 8 s. Tests that compare times rely on this layout, so
// moving a note here means adjusting their bounds.
Fixture Song(std::uint32_t start = kLeadIn) {
  Fixture f;
  const std::uint8_t up[8] = {60, 62, 64, 65, 67, 69, 71, 72};
  for (int i = 0; i < 8; ++i) f.melody.push_back({start + 240 * i, 220, up[i]});
  f.melody.push_back({start + 1920, 900, 76});
  f.melody.push_back({start + 2880, 900, 74});
  for (int i = 0; i < 8; ++i) f.melody.push_back({start + 3840 + 240 * i, 220, up[7 - i]});
  f.melody.push_back({start + 5760, 1800, 60});
  f.heldStarts = {start + 1920, start + 2880, start + 5760};
  // Three bars of eighths alternating between 48 and 55, below the melody's lowest note, 60.
  for (std::uint32_t t = 0; t < 5760; t += 240)
    f.accompaniment.push_back({start + t, 200, std::uint8_t(t % 480 ? 55 : 48)});
  for (std::uint32_t t = 5760; t < 7680; t += 120)
    f.accompaniment.push_back({start + t, 100, std::uint8_t(t % 240 ? 52 : 43)});
  return f;
}

// The conductor comes first with the tempo, 500000 microseconds a quarter, and the meter, 4/4 with
// the denominator as a power of two. Extra tracks go last, so a file with a chart track differs
// from the plain one only by that track and the header's track count.
Bytes Music(const Fixture& f, std::vector<MidiTrack> extra = {}) {
  MidiTrack conductor;
  conductor.Text(0, 0x03, "Fixture").Meta(0, 0x58, {4, 2, 24, 8}).Tempo(0, 500000).End();
  std::vector<MidiTrack> tracks = {conductor, Notes("Melody", 0, 73, f.melody),
                                   Notes("Accompaniment", 1, 48, f.accompaniment)};
  tracks.insert(tracks.end(), extra.begin(), extra.end());
  return MidiFile(1, kDivision, tracks);
}

// The chart as the game reads it from the packed content.
std::vector<NoteData> GameChart(const ChartGenerator& charts, Difficulty difficulty) {
  // Packs the content and reads it back through the game's own loader, so the tests see what
  // survives both steps. The callback fills a local that is returned at once, which needs it to
  // run before LoadFileContent returns; if it is not called, the chart comes back empty.
  const Bytes packed = Velvora::Content::CryptoHelper::EnCryptContentFile(charts.ContentMidi("Fixture"));
  std::vector<NoteData> notes;
  Velvora::Data::NoteGeneration::LoadFileContent(packed, difficulty,
                                                 [&](std::vector<NoteData> n) { notes = std::move(n); }, {});
  return notes;
}

// Holds for a constant tempo only: 480 ticks a beat times 2 beats a second is 960. The tempo
// change test therefore spells out its times.
float Seconds(std::uint32_t tick) { return static_cast<float>(tick) / 960.0f; }  // 120 beats a minute

TEST(ChartGenerator, EveryChartIsInItsRangeInTimeOrderAndDenserThanTheOneBelow) {
  const ChartGenerator charts(Music(Song()));
  // Starting at zero makes the first chart prove itself non-empty; after that each chart must have
  // strictly more notes than the one before.
  std::size_t below = 0;
  for (int d = 0; d < 5; ++d) {
    const auto chart = GameChart(charts, static_cast<Difficulty>(d));
    EXPECT_GT(chart.size(), below) << "difficulty " << d;
    below = chart.size();
    for (std::size_t i = 0; i < chart.size(); ++i) {
      EXPECT_GE(chart[i].nodeID, ContentNoteGenerator::lowestNotes[d]);
      EXPECT_LE(chart[i].nodeID, ContentNoteGenerator::highestNotes[d]);
      if (i > 0) {
        EXPECT_GT(chart[i].timeAppear, chart[i - 1].timeAppear) << "difficulty " << d << " note " << i;
      }
    }
  }
}

// The eighths are 0.25 s apart, closer than Easy allows, so neighbouring ones cannot both stay in
// the chart.
TEST(ChartGenerator, EasyKeepsThreeTenthsOfASecondBetweenNotesAndHoldsTheLongNotes) {
  const Fixture f = Song();
  const auto easy = GameChart(ChartGenerator(Music(f)), Difficulty::Easy);
  ASSERT_GT(easy.size(), 8u);
  std::size_t held = 0;
  for (std::size_t i = 0; i < easy.size(); ++i) {
    if (i > 0) {
      EXPECT_GE(easy[i].timeAppear - easy[i - 1].timeAppear, 0.3f) << "note " << i;
    }
    // A note counts as long when it appears within a millisecond of a held start, which absorbs
    // float rounding and is far below the 0.25 s between eighths.
    const bool longNote = std::any_of(f.heldStarts.begin(), f.heldStarts.end(), [&](std::uint32_t t) {
      return std::abs(Seconds(t) - easy[i].timeAppear) < 1e-3f;
    });
    EXPECT_EQ(easy[i].type, longNote ? NoteDataType::Multi : NoteDataType::Single) << "note at " << easy[i].timeAppear;
    if (!longNote) continue;
    ++held;
    // The shortest held note sounds for 900 ticks, about 0.94 s, so half a second leaves room for
    // a hold that is trimmed at its end.
    EXPECT_GT(easy[i].duration, 0.5f) << "a hold lasts about as long as its note sounds";
    if (i + 1 < easy.size()) {
      EXPECT_LT(easy[i].timeAppear + easy[i].duration, easy[i + 1].timeAppear);
    }
  }
  // Without this count, a chart that dropped a long note altogether would pass the checks above.
  EXPECT_EQ(held, f.heldStarts.size());
}

TEST(ChartGenerator, NoChartBeginsBeforeTwoSecondsAndWhatFollowsIsChartedAsEver) {
  // The same song from the first tick: its first two seconds (the scale up) go uncharted.
  const ChartGenerator early(Music(Song(0))), late(Music(Song()));
  for (int d = 0; d < 5; ++d) {
    SCOPED_TRACE("difficulty " + std::to_string(d));
    const auto chart = GameChart(early, static_cast<Difficulty>(d));
    ASSERT_FALSE(chart.empty());
    EXPECT_EQ(chart.front().timeAppear, 2.0f) << "the held note at 2 s opens the chart";
    std::size_t afterLeadIn = 0;
    // Adds one for each note from 4 s on, where the held note stands in the later song. That is
    // the same note that opens the early chart at 2 s.
    for (const NoteData& note : GameChart(late, static_cast<Difficulty>(d))) afterLeadIn += note.timeAppear >= 4.0f;
    EXPECT_EQ(chart.size(), afterLeadIn) << "the rest is charted as the song two seconds later is";
  }
}

TEST(ChartGenerator, LanesRiseAndFallWithTheMelody) {
  const auto easy = GameChart(ChartGenerator(Music(Song())), Difficulty::Easy);
  std::set<int> lanes;
  for (std::size_t i = 1; i < easy.size(); ++i) {
    lanes.insert(easy[i].stringIndex);
    const float t = easy[i].timeAppear;
    // The bound is 4 s, the first held note: its pitch, 76, tops the scale's 72, so the rise
    // includes it.
    if (t <= Seconds(kLeadIn + 1920)) {
      EXPECT_GE(easy[i].stringIndex, easy[i - 1].stringIndex) << "scale up, at " << t;
    }
    // Equal lanes pass, which the end needs: the scale's last note and the whole note after it are
    // both pitch 60.
    if (t > Seconds(kLeadIn + 3840)) {
      EXPECT_LE(easy[i].stringIndex, easy[i - 1].stringIndex) << "scale down, at " << t;
    }
  }
  EXPECT_EQ(lanes.size(), 5u) << "a melody spanning an octave and more uses every lane";
}

TEST(ChartGenerator, ChartTimesFollowTheMusicsTempoChanges) {
  // Quarter notes from 2 s on at 120 beats a minute; at 3 s the tempo halves: later notes are 1 s apart.
  MidiTrack conductor;
  conductor.Tempo(0, 500000).Tempo(2880, 1000000).End();
  std::vector<Pitched> melody;
  // The notes are at least 0.5 s apart, so Easy's 0.3 s spacing gives no reason to drop one and
  // all six can be checked.
  for (std::uint32_t i = 0; i < 6; ++i) melody.push_back({kLeadIn + 480 * i, 100, std::uint8_t(60 + 2 * i)});
  const auto easy =
      GameChart(ChartGenerator(MidiFile(1, kDivision, {conductor, Notes("Melody", 0, 0, melody)})), Difficulty::Easy);
  // Tick 2880 is still 3 s; the next note, 480 ticks later, takes a full second at 1000000
  // microseconds a quarter and lands at 4 s.
  const float expected[] = {2.0f, 2.5f, 3.0f, 4.0f, 5.0f, 6.0f};
  ASSERT_EQ(easy.size(), 6u);
  for (std::size_t i = 0; i < 6; ++i) EXPECT_NEAR(easy[i].timeAppear, expected[i], 2e-3f) << "note " << i;
}

TEST(ChartGenerator, AHandWrittenChartTrackReplacesTheGeneratedChartAndIsNoMusic) {
  const Fixture f = Song();
  // Taps of 60 source ticks and one hold of 200, each inside the Easy range.
  const MidiTrack handWritten =
      Notes("Chart Easy", 2, 0, {{kLeadIn, 60, 72}, {kLeadIn + 960, 200, 76}, {kLeadIn + 2400, 60, 74}});
  const Bytes plain = Music(f), withChart = Music(f, {handWritten});
  const ChartGenerator generated(plain), overridden(withChart);

  const auto easy = GameChart(overridden, Difficulty::Easy);
  ASSERT_EQ(easy.size(), 3u);
  // Ticks 1920, 2880 and 4320 divided by 960.
  const float times[] = {2.0f, 3.0f, 4.5f};
  const int notes[] = {72, 76, 74};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_NEAR(easy[i].timeAppear, times[i], 2e-3f);
    EXPECT_EQ(easy[i].nodeID, notes[i]);
    EXPECT_EQ(easy[i].type, i == 1 ? NoteDataType::Multi : NoteDataType::Single) << "note " << i;
  }
  // Compares whole charts, so the added track must neither replace another difficulty's chart nor
  // feed its notes into the generated ones.
  for (Difficulty d : {Difficulty::SuperEasy, Difficulty::Normal, Difficulty::Advanced, Difficulty::SuperHard})
    EXPECT_EQ(GameChart(overridden, d), GameChart(generated, d)) << "the other charts stay generated";

  EXPECT_EQ(generated.MusicMidi(), plain) << "music without chart tracks is passed through as it is";
  EXPECT_EQ(overridden.MusicMidi(), plain) << "the chart track's chunk is dropped, nothing else changes";
}

// Each row must fail in the constructor with a ChartError whose message contains `says`. The
// lead-in row sits one tick before 1920, the tick at which the hand-written chart above is
// accepted.
TEST(ChartGenerator, RefusesMusicItCannotChart) {
  const Fixture f = Song();
  MidiTrack silent;
  silent.Text(0, 0x03, "Silence").Tempo(0, 500000).End();
  struct Row {
    const char* what;
    Bytes music;
    const char* says;
  };
  const Row rows[] = {
      {"empty", {}, "empty"},
      {"not MIDI", hb::test::BytesOf("MThd but nothing more"), "not a readable"},
      {"no notes", MidiFile(1, kDivision, {silent}), "no notes for the SuperEasy chart"},
      {"chart note outside its range", Music(f, {Notes("Chart Normal", 0, 0, {{kLeadIn, 60, 80}})}), "outside 84-88"},
      {"chart note in the lead-in", Music(f, {Notes("Chart Easy", 0, 0, {{kLeadIn - 1, 60, 72}})}),
       "before the 2 s lead-in"},
  };
  for (const Row& row : rows) {
    try {
      ChartGenerator charts(row.music);
      ADD_FAILURE() << row.what << ": accepted";
    } catch (const hb::tools::ChartError& error) {
      EXPECT_NE(std::string(error.what()).find(row.says), std::string::npos) << row.what << ": " << error.what();
    }
  }
}

}  // namespace
