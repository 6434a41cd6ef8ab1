// The main game's models drawn offscreen: the four shoes differ in their outlines and colours, a
// landing lights its column with a ring and a flash, and the finish is a gate over the road. Each
// check compares pixels where the camera projects the thing with what is there without it.
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "OffscreenGame.h"
#include "TempDataFolder.h"
#include "app/AutoplayDriver.h"
#include "game/ColumnEvent.h"
#include "game/GameManager.h"
#include "platform/scene/Camera.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Material.h"
#include "platform/scene/MeshRenderer.h"
#include "platform/sdl/OffscreenBackend.h"
#include "platform/sdl/WorldLighting.h"
#include "platform/sdl/WorldProjection.h"
#include "scenes/GameScenes.h"
#include "scenes/MainGameMeshes.h"
#include "support/TestSongs.h"

namespace {

using hb::Color;
using hb::GameObject;
using hb::Rect;
using hb::Vec2;
using hb::Vec3;

float Difference(Color a, Color b) { return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)}); }

class WorldArt : public testing::Test {
 protected:
  void Start(int song, hb::app::AutoplayDriver::Mode mode) {
    engine_ = hb::test::OffscreenGameEngine(data_, offscreen_);
    hb::test::UseTestSongs(*engine_);
    engine_->LoadScene("Boot");
    GameObject& object = GameObject::Create("[AutoplayDriver]");
    object.AddComponent<hb::app::AutoplayDriver>(song, mode, [](const std::string&) {});
    engine_->DontDestroyOnLoad(object);
  }

  bool RunUntil(const std::function<bool()>& reached, double seconds) {
    for (int frame = 0; frame < seconds * 60; ++frame) {
      if (reached()) return true;
      engine_->Frame();
    }
    return reached();
  }
  bool LevelShown() {
    GameManager* game = GameManager::Instance();
    return game && game->gameState == 1 && game->panStart && game->panStart->ActiveInHierarchy();
  }
  // Draws the next frame (left as NAME.png in the test's temporary folder, to look at).
  hb::Texture2D Draw(const std::string& name) {
    offscreen_->SetDrawing(true);
    engine_->Frame();
    offscreen_->SetDrawing(false);
    offscreen_->WriteScreenshot(::testing::TempDir() + "/world-" + name + ".png");
    return offscreen_->LastFrame();
  }
  // Draws the world as it stands, without moving the game on (so two such frames differ only by
  // what a test changed between them).
  hb::Texture2D Redraw(const std::string& name) {
    offscreen_->SetDrawing(true);
    offscreen_->Render(*engine_);
    offscreen_->SetDrawing(false);
    offscreen_->WriteScreenshot(::testing::TempDir() + "/world-" + name + ".png");
    return offscreen_->LastFrame();
  }
  // Where a world point lands on the output, in pixels from its top-left (once a frame is drawn).
  Vec2 Pixel(Vec3 world) const {
    const Vec2 screen = engine_->Input().ScreenSize();
    std::optional<Vec2> at = hb::WorldProjection::Of(*hb::Camera::Main(), screen).ToScreen(world);
    return at ? offscreen_->Box().ScreenToWindow(*at) : Vec2{-1, -1};
  }
  // The output rectangle around the points' projections, grown by `margin` pixels.
  Rect Around(const std::vector<Vec3>& points, float margin) const {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (Vec3 p : points) {
      const Vec2 q = Pixel(p);
      x0 = std::min(x0, q.x), y0 = std::min(y0, q.y), x1 = std::max(x1, q.x), y1 = std::max(y1, q.y);
    }
    return {x0 - margin, y0 - margin, x1 - x0 + 2 * margin, y1 - y0 + 2 * margin};
  }
  // Pixels of `r` where two frames differ by more than `threshold`, and their mean colour in `a`.
  static int Changed(const hb::Texture2D& a, const hb::Texture2D& b, Rect r, float threshold, Color* mean = nullptr) {
    int count = 0;
    Color sum{0, 0, 0, 0};
    for (int y = std::max(0, static_cast<int>(r.y)); y < std::min(a.height(), static_cast<int>(r.y + r.height)); ++y)
      for (int x = std::max(0, static_cast<int>(r.x)); x < std::min(a.width(), static_cast<int>(r.x + r.width)); ++x)
        if (Color c = a.GetPixel(x, y); Difference(c, b.GetPixel(x, y)) > threshold) {
          ++count;
          sum = {sum.r + c.r, sum.g + c.g, sum.b + c.b, 0};
        }
    if (mean && count > 0) *mean = {sum.r / count, sum.g / count, sum.b / count, 1};
    return count;
  }

  hb::test::TempDataFolder data_;
  hb::OffscreenBackend* offscreen_ = nullptr;
  std::unique_ptr<hb::Engine> engine_;
};

TEST_F(WorldArt, TheFourShoesDifferInOutlineAndColour) {
  Start(hb::test::StepsSongId(), hb::app::AutoplayDriver::Mode::TapOnly);
  ASSERT_TRUE(RunUntil([this] { return LevelShown(); }, 30));
  GameManager& game = *GameManager::Instance();
  // The pair on the start panel, seen from behind and above: the frame with no shoe is the ground.
  for (GameObject* model : {game.Shoe1Option.Get(), game.Shoe2Option.Get()}) model->SetActive(false);
  const hb::Texture2D empty = Redraw("no-shoes");
  for (GameObject* model : {game.Shoe1Option.Get(), game.Shoe2Option.Get()}) model->SetActive(true);
  const Vec3 feet = game.Shoe->GetTransform().Position();
  const Rect pair = Around({feet + Vec3{-1.2f, -0.3f, -0.8f}, feet + Vec3{1.2f, 1.1f, 0.8f}}, 8);

  const auto& styles = hb::scenes::ShoeStyles();
  ASSERT_EQ(styles.size(), 4u);
  std::vector<int> outline;
  for (int i = 0; i < 4; ++i) {
    game.ShoeChangeObj(i);
    Color mean;
    outline.push_back(Changed(Redraw("shoe" + std::to_string(i)), empty, pair, 0.04f, &mean));
    EXPECT_GT(outline.back(), 400) << "shoe " << i << " is drawn";
    // The pair's colour, on the whole, is nearest this style's upper of the four.
    auto distance = [&](const hb::scenes::SneakerStyle& s) {
      const Color c{(s.upperTop.r + s.upperBottom.r) / 2, (s.upperTop.g + s.upperBottom.g) / 2,
                    (s.upperTop.b + s.upperBottom.b) / 2, 1};
      // Hue and balance matter, not brightness (the light and the white soles change that).
      const float m = std::max({mean.r, mean.g, mean.b}), n = std::max({c.r, c.g, c.b});
      return Difference({mean.r / m, mean.g / m, mean.b / m, 1}, {c.r / n, c.g / n, c.b / n, 1});
    };
    int nearest = 0;
    for (int k = 1; k < 4; ++k)
      if (distance(styles[static_cast<std::size_t>(k)]) < distance(styles[static_cast<std::size_t>(nearest)]))
        nearest = k;
    EXPECT_EQ(nearest, i) << "shoe " << i << " mean colour " << mean.r << "," << mean.g << "," << mean.b;
  }
  // Every outline has its own size: no two within 4 % of each other.
  for (int i = 0; i < 4; ++i)
    for (int k = i + 1; k < 4; ++k)
      EXPECT_GT(std::abs(outline[static_cast<std::size_t>(i)] - outline[static_cast<std::size_t>(k)]),
                std::max(outline[static_cast<std::size_t>(i)], outline[static_cast<std::size_t>(k)]) / 25)
          << "shoes " << i << " and " << k << ": " << outline[static_cast<std::size_t>(i)] << " and "
          << outline[static_cast<std::size_t>(k)] << " pixels";
}

TEST_F(WorldArt, ALandingRingsAndLightsItsColumn) {
  // Tapped to start and never steered: the singles ahead of the first double land by themselves.
  Start(hb::test::StepsSongId(), hb::app::AutoplayDriver::Mode::TapOnly);
  ASSERT_TRUE(RunUntil([] { return GameManager::Instance() && GameManager::Instance()->isStart; }, 40));
  GameManager& game = *GameManager::Instance();
  hb::Ref<ColumnEvent> landed;
  ASSERT_TRUE(RunUntil(
      [&] {
        for (const hb::Ref<GameObject>& column : game.listColumns)
          if (column && column->ActiveInHierarchy())
            if (auto* part = column->GetChild(0)->GetComponent<ColumnEvent>(); part && part->isTrigger) {
              landed = part;
              return true;
            }
        return false;
      },
      10));
  for (int i = 0; i < 5; ++i) engine_->Frame();  // the ring on its way out, the flash at its brightest
  ASSERT_TRUE(landed);
  GameObject& part = landed->GetGameObject();
  const hb::Texture2D lit = Redraw("landing");
  const Vec3 centre = part.GetTransform().Position() + Vec3{0, hb::scenes::kTileTop, 0};
  const Rect tile = Around({centre + Vec3{-3, 0, -3}, centre + Vec3{3, 0, 3}}, 4);
  int effects = 0;
  for (int i = 0; i < part.ChildCount(); ++i)
    if (part.GetChild(i)->Name() == "Effect") part.GetChild(i)->SetActive(false), ++effects;
  ASSERT_EQ(effects, 1);
  const hb::Texture2D plain = Redraw("landing-without-effect");
  int brighter = 0, darker = 0;
  for (int y = std::max(0, static_cast<int>(tile.y));
       y < std::min(lit.height(), static_cast<int>(tile.y + tile.height)); ++y)
    for (int x = std::max(0, static_cast<int>(tile.x));
         x < std::min(lit.width(), static_cast<int>(tile.x + tile.width)); ++x) {
      const Color a = lit.GetPixel(x, y), b = plain.GetPixel(x, y);
      const float gain = (a.r + a.g + a.b) - (b.r + b.g + b.b);
      if (gain > 0.15f) ++brighter;
      if (gain < -0.15f) ++darker;
    }
  EXPECT_GT(brighter, 600) << "the ring and the flash light the tile and the road round it";
  EXPECT_LT(darker, brighter / 20) << "the effect only adds light";
}

TEST_F(WorldArt, TheFinishIsACheckeredGateOverTheRoad) {
  Start(hb::test::StepsSongId(), hb::app::AutoplayDriver::Mode::Play);
  ASSERT_TRUE(RunUntil([] { return GameManager::Instance() && GameManager::Instance()->isStart; }, 40));
  GameManager& game = *GameManager::Instance();
  const hb::Ref<GameObject> finish = game.listColumns.back();
  ASSERT_TRUE(
      RunUntil([&] { return finish && finish->ActiveInHierarchy() && finish->GetTransform().Position().z < 32; }, 60));
  const GameObject* gate = nullptr;
  GameObject* options = finish->FindChild("Landing/Options");
  ASSERT_NE(options, nullptr);
  for (int i = 0; i < options->ChildCount(); ++i)
    if (options->GetChild(i)->ActiveSelf()) gate = options->GetChild(i);
  ASSERT_NE(gate, nullptr);
  const hb::Texture2D frame = Draw("finish");
  const Vec3 at = finish->GetTransform().Position();

  // Each pillar's front, half-way up, shows the gate's colour as the light makes it.
  const hb::Camera& camera = *hb::Camera::Main();
  const Color colour = gate->FindChild("Arch")->GetComponent<hb::MeshRenderer>()->SharedMaterial()->GetColor();
  for (float side : {-1.0f, 1.0f}) {
    const Vec3 front = at + Vec3{side * 7.9f, hb::scenes::kRoadTop + 3.5f, -0.55f};
    const Vec3 toEye = hb::WorldProjection::Of(camera, engine_->Input().ScreenSize()).CameraPosition() - front;
    const Color expected = hb::WorldLighting::Shade(colour, {0, 0, -1}, toEye * (1 / toEye.Length()), toEye.Length(),
                                                    camera.BackgroundColor());
    const Vec2 p = Pixel(front);
    const Color seen = frame.GetPixel(static_cast<int>(p.x), static_cast<int>(p.y));
    EXPECT_LT(Difference(seen, expected), 0.06f)
        << "pillar " << side << " at " << p.x << "," << p.y << ": " << seen.r << "," << seen.g << "," << seen.b;
  }
  // The banner across the top is chequered: dark and light checks along it.
  int dark = 0, light = 0;
  for (int i = 0; i <= 40; ++i) {
    const Vec2 p = Pixel(at + Vec3{-7.0f + 14.0f * static_cast<float>(i) / 40, hb::scenes::kRoadTop + 8.0f, -0.4f});
    const Color c = frame.GetPixel(static_cast<int>(p.x), static_cast<int>(p.y));
    const float v = std::max({c.r, c.g, c.b});
    dark += v < 0.3f ? 1 : 0;
    light += v > 0.6f ? 1 : 0;
  }
  EXPECT_GT(dark, 8);
  EXPECT_GT(light, 8);
}

}  // namespace
