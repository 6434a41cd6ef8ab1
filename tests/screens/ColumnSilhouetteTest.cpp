// Single and double columns differ in outline, not only in colour. The main game's two column
// templates are drawn alone on black, from the game camera's height and angle, and their outlines
// compared: at the outer edge of each half of a double column the drawn column stands taller than
// at either edge of a single column, by its marking post. Heights are in units of the part's front
// face as drawn, so the halves (further to the side) and the single compare.
#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/scene/Camera.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/sdl/OffscreenBackend.h"
#include "platform/sdl/WorldProjection.h"
#include "scenes/MainGameTemplates.h"

namespace {

using hb::GameObject;
using hb::Vec2;
using hb::Vec3;

class ColumnSilhouette : public testing::Test {
 protected:
  ColumnSilhouette() {
    auto backend = std::make_unique<hb::OffscreenBackend>(hb::OffscreenSettings{.width = 540, .height = 960});
    offscreen_ = backend.get();
    engine_ = std::make_unique<hb::Engine>(hb::EngineConfig{.backend = std::move(backend)});
    GameObject& camera = GameObject::Create("Camera");
    camera.GetTransform().SetLocalPosition({0, 11, -14});
    camera.GetTransform().SetLocalEulerAngles({30, 0, 0});
    camera.AddComponent<hb::Camera>().SetBackgroundColor({0, 0, 0, 1});
  }

  // Draws one column made from `column` 12 units ahead of the camera, and gives the drawn height
  // (in face heights) of the pixel column through the edge `edges[i]` (part units) of its part i.
  std::vector<float> EdgeHeights(const hb::Template& column, const std::vector<float>& edges) {
    GameObject& root = engine_->Instantiate(column, nullptr);
    root.GetTransform().SetPosition({0, 0, -2});
    engine_->Frame();
    const hb::Texture2D frame = offscreen_->LastFrame();
    const hb::WorldProjection projection = hb::WorldProjection::Of(*hb::Camera::Main(), engine_->Input().ScreenSize());
    auto toOutput = [&](const GameObject& part, Vec3 local) {
      std::optional<Vec2> at = projection.ToScreen(part.GetTransform().TransformPoint(local));
      EXPECT_TRUE(at.has_value());
      return at ? offscreen_->Box().ScreenToWindow(*at) : Vec2{};
    };
    std::vector<float> heights;
    for (int i = 0; i < root.ChildCount(); ++i) {
      const GameObject& part = *root.GetChild(i);
      const float x = edges[static_cast<std::size_t>(i) % edges.size()];
      const Vec2 top = toOutput(part, {x, 0.5f, -0.5f}), bottom = toOutput(part, {x, -0.5f, -0.5f});
      const int px = std::clamp(static_cast<int>(top.x), 0, frame.width() - 1);
      int drawn = 0;
      for (int y = 0; y < frame.height(); ++y)
        if (hb::Color c = frame.GetPixel(px, y); std::max({c.r, c.g, c.b}) > 0.1f) ++drawn;
      heights.push_back(static_cast<float>(drawn) / (bottom.y - top.y));
    }
    engine_->DestroyImmediate(root);
    return heights;
  }

  hb::OffscreenBackend* offscreen_;
  std::unique_ptr<hb::Engine> engine_;
};

TEST_F(ColumnSilhouette, DoubleHalvesStandTallerAtTheirOuterEdgesThanASingle) {
  const auto art = hb::scenes::MainGameArt::Make(*engine_);
  const auto meshes = hb::scenes::MainGameMeshes::Make();
  const std::vector<float> single = EdgeHeights(hb::scenes::FillerColumn(art, meshes), {-0.4f});
  const std::vector<float> singleRight = EdgeHeights(hb::scenes::FillerColumn(art, meshes), {0.4f});
  const std::vector<float> halves =
      EdgeHeights(hb::scenes::NoteColumn(art, meshes), {-0.4f, 0.4f});  // left half's left, right's right
  ASSERT_EQ(single.size(), 1u);
  ASSERT_EQ(halves.size(), 2u);
  const float tallestSingle = std::max(single[0], singleRight[0]);
  std::printf("outline at the edges: single %.2f / %.2f, double halves %.2f / %.2f face heights\n", single[0],
              singleRight[0], halves[0], halves[1]);
  // A bare part shows its front face and, above it, its top face; the post rises well above both.
  EXPECT_GT(tallestSingle, 1.0f);
  for (float half : halves) EXPECT_GT(half, tallestSingle + 0.5f);
}

}  // namespace
