// The offscreen backend renders frames into memory and writes them as PNG files.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb_image.h>
#pragma GCC diagnostic pop

#include "platform/Engine.h"
#include "platform/sdl/OffscreenBackend.h"

namespace {

using hb::Engine;
using hb::OffscreenBackend;

std::filesystem::path TempDir(const std::string& name) {
  auto dir = std::filesystem::temp_directory_path() / ("hopbeat-window-" + name + "-" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

struct Png {
  int width = 0, height = 0;
  std::vector<unsigned char> rgba;
  std::array<int, 4> At(int x, int y) const {
    const unsigned char* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
  }
};

Png ReadPng(const std::filesystem::path& path) {
  Png png;
  int channels = 0;
  unsigned char* data = stbi_load(path.c_str(), &png.width, &png.height, &channels, 4);
  if (data == nullptr) return png;
  png.rgba.assign(data, data + static_cast<std::size_t>(png.width) * png.height * 4);
  stbi_image_free(data);
  return png;
}

TEST(OffscreenBackend, ScreenshotShowsTheGameAreaBetweenBlackBars) {
  auto dir = TempDir("bars");
  auto backend = std::make_unique<OffscreenBackend>(hb::OffscreenSettings{.width = 400, .height = 300});
  OffscreenBackend* offscreen = backend.get();
  EXPECT_FALSE(offscreen->WriteScreenshot((dir / "none.png").string()));  // nothing drawn yet
  Engine engine({.backend = std::move(backend)});
  engine.Frame();
  ASSERT_TRUE(offscreen->WriteScreenshot((dir / "shot.png").string()));

  Png png = ReadPng(dir / "shot.png");
  ASSERT_EQ(png.width, 400);
  ASSERT_EQ(png.height, 300);
  hb::Rect game = offscreen->Box().Viewport();  // 300 px tall, 169 wide, centred
  EXPECT_EQ(game.height, 300);
  EXPECT_EQ(png.At(5, 150), (std::array<int, 4>{0, 0, 0, 255}));
  EXPECT_EQ(png.At(395, 150), (std::array<int, 4>{0, 0, 0, 255}));
  EXPECT_NE(png.At(200, 150), (std::array<int, 4>{0, 0, 0, 255}));
  std::filesystem::remove_all(dir);
}

TEST(OffscreenBackend, WritesEveryNthFrameIntoTheSeriesFolder) {
  auto dir = TempDir("series");
  Engine engine({.backend = std::make_unique<OffscreenBackend>(hb::OffscreenSettings{
                     .width = 90, .height = 160, .screenshotEvery = 3, .screenshotFolder = dir.string()})});
  engine.Run(7);
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"frame-000003.png", "frame-000006.png"}));
  EXPECT_EQ(ReadPng(dir / "frame-000006.png").width, 90);
  std::filesystem::remove_all(dir);
}

TEST(OffscreenBackend, ReportsAFolderItCannotWriteTo) {
  auto backend = std::make_unique<OffscreenBackend>(hb::OffscreenSettings{.width = 16, .height = 16});
  OffscreenBackend* offscreen = backend.get();
  Engine engine({.backend = std::move(backend)});
  engine.Frame();
  std::string error;
  EXPECT_FALSE(offscreen->WriteScreenshot("/nonexistent-folder/x.png", &error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
