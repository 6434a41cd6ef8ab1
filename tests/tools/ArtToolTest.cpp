// The art tool and the library the game reads its pictures through: the drawing is the same
// every run and complete, the picker's four shoes differ in shape and colour, panels come with
// their nine-slice borders, and missing art reads as null with one warning.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/stat.h>

#include "RunProgram.h"
#include "TempDataFolder.h"
#include "platform/io/Log.h"
#include "platform/io/SpriteLibrary.h"
#include "platform/scene/Sprite.h"

namespace fs = std::filesystem;

namespace {

const fs::path kBuiltArt = fs::path(HB_BUILD_DIR) / "assets" / "StreamingAssets" / "Art";

std::string Bytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Silhouette {
  int pixels = 0;  // opaque enough to count as the shape
  hb::Color mean;  // the shape's average colour
};

Silhouette Measure(const hb::Texture2D& picture) {
  Silhouette s;
  double r = 0, g = 0, b = 0;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x)
      if (hb::Color c = picture.GetPixel(x, y); c.a > 0.5f) {
        ++s.pixels;
        r += c.r, g += c.g, b += c.b;
      }
  if (s.pixels > 0)
    s.mean = {static_cast<float>(r / s.pixels), static_cast<float>(g / s.pixels), static_cast<float>(b / s.pixels), 1};
  return s;
}

TEST(ArtTool, DrawsTheSamePicturesEveryRunAndIndexesEachOne) {
  hb::test::TempDataFolder first, second;
  for (const hb::test::TempDataFolder* folder : {&first, &second}) {
    const hb::test::ProgramRun run = hb::test::RunProgram(HB_BUILD_DIR "/hopbeat-art", {folder->Str()});
    ASSERT_EQ(run.status, 0) << run.err;
  }
  const nlohmann::json index = nlohmann::json::parse(Bytes(first.Path() / "art.json"));
  ASSERT_TRUE(index.contains("sprites"));
  int pictures = 0;
  for (const auto& entry : fs::directory_iterator(first.Path())) {
    const std::string name = entry.path().filename().string();
    EXPECT_EQ(Bytes(entry.path()), Bytes(second.Path() / name)) << name << " differs between two runs";
    if (entry.path().extension() == ".png") {
      ++pictures;
      EXPECT_TRUE(index["sprites"].contains(entry.path().stem().string())) << name << " is not in the index";
    }
  }
  EXPECT_EQ(pictures, static_cast<int>(index["sprites"].size()));
  // What the build put into the game's assets is this drawing.
  EXPECT_EQ(Bytes(kBuiltArt / "art.json"), Bytes(first.Path() / "art.json"));
}

TEST(ArtTool, ThePickersFourShoesDifferInShapeAndColour) {
  hb::SpriteLibrary library;
  library.Open(kBuiltArt.string());
  std::vector<Silhouette> shoes;
  for (int i = 0; i < 4; ++i) {
    std::shared_ptr<hb::Sprite> shoe = library.Get("shoe" + std::to_string(i));
    ASSERT_NE(shoe, nullptr) << "shoe" << i;
    shoes.push_back(Measure(*shoe->texture()));
    EXPECT_GT(shoes.back().pixels, shoe->texture()->width() * shoe->texture()->height() / 5)
        << "shoe" << i << " is nearly empty";
  }
  for (std::size_t a = 0; a < shoes.size(); ++a)
    for (std::size_t b = a + 1; b < shoes.size(); ++b) {
      // Outlines that differ by a few percent of the larger one, not by a stray pixel or two.
      const int larger = std::max(shoes[a].pixels, shoes[b].pixels);
      EXPECT_GT(std::abs(shoes[a].pixels - shoes[b].pixels), larger / 25)
          << "shoes " << a << " and " << b << " have silhouettes of " << shoes[a].pixels << " and " << shoes[b].pixels
          << " pixels";
      const hb::Color x = shoes[a].mean, y = shoes[b].mean;
      EXPECT_GT(std::abs(x.r - y.r) + std::abs(x.g - y.g) + std::abs(x.b - y.b), 0.2f)
          << "shoes " << a << " and " << b << " share a colour";
    }
}

TEST(ArtTool, PanelsAndButtonsComeWithBordersThatFitInsideThem) {
  hb::SpriteLibrary library;
  library.Open(kBuiltArt.string());
  for (const char* name : {"panel", "panel_tall", "panel_wide", "button", "button_square", "bar", "bar_fill"}) {
    std::shared_ptr<hb::Sprite> sprite = library.Get(name);
    ASSERT_NE(sprite, nullptr) << name;
    const hb::SpriteBorder b = sprite->border();
    EXPECT_FALSE(b.Empty()) << name;
    EXPECT_LT(b.left + b.right, sprite->rect().width) << name;
    EXPECT_LT(b.bottom + b.top, sprite->rect().height) << name;
  }
  // An icon is drawn whole: no border.
  EXPECT_TRUE(library.Get("star_full")->border().Empty());
  // One decoded picture per name, shared.
  EXPECT_EQ(library.Get("panel"), library.Get("panel"));
}

TEST(ArtTool, MissingArtReadsAsNullWithOneWarning) {
  hb::test::TempDataFolder empty;
  hb::LogCapture log;
  hb::SpriteLibrary library;
  library.Open(empty.Str());
  EXPECT_EQ(library.Get("panel"), nullptr);
  EXPECT_EQ(library.Get("panel"), nullptr);
  EXPECT_EQ(log.Count(hb::LogType::Warning), 1);

  // A listed picture whose file is gone, and a name the index lacks: each warned about once.
  fs::copy_file(kBuiltArt / "art.json", empty.Path() / "art.json");
  library.Open(empty.Str());
  log.Clear();
  EXPECT_EQ(library.Get("star_full"), nullptr);
  EXPECT_EQ(library.Get("star_full"), nullptr);
  EXPECT_EQ(library.Get("no_such_picture"), nullptr);
  EXPECT_EQ(library.Get("no_such_picture"), nullptr);
  EXPECT_EQ(log.Count(hb::LogType::Warning), 2);
}

// The index and the pictures are read as regular files within a bound and the index as JSON
// within the mapper's depth: a FIFO would block the start for ever, a deep nest overflow the stack.
TEST(ArtTool, HostileArtFilesAreRefusedAtOnce) {
  struct Case {
    const char* what;
    const char* refused;  // the file put in the art's place
    std::function<void(const fs::path&)> make;
  };
  const Case cases[] = {
      {"index nested 100,000 deep", "art.json",
       [](const fs::path& f) { std::ofstream(f) << std::string(100000, '[') << std::string(100000, ']'); }},
      {"index a FIFO", "art.json", [](const fs::path& f) { ASSERT_EQ(mkfifo(f.c_str(), 0600), 0); }},
      {"picture a FIFO", "star_full.png", [](const fs::path& f) { ASSERT_EQ(mkfifo(f.c_str(), 0600), 0); }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    hb::test::TempDataFolder art;
    fs::copy_file(kBuiltArt / "art.json", art.Path() / "art.json");
    fs::remove(art.Path() / k.refused);
    k.make(art.Path() / k.refused);
    hb::LogCapture log;
    hb::SpriteLibrary library;
    library.Open(art.Str());
    EXPECT_EQ(library.Get("star_full"), nullptr);
    EXPECT_EQ(log.Count(hb::LogType::Warning), 1);
  }
}

}  // namespace
