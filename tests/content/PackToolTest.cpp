// The content packer and the sample song, run as the build runs them.
#include <filesystem>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "MidiTrack.h"
#include "RunProgram.h"
#include "TestBytes.h"
#include "content/BinaryContentFile.h"
#include "content/ContentNoteGenerator.h"
#include "content/CryptoHelper.h"
#include "content/NoteGeneration.h"
#include "content/NoteTable.h"
#include "content/PlayableChart.h"

namespace {

namespace fs = std::filesystem;
using hb::test::Bytes;
using hb::test::ProgramRun;
using hb::test::ReadBytes;
using hb::test::WriteBytes;
using hb::tools::MidiFile;
using hb::tools::MidiTrack;
using Velvora::Content::CryptoHelper;
using Velvora::Data::Difficulty;
using Velvora::Data::NoteData;

// A scratch folder per test, removed afterwards.
class PackTool : public ::testing::Test {
 protected:
  // The folder name joins the process id and the test name, so test processes running side by side
  // do not share files. Clearing it first matters when a killed run left a folder behind and its
  // process id comes round again.
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("hopbeat-pack-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path Path(const std::string& name) const { return dir_ / name; }

  // Starts a program from the build folder by its full path, so these tests exercise the built
  // executables and depend on them having been built first.
  static ProgramRun Tool(const std::string& program, const std::vector<std::string>& args) {
    return hb::test::RunProgram(std::string(HB_BUILD_DIR) + "/" + program, args);
  }
  static ProgramRun Pack(const std::vector<std::string>& args) { return Tool("hopbeat-pack", args); }

  fs::path dir_;
};

// A small song that the packer accepts. Times are deltas in ticks: 72 starts at tick 0, 96 at 120
// and 74 at 360. With 480 ticks to a quarter note of 450000 microseconds, 74 starts at 360 / 480 *
// 0.45 = 0.3375 s, which is past the first tenth of a second that a playable chart has to get
// beyond. Each note is closed by a Note On of velocity 0, which MIDI treats as a Note Off.
Bytes PlayableSong() {
  MidiTrack conductor, chart(true);
  conductor.Text(0, 0x03, "Song").Tempo(0, 450000).End();
  chart.NoteOn(0, 0, 72)
      .NoteOn(120, 0, 72, 0)
      .NoteOn(0, 0, 96)
      .NoteOn(240, 0, 96, 0)
      .NoteOn(0, 0, 74)
      .NoteOn(60, 0, 74, 0)
      .End();
  return MidiFile(1, 480, {conductor, chart});
}

// Reads the chart through the game's own loader, so the tool is compared with the game and not
// with a second implementation. The callback fills a local by reference, which relies on it having
// run before LoadFileContent returns. If it is not called, the result is an empty chart.
std::vector<NoteData> GameChart(const Bytes& enciphered, Difficulty difficulty) {
  std::vector<NoteData> chart;
  Velvora::Data::NoteGeneration::LoadFileContent(enciphered, difficulty,
                                                 [&](std::vector<NoteData> n) { chart = std::move(n); }, {});
  return chart;
}

TEST_F(PackTool, PacksAndDecodesBackToTheSameBytes) {
  const Bytes song = PlayableSong();
  WriteBytes(Path("song.mid"), song);

  // Success means status 0 and also silence on the error stream, so a stray warning fails the
  // test.
  const ProgramRun pack = Pack({Path("song.mid"), Path("song.bin")});
  ASSERT_EQ(pack.status, 0) << pack.err;
  EXPECT_EQ(pack.err, "");
  const Bytes packed = ReadBytes(Path("song.bin"));
  EXPECT_EQ(CryptoHelper::DeCryptContentFile(packed), song);

  // The round trip is checked in both directions: the tool's decoder has to agree with the
  // library's, and enciphering the result has to give the packed bytes again. The last check holds
  // only while the same input enciphers to the same output, so a random element in the cipher
  // would break it.
  ASSERT_EQ(Pack({"--decode", Path("song.bin"), Path("back.mid")}).status, 0);
  EXPECT_EQ(ReadBytes(Path("back.mid")), song);
  EXPECT_EQ(CryptoHelper::EnCryptContentFile(ReadBytes(Path("back.mid"))), packed)
      << "re-enciphering reproduces the file";
}

TEST_F(PackTool, PrintsTheChartTheGameBuilds) {
  WriteBytes(Path("song.mid"), PlayableSong());
  ASSERT_EQ(Pack({Path("song.mid"), Path("song.bin")}).status, 0);
  const Bytes packed = ReadBytes(Path("song.bin"));
  // The names differ in form on purpose: a capitalised name, a lower-case one and a number, which
  // stands for the enum value. The tool has to accept all three.
  for (const auto& [name, difficulty] :
       {std::pair{"Easy", Difficulty::Easy}, std::pair{"advanced", Difficulty::Advanced},
        std::pair{"4", Difficulty::SuperHard}}) {
    const ProgramRun run = Pack({"--notes", name, Path("song.bin")});
    ASSERT_EQ(run.status, 0) << name << ": " << run.err;
    EXPECT_EQ(run.out, Velvora::Data::NoteTable::Format(GameChart(packed, difficulty)) + "\n") << name;
  }
  // Only 72 and 74 of the three notes are Easy; 96 belongs to a higher difficulty. Counting
  // newlines gives one for the header and one for each of the two notes.
  const std::string easy = Pack({"--notes", "Easy", Path("song.bin")}).out;
  EXPECT_EQ(std::count(easy.begin(), easy.end(), '\n'), 3) << "the header and two Easy notes";
}

TEST_F(PackTool, RefusesInputTheGameCouldNotUseWithOneLineAndNoOutput) {
  MidiTrack unmatched;
  // The Note Off names 73 while only 72 is sounding, so it has no note to close.
  unmatched.NoteOn(0, 0, 72).NoteOff(10, 0, 73).End();
  WriteBytes(Path("unmatched.mid"), MidiFile(1, 480, {unmatched, MidiTrack().End()}));
  WriteBytes(Path("text.mid"), hb::test::BytesOf("plain text, not MIDI"));
  WriteBytes(Path("empty.mid"), {});
  // Cutting the tail leaves the last track chunk shorter than the length its header declares,
  // while the start of the file still looks like proper MIDI.
  Bytes truncated = PlayableSong();
  truncated.resize(truncated.size() - 4);
  WriteBytes(Path("truncated.mid"), truncated);
  // 48 bytes are three whole 16-byte blocks, so the length alone gives no reason to refuse the
  // file and deciphering gets as far as the padding check.
  WriteBytes(Path("foreign.bin"), Bytes(48, 0x5A));

  // What the game's level set-up refuses is refused here too: no Easy note, notes all at 0 (a tempo
  // of 0), no time division, a note past the longest song.
  MidiTrack advancedOnly(true), easy(true), far;
  advancedOnly.NoteOn(0, 0, 96).NoteOn(120, 0, 96, 0).End();
  // These Easy notes start at ticks 480 and 480 + 120 + 480 = 1080. They would be playable under
  // an ordinary tempo and division, so the two files built from this track are refused only for
  // their tempo of 0 or their division of 0.
  easy.NoteOn(480, 0, 72).NoteOn(120, 0, 72, 0).NoteOn(480, 0, 74).NoteOn(120, 0, 74, 0).End();
  // With one tick per quarter note and a quarter of 0xFFFFFF microseconds, a tick lasts about
  // 16.78 s. The second note starts at tick 1 + 6000 = 6001, roughly 100,680 s in and far beyond
  // the 600 s limit.
  far.Tempo(0, 0xFFFFFF).NoteOn(0, 0, 72).NoteOn(1, 0, 72, 0).NoteOn(6000, 0, 73).NoteOn(1, 0, 73, 0).End();
  MidiTrack tempoZero;
  tempoZero.Tempo(0, 0).End();
  WriteBytes(Path("advanced-only.mid"), MidiFile(1, 480, {MidiTrack().End(), advancedOnly}));
  WriteBytes(Path("tempo-zero.mid"), MidiFile(1, 480, {tempoZero, easy}));
  WriteBytes(Path("no-division.mid"), MidiFile(1, 0, {MidiTrack().End(), easy}));
  WriteBytes(Path("far-note.mid"), MidiFile(1, 1, {MidiTrack().End(), far}));
  // Files the game would not read: not a regular file, larger than it reads, or packing into more.
  ASSERT_EQ(::mkfifo(Path("fifo.mid").c_str(), 0600), 0);
  Bytes big = PlayableSong();
  big.resize(Velvora::Data::PlayableChart::kMaxFileBytes + 1);  // bytes after the last track are not read
  WriteBytes(Path("big.mid"), big);
  // The bound of 1048576 is a multiple of 16, so padding adds a whole extra block and the packed
  // size becomes 1048592. The source itself is still small enough to read, which makes this a
  // different refusal from the one for big.mid.
  big.resize(Velvora::Data::PlayableChart::kMaxFileBytes);  // padding takes it one block past the bound
  WriteBytes(Path("exact.mid"), big);

  // Status 1 stands for an input that was refused and 2 for a command line that makes no sense.
  // The text in says need only occur somewhere in the error line.
  struct Row {
    std::vector<std::string> args;
    int status;
    const char* says;
  };
  // The Hardest row uses a file that cannot be deciphered either, yet expects status 2: the
  // difficulty name has to be checked before the file's content.
  const Row rows[] = {
      {{Path("missing.mid"), Path("out.bin")}, 1, "cannot read"},
      {{Path("text.mid"), Path("out.bin")}, 1, "Not a valid midi file!"},
      {{Path("truncated.mid"), Path("out.bin")}, 1, "Midi Failed to Load!"},
      {{Path("unmatched.mid"), Path("out.bin")}, 1, "no open Note_On"},
      {{Path("empty.mid"), Path("out.bin")}, 1, "empty"},
      {{Path("advanced-only.mid"), Path("out.bin")}, 1, "the Easy chart has no note"},
      {{Path("tempo-zero.mid"), Path("out.bin")}, 1, "every note starts within 0.1 s of the start"},
      {{Path("no-division.mid"), Path("out.bin")}, 1, "no time division"},
      {{Path("far-note.mid"), Path("out.bin")}, 1, "not a time within the 600 s a song may last"},
      {{Path("fifo.mid"), Path("out.bin")}, 1, "not a regular file"},
      {{Path("big.mid"), Path("out.bin")}, 1, "larger than 1048576 bytes"},
      {{Path("exact.mid"), Path("out.bin")}, 1, "packs into 1048592 bytes"},
      {{"--decode", Path("foreign.bin"), Path("out.bin")}, 1, "Padding is invalid and cannot be removed."},
      {{"--notes", "Easy", Path("foreign.bin")}, 1, "cannot be deciphered"},
      {{"--notes", "Hardest", Path("foreign.bin")}, 2, "unknown difficulty"},
      {{"--decode", Path("foreign.bin")}, 2, "--decode needs"},
      {{}, 2, "nothing to do"},
  };
  for (const Row& row : rows) {
    const ProgramRun run = Pack(row.args);
    // The last row has no arguments, and calling front() on an empty vector is undefined, so it
    // gets a label of its own.
    const std::string line = row.args.empty() ? "(no arguments)" : row.args.front();
    EXPECT_EQ(run.status, row.status) << line << ": " << run.err;
    EXPECT_NE(run.err.find(row.says), std::string::npos) << line << ": " << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << line << ": " << run.err;
    EXPECT_EQ(run.out, "") << line;
    // The rows share one output path, so a file left by one row would also fail the rows after it.
    // The first failure reported is the one to look at.
    EXPECT_FALSE(fs::exists(Path("out.bin"))) << line;
  }
  const ProgramRun help = Pack({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("Usage: hopbeat-pack IN.mid OUT.bin"), std::string::npos);
}

// The output is written beside itself and renamed into place: a refused input, a write that fails
// part-way (a file size limit here) or an output that is a folder leave what was there untouched,
// and no temporary file stays behind.
TEST_F(PackTool, AFailedPackLeavesAnExistingOutputAsItWas) {
  // The song has to be long enough to outgrow the size limit below. Notes start at tick 240, or
  // 0.25 s, and follow every 180 ticks, or 0.1875 s, so all 400 lie within the playable range and
  // the write is the only thing that can fail.
  MidiTrack conductor, chart(true);
  conductor.Tempo(0, 500000).End();
  for (int i = 0; i < 400; ++i)
    chart.NoteOn(i == 0 ? 240 : 120, 0, static_cast<std::uint8_t>(72 + i % 5))
        .NoteOn(60, 0, static_cast<std::uint8_t>(72 + i % 5), 0);
  chart.End();
  const Bytes song = MidiFile(1, 480, {conductor, chart});
  // Guards the set-up: a song that fits under the limit would pack successfully and the part-way
  // failure would not be tested.
  ASSERT_GT(song.size(), 2048u);
  WriteBytes(Path("song.mid"), song);
  WriteBytes(Path("empty.mid"), {});
  const Bytes old = hb::test::BytesOf("the output of an earlier pack");
  WriteBytes(Path("out.bin"), old);
  fs::create_directory(Path("folder.bin"));

  EXPECT_EQ(Pack({Path("empty.mid"), Path("out.bin")}).status, 1);
  EXPECT_EQ(ReadBytes(Path("out.bin")), old) << "a refused input";

  // A 1 KiB file size limit: the write fails after its first kibibyte (EFBIG, the signal ignored).
  const std::string limited = "ulimit -f 1; trap '' XFSZ; exec '" + std::string(HB_BUILD_DIR) + "/hopbeat-pack' '" +
                              Path("song.mid").string() + "' '" + Path("out.bin").string() + "' 2>'" +
                              Path("stderr").string() + "'";
  const int raw = std::system(limited.c_str());
  // system() returns a wait status, not an exit code. This check tells a normal exit from death by
  // a signal, and WEXITSTATUS has meaning only after it.
  ASSERT_TRUE(WIFEXITED(raw));
  EXPECT_EQ(WEXITSTATUS(raw), 1);
  const Bytes err = ReadBytes(Path("stderr"));
  EXPECT_NE(std::string(err.begin(), err.end()).find("cannot write"), std::string::npos);
  EXPECT_EQ(ReadBytes(Path("out.bin")), old) << "a write that failed part-way";

  EXPECT_EQ(Pack({Path("song.mid"), Path("folder.bin")}).status, 1);
  EXPECT_TRUE(fs::is_directory(Path("folder.bin"))) << "an output that is a folder";

  int others = 0;
  for (const auto& entry : fs::directory_iterator(dir_)) {
    const std::string name = entry.path().filename().string();
    // Lists the names that may be here; stderr comes from the redirection above. Whatever else is
    // found counts as one leftover, so a test file added to this folder has to be added to the
    // list too.
    others += name != "song.mid" && name != "empty.mid" && name != "out.bin" && name != "folder.bin" &&
              name != "stdout" && name != "stderr";
  }
  EXPECT_EQ(others, 0) << "a temporary file was left behind";

  ASSERT_EQ(Pack({Path("song.mid"), Path("out.bin")}).status, 0);
  EXPECT_EQ(CryptoHelper::DeCryptContentFile(ReadBytes(Path("out.bin"))), song);
  // The mask can be read only by setting it, so it is set to 0 and put back at once. A mask of
  // 022, for example, gives 0644. A temporary file created for its owner alone and renamed without
  // a change of mode would fail here.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  EXPECT_EQ(fs::status(Path("out.bin")).permissions(), static_cast<fs::perms>(0666 & ~mask));
}

// An output that is not a file to replace is written into: a pipe gets the bytes and stays a
// pipe, and a link keeps pointing at the file it names, which gets the new content.
TEST_F(PackTool, WritesIntoAPipeAndThroughALinkWithoutReplacingThem) {
  const Bytes song = PlayableSong();
  WriteBytes(Path("song.mid"), song);
  ASSERT_EQ(Pack({Path("song.mid"), Path("song.bin")}).status, 0);

  ASSERT_EQ(::mkfifo(Path("pipe").c_str(), 0600), 0);
  // Without O_NONBLOCK this open would wait for a writer that is started only on the next line.
  // With a reader already present, the tool's own open for writing does not wait either.
  const int reader = ::open(Path("pipe").c_str(), O_RDONLY | O_NONBLOCK);  // the pipe has a reader
  ASSERT_GE(reader, 0);
  const ProgramRun decode = Pack({"--decode", Path("song.bin"), Path("pipe")});
  // The 16 spare bytes make surplus output visible: a buffer of exactly the song's size would hide
  // anything written after it.
  Bytes got(song.size() + 16);
  // One read is enough because the tool has already finished and the short song fits in the pipe's
  // buffer, where it stays while the reader is open.
  const ssize_t n = ::read(reader, got.data(), got.size());
  ::close(reader);
  EXPECT_EQ(decode.status, 0) << decode.err;
  // symlink_status examines the entry itself without following a link, so a pipe replaced by
  // something else is noticed.
  EXPECT_TRUE(fs::is_fifo(fs::symlink_status(Path("pipe"))));
  // A failed read returns -1. It is turned into an empty result, so the comparison fails cleanly
  // instead of resizing to a huge number.
  got.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
  EXPECT_EQ(got, song) << "what the reader of the pipe got";

  // The target starts with other content, so the final comparison shows that the new bytes arrived
  // through the link.
  WriteBytes(Path("real.mid"), hb::test::BytesOf("older"));
  fs::create_symlink(Path("real.mid"), Path("link.mid"));
  ASSERT_EQ(Pack({"--decode", Path("song.bin"), Path("link.mid")}).status, 0);
  EXPECT_TRUE(fs::is_symlink(Path("link.mid")));
  EXPECT_EQ(ReadBytes(Path("real.mid")), song);
}

TEST_F(PackTool, TheSampleSongSourceIsTheGeneratorsOutputAndIsPackedIntoTheBuild) {
  ASSERT_EQ(Tool("hopbeat-sample-song", {Path("sample.mid")}).status, 0);
  const Bytes source = ReadBytes(HB_SOURCE_DIR "/assets/songs/Content_Sample.mid");
  // The song is kept in the source tree as well as generated, and this comparison ties the two
  // together: a change to the generator needs a fresh copy of the file.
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
  // The casts rely on the difficulties being numbered 0 to 4 without gaps. Each chart needs more
  // than 10 notes, and each note's number has to map back to the difficulty it was loaded for, so
  // a note sorted into the wrong chart is caught.
  for (int d = 0; d < 5; ++d) {
    const auto chart = GameChart(packed, static_cast<Difficulty>(d));
    EXPECT_GT(chart.size(), 10u) << "difficulty " << d;
    for (const NoteData& note : chart)
      EXPECT_EQ(Velvora::Data::ContentNoteGenerator::GetSuitableDifficulty(static_cast<std::uint8_t>(note.nodeID)),
                static_cast<Difficulty>(d));
  }
}

}  // namespace
