// The content packer and the sample song, run as the build runs them.
#include <unistd.h>

#include <filesystem>

#include <gtest/gtest.h>

#include "MidiTrack.h"
#include "RunProgram.h"
#include "TestBytes.h"
#include "content/BinaryContentFile.h"
#include "content/ContentNoteGenerator.h"
#include "content/CryptoHelper.h"
#include "content/NoteGeneration.h"
#include "content/NoteTable.h"

namespace {

namespace fs = std::filesystem;
using hbtest::Bytes;
using hbtest::ProgramRun;
using hbtest::ReadBytes;
using hbtest::WriteBytes;
using hbtools::MidiFile;
using hbtools::MidiTrack;
using Velvora::Content::CryptoHelper;
using Velvora::Data::Difficulty;
using Velvora::Data::NoteData;

// A scratch folder per test, removed afterwards.
class PackTool : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("hopbeat-pack-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path Path(const std::string& name) const { return dir_ / name; }

  static ProgramRun Tool(const std::string& program, const std::vector<std::string>& args) {
    return hbtest::RunProgram(std::string(HB_BUILD_DIR) + "/" + program, args);
  }
  static ProgramRun Pack(const std::vector<std::string>& args) { return Tool("hopbeat-pack", args); }

  fs::path dir_;
};

Bytes PlayableSong() {
  MidiTrack conductor, chart(true);
  conductor.Text(0, 0x03, "Song").Tempo(0, 450000).End();
  chart.NoteOn(0, 0, 72).NoteOn(120, 0, 72, 0).NoteOn(0, 0, 96).NoteOn(240, 0, 96, 0).NoteOn(0, 0, 74).NoteOn(60, 0, 74, 0).End();
  return MidiFile(1, 480, {conductor, chart});
}

std::vector<NoteData> GameChart(const Bytes& enciphered, Difficulty difficulty) {
  std::vector<NoteData> chart;
  Velvora::Data::NoteGeneration::LoadFileContent(enciphered, difficulty, [&](std::vector<NoteData> n) { chart = std::move(n); }, {});
  return chart;
}

TEST_F(PackTool, PacksAndDecodesBackToTheSameBytes) {
  const Bytes song = PlayableSong();
  WriteBytes(Path("song.mid"), song);

  const ProgramRun pack = Pack({Path("song.mid"), Path("song.bin")});
  ASSERT_EQ(pack.status, 0) << pack.err;
  EXPECT_EQ(pack.err, "");
  const Bytes packed = ReadBytes(Path("song.bin"));
  EXPECT_EQ(CryptoHelper::DeCryptContentFile(packed), song);

  ASSERT_EQ(Pack({"--decode", Path("song.bin"), Path("back.mid")}).status, 0);
  EXPECT_EQ(ReadBytes(Path("back.mid")), song);
  EXPECT_EQ(CryptoHelper::EnCryptContentFile(ReadBytes(Path("back.mid"))), packed) << "re-enciphering reproduces the file";
}

TEST_F(PackTool, PrintsTheChartTheGameBuilds) {
  WriteBytes(Path("song.mid"), PlayableSong());
  ASSERT_EQ(Pack({Path("song.mid"), Path("song.bin")}).status, 0);
  const Bytes packed = ReadBytes(Path("song.bin"));
  for (const auto& [name, difficulty] : {std::pair{"Easy", Difficulty::Easy}, std::pair{"advanced", Difficulty::Advanced},
                                         std::pair{"4", Difficulty::SuperHard}}) {
    const ProgramRun run = Pack({"--notes", name, Path("song.bin")});
    ASSERT_EQ(run.status, 0) << name << ": " << run.err;
    EXPECT_EQ(run.out, Velvora::Data::NoteTable::Format(GameChart(packed, difficulty)) + "\n") << name;
  }
  const std::string easy = Pack({"--notes", "Easy", Path("song.bin")}).out;
  EXPECT_EQ(std::count(easy.begin(), easy.end(), '\n'), 3) << "the header and two Easy notes";
}

TEST_F(PackTool, RefusesInputTheGameCouldNotUseWithOneLineAndNoOutput) {
  MidiTrack unmatched;
  unmatched.NoteOn(0, 0, 72).NoteOff(10, 0, 73).End();
  WriteBytes(Path("unmatched.mid"), MidiFile(1, 480, {unmatched, MidiTrack().End()}));
  WriteBytes(Path("text.mid"), hbtest::BytesOf("plain text, not MIDI"));
  WriteBytes(Path("empty.mid"), {});
  Bytes truncated = PlayableSong();
  truncated.resize(truncated.size() - 4);
  WriteBytes(Path("truncated.mid"), truncated);
  WriteBytes(Path("foreign.bin"), Bytes(48, 0x5A));

  struct Row {
    std::vector<std::string> args;
    int status;
    const char* says;
  };
  const Row rows[] = {
      {{Path("missing.mid"), Path("out.bin")}, 1, "cannot read"},
      {{Path("text.mid"), Path("out.bin")}, 1, "Not a valid midi file!"},
      {{Path("truncated.mid"), Path("out.bin")}, 1, "Midi Failed to Load!"},
      {{Path("unmatched.mid"), Path("out.bin")}, 1, "no open Note_On"},
      {{Path("empty.mid"), Path("out.bin")}, 1, "empty"},
      {{"--decode", Path("foreign.bin"), Path("out.bin")}, 1, "Padding is invalid and cannot be removed."},
      {{"--notes", "Easy", Path("foreign.bin")}, 1, "cannot be deciphered"},
      {{"--notes", "Hardest", Path("foreign.bin")}, 2, "unknown difficulty"},
      {{"--decode", Path("foreign.bin")}, 2, "--decode needs"},
      {{}, 2, "nothing to do"},
  };
  for (const Row& row : rows) {
    const ProgramRun run = Pack(row.args);
    const std::string line = row.args.empty() ? "(no arguments)" : row.args.front();
    EXPECT_EQ(run.status, row.status) << line << ": " << run.err;
    EXPECT_NE(run.err.find(row.says), std::string::npos) << line << ": " << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << line << ": " << run.err;
    EXPECT_EQ(run.out, "") << line;
    EXPECT_FALSE(fs::exists(Path("out.bin"))) << line;
  }
  const ProgramRun help = Pack({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("Usage: hopbeat-pack IN.mid OUT.bin"), std::string::npos);
}

TEST_F(PackTool, TheSampleSongSourceIsTheGeneratorsOutputAndIsPackedIntoTheBuild) {
  ASSERT_EQ(Tool("hopbeat-sample-song", {Path("sample.mid")}).status, 0);
  const Bytes source = ReadBytes(HB_SOURCE_DIR "/assets/songs/Content_Sample.mid");
  EXPECT_EQ(ReadBytes(Path("sample.mid")), source)
      << "assets/songs/Content_Sample.mid is stale: run hopbeat-sample-song and commit its output";

  const Bytes packed = ReadBytes(HB_BUILD_DIR "/assets/StreamingAssets/Content_Sample.bin");
  ASSERT_FALSE(packed.empty()) << "the build packs every song";
  EXPECT_EQ(CryptoHelper::DeCryptContentFile(packed), source);

  using namespace Velvora::Synth::BinaryContent;
  const BinaryContentFile file(source);
  EXPECT_GE(file.tracks.size(), 2u);
  EXPECT_FALSE(file.getAllMidiEventsofType(BinaryContentHelper::MidiChannelEvent::None,
                                           BinaryContentHelper::MidiMetaEvent::Tempo, true)
                   .empty());
  for (int d = 0; d < 5; ++d) {
    const auto chart = GameChart(packed, static_cast<Difficulty>(d));
    EXPECT_GT(chart.size(), 10u) << "difficulty " << d;
    for (const NoteData& note : chart)
      EXPECT_EQ(Velvora::Data::ContentNoteGenerator::GetSuitableDifficulty(static_cast<std::uint8_t>(note.nodeID)),
                static_cast<Difficulty>(d));
  }
}

}  // namespace
