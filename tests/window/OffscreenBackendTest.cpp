// The offscreen backend renders frames into memory and writes them as PNG files.
#include <array>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TestBytes.h"
#include "platform/io/ImageCodec.h"
#include "platform/scene/Engine.h"
#include "platform/sdl/OffscreenBackend.h"

namespace {

using hb::Engine;
using hb::OffscreenBackend;

// The process id in the name keeps test runs going on at the same time out of each other's
// folders. Whatever an earlier folder of that name held is removed first, so a listing shows only
// files this run wrote.
std::filesystem::path TempDir(const std::string& name) {
  auto dir = std::filesystem::temp_directory_path() / ("hopbeat-window-" + name + "-" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

// The PNG file read back, so the test checks what was written rather than what was in memory.
hb::Texture2D ReadPng(const std::filesystem::path& path) {
  // A file that does not decode becomes a default texture, which leaves it to the caller's size
  // checks to report the failure.
  return hb::ImageCodec::DecodeImage(hb::test::ReadBytes(path)).value_or(hb::Texture2D());
}

std::array<int, 4> At(const hb::Texture2D& image, int x, int y) {
  hb::Color c = image.GetPixel(x, y);
  // Rounded, not truncated: a channel stored as n / 255 can come back a hair under n after the
  // multiplication, and a plain cast would give n - 1.
  auto byte = [](float v) { return static_cast<int>(std::lround(v * 255)); };
  return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

TEST(OffscreenBackend, ScreenshotShowsTheGameAreaBetweenBlackBars) {
  auto dir = TempDir("bars");
  auto backend = std::make_unique<OffscreenBackend>(hb::OffscreenSettings{.width = 400, .height = 300});
  // Taken before the move below: the engine then owns the backend, and this pointer is good only
  // while the engine lives.
  OffscreenBackend* offscreen = backend.get();
  EXPECT_FALSE(offscreen->WriteScreenshot((dir / "none.png").string()));  // nothing drawn yet
  Engine engine({.backend = std::move(backend)});
  engine.Frame();
  ASSERT_TRUE(offscreen->WriteScreenshot((dir / "shot.png").string()));

  hb::Texture2D png = ReadPng(dir / "shot.png");
  ASSERT_EQ(png.width(), 400);
  ASSERT_EQ(png.height(), 300);
  // The height limits the scale: 300 / 1920 = 0.15625, and 1080 x 0.15625 = 168.75. That leaves
  // about 115 px of bar on each side, so columns 5 and 395 are bar and column 200 is game.
  hb::Rect game = offscreen->Box().Viewport();  // 300 px tall, 169 wide, centred
  EXPECT_EQ(game.height, 300);
  EXPECT_EQ(At(png, 5, 150), (std::array<int, 4>{0, 0, 0, 255}));
  EXPECT_EQ(At(png, 395, 150), (std::array<int, 4>{0, 0, 0, 255}));
  EXPECT_NE(At(png, 200, 150), (std::array<int, 4>{0, 0, 0, 255}));
  std::filesystem::remove_all(dir);
}

TEST(OffscreenBackend, WritesEveryNthFrameIntoTheSeriesFolder) {
  auto dir = TempDir("series");
  Engine engine({.backend = std::make_unique<OffscreenBackend>(hb::OffscreenSettings{
                     .width = 90, .height = 160, .screenshotEvery = 3, .screenshotFolder = dir.string()})});
  // Frames count from 1, so seven of them reach the multiples 3 and 6 but not 9.
  engine.Run(7);
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) names.push_back(entry.path().filename().string());
  // A directory iterator gives its entries in no particular order.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"frame-000003.png", "frame-000006.png"}));
  EXPECT_EQ(ReadPng(dir / "frame-000006.png").width(), 90);
  std::filesystem::remove_all(dir);
}

TEST(OffscreenBackend, ReportsAFolderItCannotWriteTo) {
  auto backend = std::make_unique<OffscreenBackend>(hb::OffscreenSettings{.width = 16, .height = 16});
  OffscreenBackend* offscreen = backend.get();
  Engine engine({.backend = std::move(backend)});
  // With a frame drawn, the refusal below comes from the path and not from having nothing to
  // write.
  engine.Frame();
  std::string error;
  EXPECT_FALSE(offscreen->WriteScreenshot("/nonexistent-folder/x.png", &error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
