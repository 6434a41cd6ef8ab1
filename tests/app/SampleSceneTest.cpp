// The content sample scene end to end: the lines it logs for the shipped sample song, and how a
// missing or corrupt file ends the run.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TestBytes.h"
#include "app/SampleDriver.h"
#include "content/NoteGeneration.h"
#include "content/NoteTable.h"
#include "platform/io/Log.h"
#include "platform/scene/Engine.h"
#include "scenes/GameScenes.h"

namespace {

// Runs the Sample scene until it asks to quit, then compares its exit code and captured log with
// what the content file should give. For the shipped song the expected lines are built here by
// decoding the same file separately, so the scene is held to the decoder and the table formatter.
// For a missing or damaged file only the failure is checked: exit code 1 and an error as the last
// line.
const std::string kShippedAssets = std::string(HB_BUILD_DIR) + "/assets/StreamingAssets";

struct SampleRun {
  int exitCode = -1;
  std::vector<hb::LogEntry> log;
};

// The capture starts before the engine, and the inner block destroys the engine before the entries
// are copied, so lines logged during start and shutdown are included.
SampleRun RunSample(const std::string& assetsDir) {
  hb::LogCapture capture;
  SampleRun run;
  {
    hb::Engine engine({.streamingAssetsPath = assetsDir});
    hb::scenes::RegisterAll(engine.Scenes());
    engine.LoadScene("Sample");
    hb::GameObject& driver = hb::GameObject::Create("[SampleDriver]");
    driver.AddComponent<hb::app::SampleDriver>();
    engine.DontDestroyOnLoad(driver);
    // Running out of the 600 frames also returns, so the check below tells a real quit from a
    // scene that hangs.
    run.exitCode = engine.Run(600);
    EXPECT_TRUE(engine.QuitRequested()) << "the sample scene never finished";
  }
  run.log = capture.Entries();
  return run;
}

TEST(SampleScene, LogsTheAdvancedChartOfTheShippedSampleInItsExactLines) {
  const std::string path = kShippedAssets + "/Content_Sample.bin";
  std::vector<std::uint8_t> bytes = hb::test::ReadBytes(path);
  ASSERT_FALSE(bytes.empty()) << path;
  std::vector<Velvora::Data::NoteData> advanced;
  Velvora::Data::NoteGeneration::LoadFileContent(
      bytes, Velvora::Data::Difficulty::Advanced,
      [&](std::vector<Velvora::Data::NoteData> n) { advanced = std::move(n); }, {});
  // Without notes the table comparison would prove little.
  ASSERT_FALSE(advanced.empty()) << "the sample song has no Advanced notes";

  SampleRun run = RunSample(kShippedAssets);
  EXPECT_EQ(run.exitCode, 0);
  // Order, type and spelling are all matched, so rewording a line in the scene means changing it
  // here too.
  std::vector<std::pair<hb::LogType, std::string>> expected = {
      {hb::LogType::Log, "Load Content In:" + path},
      {hb::LogType::Warning, "Size Of File:" + std::to_string(bytes.size())},
      {hb::LogType::Warning, "Here is the result of Content Tool"},
      {hb::LogType::Warning,
       "Each Note of content 2 important key are: <timeAppear>: Time It Appeare and  <stingIndex>: line index (max=5 "
       "line)"},
      {hb::LogType::Warning, Velvora::Data::NoteTable::Format(advanced)},
  };
  // An extra line fails here, and a short log stops before the loop indexes past its end.
  ASSERT_EQ(run.log.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(run.log[i].type, expected[i].first) << "line " << i;
    EXPECT_EQ(run.log[i].text, expected[i].second) << "line " << i;
  }
  // The table is the header and one row per Advanced note, lanes within an octave.
  const std::string& table = run.log.back().text;
  EXPECT_EQ(table.rfind("ID\tIndex\t TimeAppear:", 0), 0u);
  // Three notes would make a header and three rows, four lines with three breaks, so no break
  // follows the last row.
  EXPECT_EQ(static_cast<size_t>(std::count(table.begin(), table.end(), '\n')), advanced.size());
}

TEST(SampleScene, AMissingOrCorruptFileWritesTheErrorLineAndFails) {
  auto dir = std::filesystem::temp_directory_path() / "hopbeat-sample-scene";
  std::filesystem::remove_all(dir);
  // The folder starts empty, which is the missing-file case.
  std::filesystem::create_directories(dir);

  SampleRun missing = RunSample(dir.string());
  EXPECT_EQ(missing.exitCode, 1);
  ASSERT_FALSE(missing.log.empty());
  EXPECT_EQ(missing.log.back().type, hb::LogType::Error);
  EXPECT_EQ(missing.log.back().text.rfind("Error:Cannot read", 0), 0u) << missing.log.back().text;

  for (const std::string& garbage : {std::string(32, 'x'), std::string(5, '\0'), std::string()}) {
    // Opening truncates, so each content replaces the one before. The temporary stream closes at
    // the end of the statement, so the bytes are written before the scene reads them.
    std::ofstream(dir / "Content_Sample.bin", std::ios::binary) << garbage;
    SampleRun corrupt = RunSample(dir.string());
    EXPECT_EQ(corrupt.exitCode, 1);
    ASSERT_FALSE(corrupt.log.empty());
    EXPECT_EQ(corrupt.log.back().type, hb::LogType::Error);
    EXPECT_EQ(corrupt.log.back().text.rfind("Error:", 0), 0u);
    // The result heading must not appear when decoding fails.
    EXPECT_FALSE(std::any_of(corrupt.log.begin(), corrupt.log.end(),
                             [](const hb::LogEntry& e) { return e.text == "Here is the result of Content Tool"; }));
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
