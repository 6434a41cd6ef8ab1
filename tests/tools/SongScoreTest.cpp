// The text score a song is written in, and the MIDI file it compiles to.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <smf.h>

#include "SongScore.h"

namespace {

using hb::tools::ScoreError;
using hb::tools::ScoreNote;
using hb::tools::SongScore;

// Two voices, 2/4 (960 ticks a bar), F sharp in the key; section B at half the tempo.
constexpr const char* kScore = R"(# a comment
title: Little Song
credit: nobody
tempo: 120
time: 2/4
key: F#
voice m "Lead" program 5 channel 2 velocity 80 gate 0.5
voice b "Bass" program 33 channel 3

section A
m: F4q Fn4e. G4s | rq C4+E4+G4q~ |   # sharpened by the key, a natural, a chord tied
m: C4+E4+G4e v60 A4e3 Bb4e3 C5e3 re |
b: D3h | rh | D3h |

section B tempo 60
m: A4h |

play: A B^2*2
)";

TEST(SongScore, ReadsPitchesLengthsKeyTiesVelocitiesAndTheOrderOfSections) {
  const SongScore score = SongScore::Parse(kScore);
  EXPECT_EQ(score.title, "Little Song");
  EXPECT_EQ(score.credit, "nobody");
  ASSERT_EQ(score.voices.size(), 2u);
  const std::vector<ScoreNote> lead = {
      {0, 480, {66}, 80},    {480, 360, {65}, 80},  {840, 120, {67}, 80},  {1440, 720, {60, 64, 67}, 80},
      {2160, 160, {69}, 60}, {2320, 160, {70}, 60}, {2480, 160, {72}, 60},  // triplets at the new velocity
      {2880, 960, {71}, 80}, {3840, 960, {71}, 80},                         // B, a tone up, twice
  };
  ASSERT_EQ(score.voices[0].notes.size(), lead.size());
  for (std::size_t i = 0; i < lead.size(); ++i) {
    const ScoreNote& note = score.voices[0].notes[i];
    EXPECT_EQ(note.start, lead[i].start) << "note " << i;
    EXPECT_EQ(note.length, lead[i].length) << "note " << i;
    EXPECT_EQ(note.pitches, lead[i].pitches) << "note " << i;
    EXPECT_EQ(note.velocity, lead[i].velocity) << "note " << i;
  }
  ASSERT_EQ(score.voices[1].notes.size(), 2u) << "the bass rests through B, where it has no line";
  EXPECT_EQ(score.voices[1].notes[1].start, 1920u);
  EXPECT_EQ(score.lengthTicks, 4800u);
  EXPECT_EQ(score.tempos, (std::vector<std::pair<std::uint32_t, double>>{{0, 120}, {2880, 60}}));
}

struct SmfDelete {
  void operator()(smf_t* smf) const { smf_delete(smf); }
};

TEST(SongScore, CompilesToAMidiFileWithTitleInstrumentsTempoMapAndGatedNotes) {
  std::vector<std::uint8_t> midi = SongScore::Parse(kScore).ToMidi();
  std::unique_ptr<smf_t, SmfDelete> smf(smf_load_from_memory(midi.data(), static_cast<int>(midi.size())));
  ASSERT_TRUE(smf);
  ASSERT_EQ(smf->number_of_tracks, 3);
  EXPECT_EQ(smf->ppqn, 480);
  EXPECT_NEAR(smf_get_length_seconds(smf.get()), 3.0 + 2 * 2.0, 1e-6) << "to the last bar line, B at half speed";

  std::vector<std::string> names;
  int tempos = 0;
  std::vector<std::pair<int, int>> programs;       // (channel, program)
  std::vector<std::pair<int, double>> leadOnsets;  // (pitch, seconds)
  int firstLeadRelease = -1;
  for (int t = 1; t <= 3; ++t) {
    const smf_track_t* track = smf_get_track_by_number(smf.get(), t);
    for (int e = 1; e <= track->number_of_events; ++e) {
      const smf_event_t* event = smf_track_get_event_by_number(track, e);
      const unsigned char* b = event->midi_buffer;
      if (b[0] == 0xFF && b[1] == 0x03) {
        std::unique_ptr<char, decltype(&free)> text(smf_event_extract_text(event), &free);
        names.push_back(text ? text.get() : "");
      }
      tempos += b[0] == 0xFF && b[1] == 0x51;
      if ((b[0] & 0xF0) == 0xC0) programs.push_back({b[0] & 0x0F, b[1]});
      if (t == 2 && (b[0] & 0xF0) == 0x90 && b[2] > 0) leadOnsets.push_back({b[1], event->time_seconds});
      if (t == 2 && (b[0] & 0xF0) == 0x80 && firstLeadRelease < 0) firstLeadRelease = event->time_pulses;
    }
  }
  EXPECT_EQ(names, (std::vector<std::string>{"Little Song", "Lead", "Bass"}));
  EXPECT_EQ(tempos, 2);
  EXPECT_EQ(programs, (std::vector<std::pair<int, int>>{{2, 5}, {3, 33}}));
  EXPECT_EQ(firstLeadRelease, 240) << "a quarter note sounds for half its length at gate 0.5";
  ASSERT_EQ(leadOnsets.size(), 11u) << "three chord notes, six single notes, B twice";
  EXPECT_EQ(leadOnsets[9], (std::pair<int, double>{71, 3.0}));
  EXPECT_EQ(leadOnsets[10], (std::pair<int, double>{71, 5.0}));
}

TEST(SongScore, NamesTheLineOfEachMistake) {
  const std::string head = "title: T\ntempo: 100\ntime: 3/4\nvoice m \"M\" program 0\nsection A\n";  // 5 lines
  struct Row {
    std::string body;
    const char* says;
  };
  const Row rows[] = {
      {"m: C4q D4q E4q F4q | C4h. | C4h. |\nplay: A\n", "line 6: voice m: bar 1 of the section lasts 1920"},
      {"m: C4h. | C4h | C4h. |\nplay: A\n", "line 6: voice m: bar 2 of the section lasts 960"},
      {"m: C4h. |\nvoice n \"N\" program 1\nn: C3h |\nplay: A\n", "voice n lasts 960 ticks, the section 1440"},
      {"m: H4q |\nplay: A\n", "line 6: bad note 'H4q'"},
      {"m: C4x |\nplay: A\n", "line 6: bad note 'C4x': expected a length"},
      {"m: C4q~ D4q E4q |\nplay: A\n", "line 6: voice m: '~' ties a note to the same pitches"},
      {"m: C4h. |\nplay: A Z\n", "line 7: play names an unknown section 'Z'"},
      {"m: C4h. |\nplay: A*0\n", "line 7: a repeat count must be"},
      {"x: C4h. |\nplay: A\n", "line 6: unknown statement or voice 'x'"},
      {"m: C4h. |\n", "the score has no play order"},
  };
  for (const Row& row : rows) {
    try {
      SongScore::Parse(head + row.body);
      ADD_FAILURE() << row.body << "accepted";
    } catch (const ScoreError& error) {
      EXPECT_NE(std::string(error.what()).find(row.says), std::string::npos) << row.body << error.what();
    }
  }
  EXPECT_THROW(SongScore::Parse("tempo: 100\ntime: 3/4\n"), ScoreError) << "no title";
  EXPECT_THROW(SongScore::Parse("title: T\ntempo: 100\ntime: 3/4\nvoice m \"M\" channel 1\n"), ScoreError)
      << "no program";
}

}  // namespace
