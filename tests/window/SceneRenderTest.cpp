// The renderer draws a small authored scene into the offscreen backend; the frame is checked by
// sampling pixels where known elements must appear (positions worked out by hand below).
#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "platform/scene/Camera.h"
#include "platform/scene/Engine.h"
#include "platform/scene/MeshBuilder.h"
#include "platform/scene/MeshRenderer.h"
#include "platform/scene/ParticleSystem.h"
#include "platform/scene/QualitySettings.h"
#include "platform/scene/SpriteRenderer.h"
#include "platform/sdl/OffscreenBackend.h"
#include "platform/sdl/WorldLighting.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/TextLabel.h"

namespace {

using hb::Color;
using hb::GameObject;
using hb::Vec2;

struct Rgb {
  int r, g, b;
};

Rgb At(const hb::Texture2D& frame, int x, int y) {
  Color c = frame.GetPixel(x, y);
  return {static_cast<int>(std::lround(c.r * 255)), static_cast<int>(std::lround(c.g * 255)),
          static_cast<int>(std::lround(c.b * 255))};
}

GameObject& AddWidget(GameObject& parent, const char* name, Vec2 anchorMin, Vec2 anchorMax) {
  GameObject& object = hb::Engine::Current().ActiveScene().CreateObject(name, &parent);
  auto& rect = object.AddComponent<hb::RectTransform>();
  rect.SetAnchors(anchorMin, anchorMax);
  rect.SetSizeDelta({0, 0});
  return object;
}

// A sprite of one colour, 1 unit square (100 pixels a unit), at `at`.
void AddSprite(hb::Vec3 at, Color color) {
  auto texture = std::make_shared<hb::Texture2D>(100, 100);
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 100; ++x) texture->SetPixel(x, y, color);
  GameObject& sprite = GameObject::Create("sprite");
  sprite.GetTransform().SetPosition(at);
  sprite.AddComponent<hb::SpriteRenderer>(hb::Sprite::Create(texture));
}

// `count` yellow particles of size 1 that stay where they are born, at `at`.
void AddStillParticles(hb::Vec3 at, int count) {
  GameObject& effect = GameObject::Create("effect");
  effect.GetTransform().SetPosition(at);
  hb::ParticleSystemSettings settings;
  settings.burstCount = count;
  settings.startSpeed = 0;
  settings.startSize = 1;
  settings.startColor = {1, 1, 0, 1};
  effect.AddComponent<hb::ParticleSystem>(settings);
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

  // The output is wider than the screen: the world (here its sky) fills the whole width, the UI
  // keeps to the game area between the 30-pixel sides.
  EXPECT_NEAR(At(frame, 10, 480).b, 204, 2);
  EXPECT_NEAR(At(frame, 590, 480).b, 204, 2);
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

  // The panel covers the top quarter of the screen: output rows 0..240, inside the game area only.
  Rgb panel = At(frame, 300, 100);
  EXPECT_EQ(panel.g, 204);
  EXPECT_EQ(panel.r, 26);
  EXPECT_NEAR(At(frame, 10, 100).b, 204, 2);

  // The label's rectangle (screen x 108..972, y 96..288; output x 84..516, rows 816..912) holds
  // red and white text on the dark strip.
  int red = 0, white = 0, dark = 0;
  for (int y = 816; y < 912; ++y)
    for (int x = 84; x < 516; ++x) {
      Rgb p = At(frame, x, y);
      if (p.r > 200 && p.g < 60 && p.b < 60)
        ++red;
      else if (p.r > 200 && p.g > 200 && p.b > 200)
        ++white;
      else if (p.r < 30 && p.g < 30 && p.b < 30)
        ++dark;
    }
  EXPECT_GT(red, 100);
  EXPECT_GT(white, 100);
  EXPECT_GT(dark, 10000);  // text covers only part of its strip
}

TEST_F(SceneRenderTest, LowQualityDrawsBoxesInFlatColours) {
  GameObject& cameraObject = GameObject::Create("Main Camera");
  cameraObject.SetTag("MainCamera");
  cameraObject.AddComponent<hb::Camera>().SetBackgroundColor({0, 0, 1, 1});
  GameObject& box = GameObject::Create("box");
  box.GetTransform().SetPosition({0.6f, -0.8f, 6});  // front, top and left faces in view
  box.AddComponent<hb::MeshRenderer>(std::make_shared<hb::Material>(Color{1, 0, 0, 1}));
  // The reds of the box's pixels (the sky is pure blue, so any red pixel is the box).
  auto reds = [&](int level) {
    hb::QualitySettings::Active().SetQualityLevel(level);
    engine_->Frame();
    hb::Texture2D frame = offscreen_->LastFrame();
    std::set<int> values;
    for (int y = 480; y < 720; ++y)
      for (int x = 280; x < 520; ++x)
        if (Rgb p = At(frame, x, y); p.r > 0 && p.b == 0) values.insert(p.r);
    return values;
  };
  EXPECT_EQ(reds(0), std::set<int>{255});  // Low: one flat colour
  EXPECT_GE(reds(2).size(), 2u);           // High: the faces are shaded apart
}

// A white square on black: at High the bloom lights the black beside it; with flashing reduced
// the level keeps everything else, but nothing glows.
TEST_F(SceneRenderTest, ReducedFlashingDrawsNoGlowAroundBrightThings) {
  GameObject::Create("Main Camera").AddComponent<hb::Camera>().SetBackgroundColor({0, 0, 0, 1});
  // A unit square 5 units ahead: 166 screen units each side of the centre, output x 217..383.
  AddSprite({0, 0, 5}, {1, 1, 1, 1});
  hb::QualitySettings& quality = hb::QualitySettings::Active();
  quality.SetQualityLevel(2);
  auto glowBeside = [&] {
    engine_->Frame();
    hb::Texture2D frame = offscreen_->LastFrame();
    EXPECT_GT(At(frame, 300, 480).r, 250) << "the square itself";
    int glow = 0;
    for (int x = 388; x < 400; ++x) glow = std::max(glow, At(frame, x, 480).r);
    return glow;
  };
  EXPECT_GE(glowBeside(), 6);
  quality.SetReduceFlashing(true);
  EXPECT_EQ(quality.Current().name, "High");
  EXPECT_EQ(glowBeside(), 0);
  quality.SetReduceFlashing(false);
  EXPECT_GE(glowBeside(), 6) << "the glow comes back with the setting";
}

// A mesh of its own is lit as the built-in box is: the same cube built by code, in vertex colours
// under a white material, comes out the box's colours face for face, mirrored or not; and a sky
// grades from the background colour at the horizon towards its own colour overhead.
TEST_F(SceneRenderTest, MeshesAreLitLikeBoxesAndTheSkyGradesUpwards) {
  const Color horizon{0.9f, 0.5f, 0.4f, 1}, zenith{0.1f, 0.1f, 0.4f, 1};
  GameObject& cameraObject = GameObject::Create("Main Camera");
  cameraObject.GetTransform().SetLocalEulerAngles({-20, 0, 0});  // looking up a little: sky above the horizon
  auto& camera = cameraObject.AddComponent<hb::Camera>();
  camera.SetBackgroundColor(horizon);
  camera.SetSkyColor(zenith);
  hb::MeshBuilder builder("cube");
  builder.Paint({1, 0, 0, 1}).Box({0, 0, 0}, {1, 1, 1});
  const std::shared_ptr<const hb::Mesh> cube = builder.Share();
  auto place = [](const char* name, hb::Vec3 at, hb::Vec3 scale) -> GameObject& {
    GameObject& o = GameObject::Create(name);
    o.GetTransform().SetPosition(at);
    o.GetTransform().SetLocalScale(scale);
    return o;
  };
  // Side by side at the same depth and height: the box, the mesh, the mesh mirrored.
  place("box", {-1.6f, 0.4f, 6}, {1, 1, 1})
      .AddComponent<hb::MeshRenderer>(std::make_shared<hb::Material>(Color{1, 0, 0, 1}));
  place("mesh", {0, 0.4f, 6}, {1, 1, 1})
      .AddComponent<hb::MeshRenderer>(std::make_shared<hb::Material>(Color{1, 1, 1, 1}), cube);
  place("mirrored", {1.6f, 0.4f, 6}, {-1, 1, 1})
      .AddComponent<hb::MeshRenderer>(std::make_shared<hb::Material>(Color{1, 1, 1, 1}), cube);
  engine_->Frame();
  hb::Texture2D frame = offscreen_->LastFrame();
  // The front faces' centres, found by scanning each one's row for red.
  auto reds = [&](int x0, int x1, int y) {
    std::vector<Rgb> found;
    for (int x = x0; x < x1; ++x)
      if (Rgb p = At(frame, x, y); p.r > 100 && p.g < 40 && p.b < 40) found.push_back(p);
    return found;
  };
  // Their front faces' middle row: 0.4 up at 5.5 ahead is 4.2 degrees up, 15.8 under the view's
  // centre: (0.5 + tan(15.8) / (2 tan(30))) x 960 = 714.
  const int row = 714;
  const std::vector<Rgb> box = reds(40, 230, row), mesh = reds(230, 370, row), mirrored = reds(370, 560, row);
  ASSERT_GT(box.size(), 20u);
  ASSERT_GT(mesh.size(), 20u) << "the mesh is drawn";
  ASSERT_GT(mirrored.size(), 20u) << "the mirrored mesh shows its outside";
  const Rgb b = box[box.size() / 2], m = mesh[mesh.size() / 2], r = mirrored[mirrored.size() / 2];
  EXPECT_NEAR(m.r, b.r, 3) << "lit as the box is";
  EXPECT_NEAR(r.r, b.r, 3);
  // Beside them the sky, from near the horizon (row 783 looks straight out) up to the top: its red
  // falls from the horizon's towards the zenith's, which it reaches well above.
  const int rows[] = {775, 600, 5};
  int previous = 256;
  for (int y : rows) {
    const Rgb p = At(frame, 10, y);
    EXPECT_LT(p.r, previous) << "row " << y;
    previous = p.r;
  }
  EXPECT_GT(At(frame, 10, 775).r, 150);  // nearer the horizon's 230 than the zenith's 26
  EXPECT_NEAR(At(frame, 10, 5).r, 26, 3);
  EXPECT_NEAR(At(frame, 10, 5).b, 102, 3);
}

// Under the sky a camera's ground: a plain fogged with distance like any surface, meeting the sky
// on the horizon. Down the middle column each row below the horizon shows the plain at the
// distance its view direction meets it (worked out here per row), and the rows just above the
// horizon are sky, however the renderer spreads the work.
TEST_F(SceneRenderTest, TheGroundFadesIntoTheFogUpToTheHorizonAndTheSkyBeginsThere) {
  const Color fog{0.9f, 0.5f, 0.4f, 1}, grass{0.0f, 0.8f, 0.1f, 1};
  constexpr float kEyeHeight = 2;
  GameObject& cameraObject = GameObject::Create("Main Camera");
  cameraObject.GetTransform().SetPosition({0, kEyeHeight, 0});  // level: the horizon is row 480
  auto& camera = cameraObject.AddComponent<hb::Camera>();
  camera.SetBackgroundColor(fog);
  camera.SetSkyColor(Color{0.1f, 0.1f, 0.4f, 1});
  camera.SetGround(grass, 0);
  engine_->Frame();
  const hb::Texture2D frame = offscreen_->LastFrame();
  const float tanHalf = std::tan(30 * 3.14159265f / 180);
  struct Case {
    int row;
    const char* what;
  };
  // 20, 60, 100 and 200 units away, and just under the horizon (where the fog is at its most).
  for (const Case& c : {Case{563, "near"}, {507, "60 away"}, {496, "100 away"}, {488, "200 away"}, {482, "far"}}) {
    const float down = (2 * (static_cast<float>(c.row) + 0.5f) / 960 - 1) * tanHalf;  // per unit ahead
    const float distance = kEyeHeight / down * std::sqrt(1 + down * down);
    const float f = hb::WorldLighting::Fog(distance);
    const Rgb want{static_cast<int>(std::lround((grass.r + (fog.r - grass.r) * f) * 255)),
                   static_cast<int>(std::lround((grass.g + (fog.g - grass.g) * f) * 255)),
                   static_cast<int>(std::lround((grass.b + (fog.b - grass.b) * f) * 255))};
    const Rgb got = At(frame, 300, c.row);
    EXPECT_NEAR(got.r, want.r, 8) << c.what << " (row " << c.row << ")";
    EXPECT_NEAR(got.g, want.g, 8) << c.what << " (row " << c.row << ")";
  }
  // Just above the horizon the sky: the fog's colour and the haze, redder than the fogged plain
  // (at most 0.85 x 0.9 red) can be.
  for (int row : {478, 470}) EXPECT_GT(At(frame, 300, row).r, 240) << "row " << row;
}

// What is blended over the sky mixes with it as over any backdrop: a half-clear white sprite comes
// out halfway between white and the sky, a particle adds its light to the sky's, with or without
// multisampling. The sky is the fog's colour all the way up here, so that its colour behind
// each of them is known.
TEST_F(SceneRenderTest, SpritesAndParticlesOverTheSkyMixWithIt) {
  const Color sky{0.2f, 0.4f, 0.8f, 1};
  auto& camera = GameObject::Create("Main Camera").AddComponent<hb::Camera>();
  camera.SetBackgroundColor(sky);
  camera.SetSkyColor(sky);
  // A white sprite at half alpha and a still yellow particle, 5 units ahead and 2 up (above the
  // haze along the horizon), at x = -1 and x = +1. The output is 600 wide: x = (1 -+ 1 / (0.577 x
  // 0.625 x 5)) x 300 = 134 / 466; y = (1 - 2 / (0.577 x 5)) x 480 = 147.
  AddSprite({-1, 2, 5}, {1, 1, 1, 0.5f});
  AddStillParticles({1, 2, 5}, 4);  // the medium level keeps half of them
  for (int level : {1, 2}) {  // without multisampling and with it
    hb::QualitySettings::Active().SetQualityLevel(level);
    engine_->Frame();
    const hb::Texture2D frame = offscreen_->LastFrame();
    const Rgb half = At(frame, 134, 147), particle = At(frame, 466, 147), clear = At(frame, 300, 147);
    EXPECT_NEAR(clear.r, 51, 3) << "level " << level;
    EXPECT_NEAR(clear.b, 204, 3) << "level " << level;
    // Halfway between white and the sky's 51, 102, 204.
    EXPECT_NEAR(half.r, 153, 4) << "level " << level;
    EXPECT_NEAR(half.g, 178, 4) << "level " << level;
    EXPECT_NEAR(half.b, 229, 4) << "level " << level;
    EXPECT_GT(particle.r, 240) << "level " << level;
    EXPECT_GT(particle.g, 240) << "level " << level;
    EXPECT_GT(particle.b, 190) << "level " << level;
  }
}

TEST_F(SceneRenderTest, LongTextWrapsAtSpacesInsideItsLabel) {
  GameObject& canvas = GameObject::Create("Canvas");
  canvas.AddComponent<hb::Canvas>();
  canvas.AddComponent<hb::RectTransform>();
  // Screen x 270..810, y 960..1440: output x 165..435, rows 240..480. Each word fits, both do not.
  auto& label = AddWidget(canvas, "label", {0.25f, 0.5f}, {0.75f, 0.75f}).AddComponent<hb::TextLabel>("WWWWW WWWWW");
  label.SetFontSize(90);
  label.SetAlignment(hb::TextAlignment::UpperLeft);
  engine_->Frame();
  hb::Texture2D frame = offscreen_->LastFrame();
  auto inkInRows = [&](int x0, int x1, int y0, int y1) {
    int ink = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) ink += At(frame, x, y).r > 200 ? 1 : 0;
    return ink;
  };
  int lineHeight = 55;                                                          // about 1.2 x 45 output pixels
  EXPECT_GT(inkInRows(165, 435, 240, 240 + lineHeight), 200);                   // first word
  EXPECT_GT(inkInRows(165, 435, 240 + lineHeight, 240 + 2 * lineHeight), 200);  // second, below it
  EXPECT_EQ(inkInRows(436, 600, 0, 960), 0);                                    // nothing past the edge
}

// A floor passing under the camera reaches far outside the output once clipped at the near plane;
// it must fill the bottom of the view at any output size, the landscape one included.
TEST(SceneRender, AFloorUnderTheCameraFillsTheBottomAtAnyOutputSize) {
  for (auto [width, height] : {std::pair{540, 960}, std::pair{388, 691}, std::pair{1280, 720}}) {
    SCOPED_TRACE(testing::Message() << width << "x" << height);
    auto backend = std::make_unique<hb::OffscreenBackend>(hb::OffscreenSettings{.width = width, .height = height});
    hb::OffscreenBackend* offscreen = backend.get();
    hb::Engine engine({.backend = std::move(backend)});
    GameObject& cameraObject = GameObject::Create("Main Camera");
    cameraObject.GetTransform().SetPosition({0, 3, -4});
    cameraObject.GetTransform().SetLocalEulerAngles({20, -8, 0});
    cameraObject.AddComponent<hb::Camera>().SetBackgroundColor({0, 0, 1, 1});
    GameObject& floor = GameObject::Create("floor");
    floor.GetTransform().SetPosition({0, -0.5f, 50});
    floor.GetTransform().SetLocalScale({30, 1, 120});
    floor.AddComponent<hb::MeshRenderer>(std::make_shared<hb::Material>(Color{0, 1, 0, 1}));
    engine.Frame();
    hb::Texture2D frame = offscreen->LastFrame();
    hb::Rect game = offscreen->Box().Viewport();
    // The lowest tenth of the game area, corner to corner, is floor.
    for (int i = 0; i <= 10; ++i) {
      int x = static_cast<int>(game.x + 1 + (game.width - 3) * i / 10.0f);
      int y = static_cast<int>(game.y + game.height * 0.95f);
      EXPECT_LT(At(frame, x, y).b, 10) << x << "," << y;
    }
  }
}

TEST_F(SceneRenderTest, NearerThingsCoverFartherOnesWhateverOrderTheyWereMadeIn) {
  GameObject::Create("Main Camera").AddComponent<hb::Camera>();
  auto box = [](const char* name, hb::Vec3 at, hb::Vec3 scale, Color color) {
    GameObject& o = GameObject::Create(name);
    o.GetTransform().SetPosition(at);
    o.GetTransform().SetLocalScale(scale);
    o.AddComponent<hb::MeshRenderer>(std::make_shared<hb::Material>(color));
  };
  box("near", {0, 0, 4}, {1, 1, 1}, {1, 0, 0, 1});            // made first, in front
  box("far", {0, 0, 9}, {4, 4, 1}, {0, 0, 1, 1});             // a wall behind it
  box("post", {1.2f, -1, 6}, {0.5f, 1, 0.5f}, {1, 1, 0, 1});  // stands on the floor made after it
  box("floor", {0, -2, 20}, {6, 1, 40}, {0, 1, 0, 1});
  engine_->Frame();
  hb::Texture2D frame = offscreen_->LastFrame();
  Rgb centre = At(frame, 300, 480);  // the screen's centre: the near box's front face
  EXPECT_GT(centre.r, 100);
  EXPECT_EQ(centre.b, 0);
  // The post's front face centre (1.2, -1, 5.75): x = (1 + 1.2 / (0.577 * 0.5625 * 5.75)) * 540 =
  // 887 -> output 473; y = (1 - 1 / (0.577 * 5.75)) * 960 = 671 -> output row 624.
  Rgb post = At(frame, 473, 624);
  EXPECT_GT(post.r, 100);
  EXPECT_GT(post.g, 100);
  EXPECT_EQ(post.b, 0);
}

TEST_F(SceneRenderTest, NearPlaneClippingTexturesParticlesAndUiClips) {
  // 540x960 output: exactly half the screen, no bars. Output (x, y) = (screen x / 2, (1920 - screen y) / 2).
  auto backend = std::make_unique<hb::OffscreenBackend>(hb::OffscreenSettings{.width = 540, .height = 960});
  hb::OffscreenBackend* offscreen = backend.get();
  engine_.reset();
  engine_ = std::make_unique<hb::Engine>(hb::EngineConfig{.backend = std::move(backend)});
  const Color sky{0.2f, 0.4f, 0.8f, 1};
  GameObject::Create("Main Camera").AddComponent<hb::Camera>().SetBackgroundColor(sky);

  // A floor reaching from behind the camera far ahead: clipped at the near plane, it fills the
  // lower half and never folds over the sky.
  GameObject& floor = GameObject::Create("floor");
  floor.GetTransform().SetPosition({0, -1.5f, 10});
  floor.GetTransform().SetLocalScale({4, 1, 30});
  floor.AddComponent<hb::MeshRenderer>(std::make_shared<hb::Material>(Color{0, 1, 0, 1}));

  // A magenta sprite (100 px = 1 unit) and a still yellow particle, both 5 units ahead, 0.5 up,
  // at x = -1 and x = +1: screen x = (1 -+ 1 / (0.577 * 0.5625 * 5)) * 540 = 208 / 872,
  // y = (1 + 0.5 / (0.577 * 5)) * 960 = 1126.
  AddSprite({-1, 0.5f, 5}, {1, 0, 1, 1});
  AddStillParticles({1, 0.5f, 5}, 1);

  // UI: a bar filled to 40 % along the top, and a scroll view whose content is three times its
  // height but shows only inside the view.
  GameObject& canvas = GameObject::Create("Canvas");
  canvas.AddComponent<hb::Canvas>();
  canvas.AddComponent<hb::RectTransform>();
  auto& bar = AddWidget(canvas, "bar", {0, 0.95f}, {1, 1}).AddComponent<hb::Image>();
  bar.SetColor({1, 1, 1, 1});
  bar.SetType(hb::ImageType::Filled);
  bar.SetFillAmount(0.4f);
  GameObject& view = AddWidget(canvas, "view", {0.25f, 0.6f}, {0.75f, 0.7f});  // screen y 1152..1344
  view.AddComponent<hb::ScrollRect>();
  auto& content = AddWidget(view, "content", {0, -1}, {1, 2}).AddComponent<hb::Image>();
  content.SetColor({1, 0.5f, 0, 1});

  engine_->Frame();
  hb::Texture2D frame = offscreen->LastFrame();
  auto near = [](Rgb p, Rgb want) {
    return std::abs(p.r - want.r) <= 3 && std::abs(p.g - want.g) <= 3 && std::abs(p.b - want.b) <= 3;
  };
  const Rgb skyRgb{51, 102, 204};
  struct Probe {
    const char* what;
    int x, y;
    bool (*check)(Rgb);
  };
  const Probe probes[] = {
      {"floor under the camera", 270, 940, [](Rgb p) { return p.g > 100 && p.r < 10 && p.b < 10; }},
      {"floor ahead", 270, 520, [](Rgb p) { return p.g > 100 && p.r < 10 && p.b < 10; }},
      {"sprite", 104, 397, [](Rgb p) { return p.r > 240 && p.g < 10 && p.b > 240; }},
      // Particles add their light: yellow on the blue sky comes out white.
      {"particle centre", 436, 397, [](Rgb p) { return p.r > 240 && p.g > 240 && p.b > 190; }},
      {"bar filled part", 100, 10, [](Rgb p) { return p.r == 255 && p.g == 255 && p.b == 255; }},
      {"scroll content in view", 270, 330, [](Rgb p) { return p.r == 255 && p.g > 120 && p.g < 135 && p.b == 0; }},
  };
  for (const Probe& probe : probes) {
    Rgb p = At(frame, probe.x, probe.y);
    EXPECT_TRUE(probe.check(p)) << probe.what << ": " << p.r << "," << p.g << "," << p.b;
  }
  const std::pair<int, int> skyProbes[] = {
      {270, 200},  // above the horizon: the floor's clipped part never reaches here
      {300, 10},   // past the bar's 40 % fill (216 px)
      {270, 280},  // above the scroll view (output x 135..405, rows 288..384)
      {270, 400},  // below it
      {120, 300},  // left of it
  };
  for (auto [x, y] : skyProbes) EXPECT_TRUE(near(At(frame, x, y), skyRgb)) << x << "," << y;
}

}  // namespace
