// The renderer draws a small authored scene into the offscreen backend; the frame is checked by
// sampling pixels where known elements must appear (positions worked out by hand below).
#include <array>
#include <memory>

#include <gtest/gtest.h>

#include "platform/Camera.h"
#include "platform/Canvas.h"
#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/MeshRenderer.h"
#include "platform/RectTransform.h"
#include "platform/TextLabel.h"
#include "platform/sdl/OffscreenBackend.h"

namespace {

using hb::Color;
using hb::GameObject;
using hb::Vec2;

struct Rgb {
  int r, g, b;
};

Rgb At(const hb::Texture2D& frame, int x, int y) {
  Color c = frame.GetPixel(x, y);
  return {static_cast<int>(c.r * 255 + 0.5f), static_cast<int>(c.g * 255 + 0.5f), static_cast<int>(c.b * 255 + 0.5f)};
}

GameObject& AddWidget(GameObject& parent, const char* name, Vec2 anchorMin, Vec2 anchorMax) {
  GameObject& object = hb::Engine::Current().ActiveScene().CreateObject(name, &parent);
  auto& rect = object.AddComponent<hb::RectTransform>();
  rect.SetAnchors(anchorMin, anchorMax);
  rect.SetSizeDelta({0, 0});
  return object;
}

class SceneRenderTest : public testing::Test {
 protected:
  // 600x960 holds the 1080x1920 screen at scale 0.5, between 30-pixel bars.
  SceneRenderTest() {
    auto backend = std::make_unique<hb::OffscreenBackend>(hb::OffscreenSettings{.width = 600, .height = 960});
    offscreen_ = backend.get();
    engine_ = std::make_unique<hb::Engine>(hb::EngineConfig{.backend = std::move(backend)});
  }
  hb::OffscreenBackend* offscreen_;
  std::unique_ptr<hb::Engine> engine_;
};

TEST_F(SceneRenderTest, BoxPanelAndLabelAppearWhereTheyMust) {
  const Color sky{0.2f, 0.4f, 0.8f, 1};
  GameObject& cameraObject = GameObject::Create("Main Camera");
  cameraObject.SetTag("MainCamera");
  auto& camera = cameraObject.AddComponent<hb::Camera>();  // at the origin, looking down +z, 60 degrees
  camera.SetBackgroundColor(sky);

  GameObject& box = GameObject::Create("box");
  box.GetTransform().SetPosition({0.6f, -0.8f, 6});
  box.AddComponent<hb::MeshRenderer>(std::make_shared<hb::Material>(Color{1, 0, 0, 1}));

  GameObject& canvas = GameObject::Create("Canvas");
  canvas.AddComponent<hb::Canvas>();
  canvas.AddComponent<hb::RectTransform>();
  AddWidget(canvas, "panel", {0, 0.75f}, {1, 1}).AddComponent<hb::Image>().SetColor({0.1f, 0.8f, 0.2f, 1});
  GameObject& strip = AddWidget(canvas, "strip", {0.1f, 0.05f}, {0.9f, 0.15f});
  strip.AddComponent<hb::Image>().SetColor({0.1f, 0.1f, 0.1f, 1});
  auto& label = AddWidget(strip, "label", {0, 0}, {1, 1}).AddComponent<hb::TextLabel>("<color=#FF0000>HOP</color>BEAT");
  label.SetFontSize(100);

  engine_->Frame();
  hb::Texture2D frame = offscreen_->LastFrame();
  ASSERT_EQ(frame.width(), 600);

  // Bars stay black; the sky fills the game area where nothing else is.
  EXPECT_EQ(At(frame, 10, 480).r + At(frame, 10, 480).g + At(frame, 10, 480).b, 0);
  EXPECT_EQ(At(frame, 590, 480).b, 0);
  Rgb open = At(frame, 100, 400);
  EXPECT_NEAR(open.b, 204, 2);
  EXPECT_NEAR(open.r, 51, 2);

  // The box's front face (z = 5.5) is centred where (0.6, -0.8) projects: tan(30 deg) = 0.577,
  // aspect 0.5625 -> x = (1 + 0.6 / (0.577 * 0.5625 * 5.5)) * 540 = 721 screen units, y = (1 - 0.8 /
  // (0.577 * 5.5)) * 960 = 718; on the output x = 30 + 721 / 2 = 391, y = (1920 - 718) / 2 = 601.
  // Its half-width is about 75 output pixels. Shaded, it stays red.
  Rgb face = At(frame, 391, 601);
  EXPECT_GT(face.r, 120);
  EXPECT_LT(face.g, 10);
  EXPECT_LT(face.b, 10);
  EXPECT_NEAR(At(frame, 391 + 110, 601).b, 204, 2);  // right of the box: its far side is hidden

  // The panel covers the top quarter of the screen: output rows 0..240.
  Rgb panel = At(frame, 300, 100);
  EXPECT_EQ(panel.g, 204);
  EXPECT_EQ(panel.r, 26);

  // The label's rectangle (screen x 108..972, y 96..288; output x 84..516, rows 816..912) holds
  // red and white text on the dark strip.
  int red = 0, white = 0, dark = 0;
  for (int y = 816; y < 912; ++y)
    for (int x = 84; x < 516; ++x) {
      Rgb p = At(frame, x, y);
      if (p.r > 200 && p.g < 60 && p.b < 60) ++red;
      else if (p.r > 200 && p.g > 200 && p.b > 200) ++white;
      else if (p.r < 30 && p.g < 30 && p.b < 30) ++dark;
    }
  EXPECT_GT(red, 100);
  EXPECT_GT(white, 100);
  EXPECT_GT(dark, 10000);  // text covers only part of its strip
}

}  // namespace
