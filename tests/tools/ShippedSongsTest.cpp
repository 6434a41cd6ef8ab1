// Every song the game ships: its music, its score, its packed charts and its manifest line.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <smf.h>

#include "SongScore.h"
#include "TestBytes.h"
#include "content/ContentNoteGenerator.h"
#include "content/NoteGeneration.h"
#include "platform/audio/MusicLoudness.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;
using hb::test::ReadBytes;
using Velvora::Data::ContentNoteGenerator;
using Velvora::Data::Difficulty;
using Velvora::Data::NoteData;
using Velvora::Data::NoteDataType;

const fs::path kSongs = fs::path(HB_SOURCE_DIR) / "assets/songs";
const fs::path kPacked = fs::path(HB_BUILD_DIR) / "assets/StreamingAssets";

std::string Text(const fs::path& path) {
  const Bytes bytes = ReadBytes(path);
  return {bytes.begin(), bytes.end()};
}

nlohmann::json Manifest() { return nlohmann::json::parse(Text(kSongs / "songs.json")); }

// The songs of the catalogue, in its order: the music the build charts.
std::vector<std::string> Shipped() {
  std::vector<std::string> names;
  for (const nlohmann::json& song : Manifest()) names.push_back(song.at("name").get<std::string>());
  return names;
}

struct SmfDelete {
  void operator()(smf_t* smf) const { smf_delete(smf); }
};

// What an independent MIDI reader finds in a music file.
struct MusicFacts {
  double seconds = 0;
  double tuneStarts = -1;  // the first note of the track named "Melody"
  std::string title;       // the first track's name
  int tempoEvents = 0;
  int instrumentTracks = 0;  // tracks with a program change and notes
};

MusicFacts ReadMusic(const fs::path& path) {
  Bytes bytes = ReadBytes(path);
  std::unique_ptr<smf_t, SmfDelete> smf(smf_load_from_memory(bytes.data(), static_cast<int>(bytes.size())));
  MusicFacts facts;
  if (!smf) return facts;
  facts.seconds = smf_get_length_seconds(smf.get());
  for (int t = 1; t <= smf->number_of_tracks; ++t) {
    const smf_track_t* track = smf_get_track_by_number(smf.get(), t);
    bool program = false, notes = false;
    bool melody = false;  // named so by its track-name event, which comes before its notes
    for (int e = 1; e <= track->number_of_events; ++e) {
      const smf_event_t* event = smf_track_get_event_by_number(track, e);
      const unsigned char* b = event->midi_buffer;
      if (b[0] == 0xFF && b[1] == 0x51) ++facts.tempoEvents;
      if (b[0] == 0xFF && b[1] == 0x03) {
        std::unique_ptr<char, decltype(&free)> text(smf_event_extract_text(event), &free);
        if (text && t == 1 && facts.title.empty()) facts.title = text.get();
        if (text) melody = std::string(text.get()) == "Melody";
      }
      program |= (b[0] & 0xF0) == 0xC0;
      const bool noteOn = (b[0] & 0xF0) == 0x90 && event->midi_buffer_length == 3 && b[2] > 0;
      if (melody && noteOn && facts.tuneStarts < 0) facts.tuneStarts = event->time_seconds;
      notes |= noteOn;
    }
    facts.instrumentTracks += program && notes;
  }
  return facts;
}

std::vector<NoteData> GameChart(const Bytes& packed, Difficulty difficulty) {
  std::vector<NoteData> notes;
  Velvora::Data::NoteGeneration::LoadFileContent(packed, difficulty,
                                                 [&](std::vector<NoteData> n) { notes = std::move(n); }, {});
  return notes;
}

TEST(ShippedSongs, EachIsItsScoreAsMusicOfOneToTwoAndAHalfMinutesOnTwoInstrumentsOrMore) {
  ASSERT_GE(Shipped().size(), 8u);
  for (const std::string& name : Shipped()) {
    SCOPED_TRACE(name);
    EXPECT_EQ(name.find(' '), std::string::npos);
    const fs::path source = kSongs / (name + ".mid");
    const MusicFacts music = ReadMusic(source);
    EXPECT_GE(music.seconds, 60.0);
    EXPECT_LE(music.seconds, 150.0);
    EXPECT_GE(music.instrumentTracks, 2);
    EXPECT_GE(music.tempoEvents, 1);
    EXPECT_FALSE(music.title.empty());

    const Bytes midi = ReadBytes(source);
    EXPECT_EQ(hb::tools::SongScore::Parse(Text(kSongs / "scores" / (name + ".score"))).ToMidi(), midi)
        << "assets/songs/" << name << ".mid is stale: compile its score with hopbeat-score and commit both";
    EXPECT_EQ(ReadBytes(kPacked / (name + ".mid")), midi) << "the build hands the music to the synthesiser unchanged";
  }
}

TEST(ShippedSongs, EachPackedChartLoadsForEveryDifficultyAndEasyIsPlayable) {
  for (const std::string& name : Shipped()) {
    SCOPED_TRACE(name);
    const Bytes packed = ReadBytes(kPacked / (name + ".bin"));
    ASSERT_FALSE(packed.empty()) << "the build packs every song";
    const double seconds = ReadMusic(kSongs / (name + ".mid")).seconds;
    std::size_t below = 0;
    for (int d = 0; d < 5; ++d) {
      const auto chart = GameChart(packed, static_cast<Difficulty>(d));
      EXPECT_GT(chart.size(), below) << "difficulty " << d << " is denser than the one below";
      below = chart.size();
      for (const NoteData& note : chart) {
        EXPECT_GE(note.nodeID, ContentNoteGenerator::lowestNotes[d]);
        EXPECT_LE(note.nodeID, ContentNoteGenerator::highestNotes[d]);
        EXPECT_LT(note.timeAppear, seconds);
      }
    }
    const auto easy = GameChart(packed, Difficulty::Easy);
    std::set<int> lanes;
    std::size_t held = 0;
    for (std::size_t i = 0; i < easy.size(); ++i) {
      lanes.insert(easy[i].stringIndex);
      held += easy[i].type == NoteDataType::Multi;
      if (i > 0) {
        EXPECT_GE(easy[i].timeAppear - easy[i - 1].timeAppear, 0.3f) << "Easy note " << i;
      }
    }
    EXPECT_GT(held, 0u) << "the long notes of the tune are held";
    EXPECT_EQ(lanes.size(), 5u);
  }
}

// The start tap starts the music; the game fills the time before the first note with single
// columns that the shoes land on standing closed. Two seconds of them come before the first
// column that needs steering, and the tune itself begins after an introduction at least as long.
TEST(ShippedSongs, EachPlayedChartBeginsTwoSecondsAfterTheStartTapAndItsTuneNoEarlier) {
  for (const std::string& name : Shipped()) {
    SCOPED_TRACE(name);
    const auto easy = GameChart(ReadBytes(kPacked / (name + ".bin")), Difficulty::Easy);
    ASSERT_FALSE(easy.empty());
    const auto first = std::min_element(
        easy.begin(), easy.end(), [](const NoteData& a, const NoteData& b) { return a.timeAppear < b.timeAppear; });
    EXPECT_GE(first->timeAppear, 2.0f) << "the played chart's first note";
    const MusicFacts music = ReadMusic(kSongs / (name + ".mid"));
    EXPECT_GE(music.tuneStarts, 2.0) << "the tune would lose its first notes to the lead-in";
  }
}

// Every song's music as the game loads it: measured by the build, and played at -16 LUFS
// integrated (within 1 LU) with its true peak at -1 dBTP or below.
TEST(ShippedSongs, EachSongsMusicIsMeasuredAndHeardAtTheCommonLoudnessUnderThePeakCeiling) {
  int measured = 0;
  for (const auto& entry : fs::directory_iterator(kPacked)) {
    if (entry.path().extension() != ".mid") continue;
    SCOPED_TRACE(entry.path().filename().string());
    const auto figures = hb::MusicLoudness::Read(hb::MusicLoudness::FileBeside(entry.path()));
    ASSERT_TRUE(figures) << "no loudness figures beside the music";
    EXPECT_NEAR(figures->HeardLufs(), hb::MusicLoudness::kTargetLufs, 1.0);
    EXPECT_LE(figures->HeardPeakDbtp(), -1.0);
    EXPECT_LT(figures->loudnessLufs, -20.0)
        << "the synthesiser's own level is far quieter; a figure this loud is wrong";
    ++measured;
  }
  EXPECT_GE(measured, static_cast<int>(Shipped().size()));
}

TEST(ShippedSongs, TheManifestListsEveryMusicFileOnceWithItsTitleAndAPreviewInsideIt) {
  const nlohmann::json manifest = Manifest();
  ASSERT_TRUE(manifest.is_array());
  std::set<std::string> listed;
  for (const nlohmann::json& song : manifest) {
    const std::string name = song.at("name").get<std::string>();
    SCOPED_TRACE(name);
    EXPECT_TRUE(listed.insert(name).second) << "listed twice";
    const MusicFacts music = ReadMusic(kSongs / (name + ".mid"));
    EXPECT_EQ(song.at("title").get<std::string>(), music.title) << "the player sees the title the music carries";
    const double preview = song.at("preview").get<double>();
    EXPECT_GE(preview, 0.0);
    EXPECT_LT(preview, music.seconds);
  }
  // Music left out of the manifest would be packed as if its notes were charts.
  for (const auto& entry : fs::directory_iterator(kSongs))
    if (entry.path().extension() == ".mid" && ReadMusic(entry.path()).instrumentTracks > 0) {
      EXPECT_TRUE(listed.count(entry.path().stem().string())) << entry.path() << " is music missing from songs.json";
    }
  EXPECT_EQ(Text(kPacked / "songs.json"), Text(kSongs / "songs.json"));
}

}  // namespace
