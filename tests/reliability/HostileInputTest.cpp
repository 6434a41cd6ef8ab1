// Every file the game reads, truncated, empty, huge or garbage: a clear error or the specified
// fallback, never a crash. Song content, the settings text, the remote-configuration file, images.
#include <cstdint>
#include <exception>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TempDataFolder.h"
#include "TestBytes.h"
#include "content/BinaryContentFile.h"
#include "content/CryptoHelper.h"
#include "content/NoteGeneration.h"
#include "platform/io/ImageCodec.h"
#include "platform/io/JsonMapper.h"
#include "platform/io/Log.h"
#include "platform/scene/Engine.h"
#include "platform/sdk/FirebaseSdk.h"
#include "services/InitialSettingData.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
namespace fs = std::filesystem;

using hb::test::ReadBytes;
using hb::test::ReadText;

Bytes Garbage(std::size_t size, std::uint32_t seed) {
  std::mt19937 random(seed);
  Bytes bytes(size);
  for (auto& b : bytes) b = static_cast<std::uint8_t>(random());
  return bytes;
}

const fs::path kPackedSong = fs::path(HB_BUILD_DIR) / "assets/StreamingAssets/Content_Sample.bin";

// The stored file cut anywhere, empty, random or a megabyte long: the caller gets an error (the
// cipher's or the reader's) and no callback runs.
TEST(HostileInput, SongContentThatIsNotAWholeFileRaisesAnErrorAndCallsNothingBack) {
  const Bytes packed = ReadBytes(kPackedSong);
  ASSERT_GT(packed.size(), 64u);
  std::vector<Bytes> files = {Bytes{}, Garbage(4096, 1), Garbage(1 << 20, 2)};
  for (std::size_t cut = 1; cut < packed.size(); cut += 7) files.emplace_back(packed.begin(), packed.begin() + cut);
  for (const Bytes& file : files) {
    int callbacks = 0;
    std::string error;
    try {
      Velvora::Data::NoteGeneration::LoadFileContent(
          file, Velvora::Data::Difficulty::Easy, [&](auto) { ++callbacks; }, [&](const std::string&) { ++callbacks; });
    } catch (const std::exception& e) {
      error = e.what();
    }
    EXPECT_FALSE(error.empty()) << file.size() << " bytes gave no error";
    EXPECT_EQ(callbacks, 0) << file.size() << " bytes";
  }
}

// The plain content cut at every byte: always the reader's one error, never a partial file.
TEST(HostileInput, PlainContentCutAnywhereIsRefusedByTheReader) {
  const Bytes plain = Velvora::Content::CryptoHelper::DeCryptContentFile(ReadBytes(kPackedSong));
  ASSERT_NO_THROW(Velvora::Synth::BinaryContent::BinaryContentFile{plain});
  for (std::size_t cut = 0; cut < plain.size(); ++cut) {
    const Bytes part(plain.begin(), plain.begin() + cut);
    try {
      Velvora::Synth::BinaryContent::BinaryContentFile file(part);
      ADD_FAILURE() << "a file cut at " << cut << " of " << plain.size() << " bytes was read";
    } catch (const std::exception& e) {
      EXPECT_STREQ(e.what(), "Midi Failed to Load!") << "cut at " << cut;
    }
  }
}

// The settings text: anything that is not a whole JSON object gives no record (the bootstrap then
// starts no service and warns once); a huge but whole one reads.
TEST(HostileInput, SettingsTextThatIsNotAWholeObjectGivesNoRecord) {
  using Velvora::Utils::InitialSettingData;
  const std::string shipped = ReadText(fs::path(HB_SOURCE_DIR) / "assets/BuildGame/BuildSetting.json");
  ASSERT_TRUE(hb::JsonMapper::FromJson<InitialSettingData>(shipped));
  const Bytes noise = Garbage(1 << 16, 3);
  std::vector<std::string> bad = {"", std::string(noise.begin(), noise.end()),
                                  std::string(200000, '[') + std::string(200000, ']'), "{\"is_banner_active\": tru"};
  for (std::size_t cut = 0; cut + 1 < shipped.size(); ++cut)
    if (shipped.find_first_not_of(" \n\r\t", cut) != std::string::npos) bad.push_back(shipped.substr(0, cut));
  for (const std::string& text : bad)
    EXPECT_FALSE(hb::JsonMapper::FromJson<InitialSettingData>(text)) << text.substr(0, 80);

  const std::string hugeKey(4 << 20, 'k');
  const auto huge = hb::JsonMapper::FromJson<InitialSettingData>("{\"ironsrc_android_key\":\"" + hugeKey + "\"}");
  ASSERT_TRUE(huge);
  EXPECT_EQ(huge->ironsrc_android_key, hugeKey);
  EXPECT_TRUE(huge->is_banner_active);  // the rest keeps its defaults
}

// The remote-configuration file: a fetch of anything that is not a JSON object faults, and the
// defaults stay the values the game reads.
TEST(HostileInput, RemoteConfigurationThatIsNotAnObjectFaultsAndTheDefaultsStay) {
  const std::string shipped = ReadText(fs::path(HB_SOURCE_DIR) / "assets/RemoteConfig/remote_config.json");
  const Bytes noise = Garbage(1 << 16, 4);
  struct Case {
    std::optional<std::string> file;  // absent: no file at all
    bool good;
  };
  std::vector<Case> cases = {{std::nullopt, false},
                             {"", false},
                             {std::string(noise.begin(), noise.end()), false},
                             {shipped.substr(0, shipped.size() / 2), false},
                             {std::string(100000, '[') + std::string(100000, ']'), false},
                             {"{\"zel_test_value\":\"" + std::string(2 << 20, 'v') + "\"}", true}};
  for (const Case& c : cases) {
    hb::test::TempDataFolder data;
    hb::Engine engine(hb::test::ConfigWithData(data));
    hb::sdk::FirebaseSdk& sdk = hb::sdk::FirebaseSdk::Current();
    sdk.SetLatency(0);
    sdk.SetDefaults({{"zel_test_value", std::string("default value")}});
    const fs::path file = data.Path() / "server.json";
    if (c.file) std::ofstream(file, std::ios::binary) << *c.file;
    sdk.SetServerFile(file);
    hb::sdk::TaskStatus status = hb::sdk::TaskStatus::Canceled;
    sdk.FetchAsync(0, [&](hb::sdk::TaskStatus s) { status = s; });
    ASSERT_TRUE(sdk.WaitForIdle(10));
    sdk.ActivateFetched();
    const std::string value = sdk.GetValue("zel_test_value").StringValue();
    const std::string what = c.file ? c.file->substr(0, 40) : "(no file)";
    if (c.good) {
      EXPECT_EQ(status, hb::sdk::TaskStatus::RanToCompletion) << what;
      EXPECT_EQ(value.size(), std::size_t{2 << 20}) << what;
    } else {
      EXPECT_EQ(status, hb::sdk::TaskStatus::Faulted) << what;
      EXPECT_EQ(sdk.Info().lastFetchStatus, hb::sdk::LastFetchStatus::Failure) << what;
      EXPECT_EQ(value, "default value") << what;
    }
  }
}

// A remote value nested past the depth limit fails the fetch with the reason in the log (the
// stand-in used to serve any such value as its JSON text, and the recursive writer overflowed its
// worker thread's stack at 100,000 levels); one within the limit is served as its compact text.
TEST(HostileInput, RemoteValuesNestedPastTheDepthLimitFailTheFetchAndNeverCrashIt) {
  auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
  // The document itself is one level: the value may have 255.
  const int deepest = hb::JsonMapper::kMaxDepth - 1;
  struct Case {
    int depth;
    bool served;
  };
  for (const Case c : {Case{deepest, true}, Case{deepest + 1, false}, Case{100000, false}}) {
    SCOPED_TRACE(c.depth);
    hb::test::TempDataFolder data;
    hb::Engine engine(hb::test::ConfigWithData(data));
    hb::LogCapture log;
    hb::sdk::FirebaseSdk& sdk = hb::sdk::FirebaseSdk::Current();
    sdk.SetLatency(0);
    sdk.SetDefaults({{"option_map", std::string("{}")}});
    const fs::path file = data.Path() / "server.json";
    std::ofstream(file, std::ios::binary) << "{\"option_map\":" << nested(c.depth) << "}";
    sdk.SetServerFile(file);
    hb::sdk::TaskStatus status = hb::sdk::TaskStatus::Canceled;
    sdk.FetchAsync(0, [&](hb::sdk::TaskStatus s) { status = s; });
    ASSERT_TRUE(sdk.WaitForIdle(10));
    sdk.ActivateFetched();
    const std::string value = sdk.GetValue("option_map").StringValue();
    if (c.served) {
      EXPECT_EQ(status, hb::sdk::TaskStatus::RanToCompletion);
      EXPECT_EQ(value, nested(c.depth));
    } else {
      EXPECT_EQ(status, hb::sdk::TaskStatus::Faulted);
      EXPECT_EQ(value, "{}");
      EXPECT_TRUE(log.ContainsPart("is refused: it nests deeper than 256 levels"));
    }
  }
}

// A remote value is read as a whole number only when it is one in range; others read as 0
// (a number past the 64-bit range used to be converted with undefined behaviour).
TEST(HostileInput, RemoteValuesOutsideTheIntegerRangeReadAsZero) {
  const std::pair<const char*, std::int64_t> cases[] = {
      {"12", 12},   {"-7", -7}, {"9.75", 9}, {"1e3", 1000}, {"1e300", 0},
      {"-1e19", 0}, {"nan", 0}, {"inf", 0},  {"abc", 0},    {"9223372036854775807", INT64_MAX},
      {"9.3e18", 0}};
  for (const auto& [text, expected] : cases) EXPECT_EQ(hb::sdk::ConfigValue{text}.LongValue(), expected) << text;
}

Bytes Png(int width, int height) {
  hb::Texture2D texture(width, height);
  return hb::ImageCodec::EncodePng(texture);
}

// Images: cut short, a header that claims a huge picture, a PNG chunk longer than the file, a JPEG Huffman table with
// more codes than a table holds (the decoder library would write past it) or one that is used but never defined (it
// would read far outside it). A good JPEG still reads.
TEST(HostileInput, ImagesThatLieAboutThemselvesAreRefused) {
  const Bytes goodJpeg = ReadBytes(fs::path(HB_SOURCE_DIR) / "fuzz/corpus/fuzz_image/tiny.jpg");
  ASSERT_TRUE(hb::ImageCodec::DecodeImage(goodJpeg));
  ASSERT_TRUE(hb::ImageCodec::DecodeImage(Png(2048, 1024)));  // the largest picture taken

  // A scan that decodes with an AC table no DHT segment defined (found by fuzzing).
  std::vector<Bytes> bad = {Png(2048, 1025), Garbage(100000, 5),
                            ReadBytes(fs::path(HB_SOURCE_DIR) / "fuzz/corpus/fuzz_image/undefined-huffman-table.jpg")};
  // Sixteen code counts of 20 each: 320 codes, more than the 256 a table has room for.
  Bytes dht = {0xFF, 0xD8, 0xFF, 0xC4, 0x01, 0x63, 0x00};
  for (int i = 0; i < 16; ++i) dht.push_back(20);
  for (int i = 0; i < 320; ++i) dht.push_back(static_cast<std::uint8_t>(i));
  bad.push_back(dht);
  Bytes fill = dht;  // the same after fill bytes, which the decoder skips
  fill.insert(fill.begin(), {0xFF, 0xFF});
  bad.push_back(fill);
  const Bytes png = Png(16, 16);
  // A data chunk that claims 2 GB in a file of a few hundred bytes (found by fuzzing: the decoder
  // library allocated the claimed length before reading).
  bad.push_back(ReadBytes(fs::path(HB_SOURCE_DIR) / "fuzz/corpus/fuzz_image/idat-length-past-the-end.png"));
  // Cut anywhere before the closing chunk (the pixels are all there once the data chunk is whole).
  for (std::size_t cut = 0; cut < png.size() - 12; ++cut) bad.emplace_back(png.begin(), png.begin() + cut);
  for (const Bytes& bytes : bad) EXPECT_FALSE(hb::ImageCodec::DecodeImage(bytes)) << bytes.size() << " bytes";
}

}  // namespace
