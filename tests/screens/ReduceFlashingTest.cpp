// The player's "reduce flashing" setting in a real run, drawn offscreen at the default (High)
// quality. The same run is played twice, with the setting off and on; the runs are the same frame
// for frame (the setting changes only what is drawn), so the two drawings of one frame differ only
// by the bloom and the hit effect. Around a double column just landed on, the frame with the
// setting off holds the effect's flash (pixels far brighter than in the frame with it on) and the
// glow; with it on there is neither.
#include <algorithm>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "OffscreenGame.h"
#include "TempDataFolder.h"
#include "app/AutoplayDriver.h"
#include "game/ColumnControler.h"
#include "game/ColumnEvent.h"
#include "game/GameManager.h"
#include "platform/scene/Camera.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Material.h"
#include "platform/scene/MeshRenderer.h"
#include "platform/scene/QualitySettings.h"
#include "platform/sdl/OffscreenBackend.h"
#include "platform/sdl/WorldProjection.h"
#include "scenes/GameScenes.h"
#include "settings/PlayerSettings.h"

namespace {

using hb::GameObject;
using hb::Vec2;
using hb::Vec3;

constexpr int kDoubleLanding = 3;  // the third landing on a double column, well into the run
constexpr int kFramesAfter = 4;    // the effect has appeared and its sparks have spread a little

struct Landing {
  int frame = -1;   // the frame during which it happened, counted from the first
  int column = -1;  // the landed column's number
};

struct PixelBox {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // output pixels, top-left origin, exclusive ends
};

double Luminance(hb::Color c) { return 0.2126 * c.r + 0.7152 * c.g + 0.0722 * c.b; }

// The landing part of the column numbered `number`, while the column is there.
const ColumnEvent* Column(int number) {
  GameManager* game = GameManager::Instance();
  if (!game) return nullptr;
  for (const hb::Ref<GameObject>& column : game->listColumns)
    if (column && column->ChildCount() > 0)
      if (auto* part = column->GetChild(0)->GetComponent<ColumnEvent>(); part && part->index == number) return part;
  return nullptr;
}

// One run of song 0 by the autoplay driver, offscreen, with the setting as given.
class FlashRun {
 public:
  explicit FlashRun(bool reduceFlashing) {
    engine_ = hb::test::OffscreenGameEngine(data_, offscreen_);
    PlayerSettings::SetReduceFlashing(engine_->Prefs(), reduceFlashing);
    engine_->LoadScene("Boot");
    GameObject& driver = GameObject::Create("[AutoplayDriver]");
    driver.AddComponent<hb::app::AutoplayDriver>(0, hb::app::AutoplayDriver::Mode::Play, [](const std::string&) {});
    engine_->DontDestroyOnLoad(driver);
  }

  // Runs undrawn frames until the chosen landing has happened (empty if it never does).
  std::optional<Landing> RunToLanding() {
    std::set<int> landed;
    int doubles = 0;
    while (frames_ < 60 * 60) {
      Step(false);
      GameManager* game = GameManager::Instance();
      if (!game) continue;
      for (const hb::Ref<GameObject>& column : game->listColumns) {
        auto* control = column && column->ChildCount() > 0 ? column->GetComponent<ColumnControler>() : nullptr;
        const auto* part = control ? column->GetChild(0)->GetComponent<ColumnEvent>() : nullptr;
        if (!part || !part->isTrigger || !landed.insert(part->index).second) continue;
        if (!control->single && ++doubles == kDoubleLanding) return Landing{frames_, part->index};
      }
    }
    return std::nullopt;
  }
  // Runs undrawn frames up to frame `frame`, and draws that one.
  hb::Texture2D DrawFrame(int frame) {
    while (frames_ < frame - 1) Step(false);
    Step(true);
    return offscreen_->LastFrame();
  }
  // Where the column numbered `number` is drawn now: both halves, with room above them for the
  // effect's ring and sparks.
  PixelBox Around(int number) const {
    const ColumnEvent* part = Column(number);
    EXPECT_NE(part, nullptr);
    if (!part) return {};
    const GameObject& column = *part->GetGameObject().Parent();
    const hb::WorldProjection projection = hb::WorldProjection::Of(*hb::Camera::Main(), engine_->Input().ScreenSize());
    const Vec3 left = column.GetChild(0)->GetTransform().Position(),
               right = column.GetChild(1)->GetTransform().Position();
    float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
    for (Vec3 corner : {left + Vec3{-1.5f, -0.6f, 0}, left + Vec3{-1.5f, 2.5f, 0}, right + Vec3{1.5f, -0.6f, 0},
                        right + Vec3{1.5f, 2.5f, 0}}) {
      std::optional<Vec2> at = projection.ToScreen(corner);
      EXPECT_TRUE(at.has_value());
      if (!at) return {};
      const Vec2 p = offscreen_->Box().ScreenToWindow(*at);
      x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    return {std::max(0, static_cast<int>(x0)), std::max(0, static_cast<int>(y0)), std::min(540, static_cast<int>(x1)),
            std::min(960, static_cast<int>(y1))};
  }

  void Save(const std::string& name) const {
    offscreen_->WriteScreenshot(::testing::TempDir() + "/flashing-" + name + ".png");
  }

 private:
  void Step(bool draw) {
    offscreen_->SetDrawing(draw);
    engine_->Frame();
    ++frames_;
  }

  hb::test::TempDataFolder data_;
  hb::OffscreenBackend* offscreen_;
  std::unique_ptr<hb::Engine> engine_;
  int frames_ = 0;
};

// The same frame drawn with the setting off and on, compared inside `box`. The runs are in the
// same state, so a pixel brighter with the setting off shows something the other frame lacks.
struct Comparison {
  int flashPixels = 0;  // far brighter with the setting off: the effect's ring and sparks
  int glowPixels = 0;   // a little brighter: the bloom's glow
};

Comparison Compare(const hb::Texture2D& off, const hb::Texture2D& on, PixelBox box) {
  Comparison c;
  for (int y = box.y0; y < box.y1; ++y)
    for (int x = box.x0; x < box.x1; ++x) {
      const double lift = Luminance(off.GetPixel(x, y)) - Luminance(on.GetPixel(x, y));
      if (lift > 0.25)
        ++c.flashPixels;
      else if (lift > 1.5 / 255)
        ++c.glowPixels;
    }
  return c;
}

struct AfterLanding {
  hb::Texture2D frame;      // a few frames after the landing
  PixelBox box;             // around the landed column
  float trimBrightest = 0;  // the landed tile's trim colour, its brightest channel (over 1: flashing)
};

AfterLanding DrawAfterLanding(bool reduceFlashing, const Landing& landing) {
  FlashRun run(reduceFlashing);
  AfterLanding after{.frame = run.DrawFrame(landing.frame + kFramesAfter), .box = run.Around(landing.column)};
  run.Save(reduceFlashing ? "on" : "off");
  EXPECT_EQ(hb::QualitySettings::Active().GetQualityLevel(), 2);
  EXPECT_EQ(hb::QualitySettings::Active().Bloom(), !reduceFlashing);
  const ColumnEvent* part = Column(landing.column);
  EXPECT_TRUE(part && part->isTrigger);
  const GameObject* trim = part ? part->GetGameObject().FindChild("Trim") : nullptr;
  const auto* trimRenderer = trim ? trim->GetComponent<hb::MeshRenderer>() : nullptr;
  EXPECT_NE(trimRenderer, nullptr);
  if (trimRenderer) {
    const hb::Color c = trimRenderer->SharedMaterial()->GetColor();
    after.trimBrightest = std::max({c.r, c.g, c.b});
  }
  return after;
}

TEST(ReduceFlashing, ALandingFlashesAndGlowsOnlyWhenFlashingIsAllowed) {
  const std::optional<Landing> landing = FlashRun(false).RunToLanding();
  ASSERT_TRUE(landing.has_value());
  const std::optional<Landing> same = FlashRun(true).RunToLanding();
  ASSERT_TRUE(same.has_value());
  EXPECT_EQ(same->frame, landing->frame) << "the setting leaves the run alone";
  EXPECT_EQ(same->column, landing->column);

  const AfterLanding off = DrawAfterLanding(false, *landing);
  const AfterLanding on = DrawAfterLanding(true, *landing);
  ASSERT_EQ(off.box.x0, on.box.x0);
  ASSERT_EQ(off.box.y0, on.box.y0);
  ASSERT_GT((off.box.x1 - off.box.x0) * (off.box.y1 - off.box.y0), 10000);
  const Comparison lift = Compare(off.frame, on.frame, off.box);
  EXPECT_GE(lift.flashPixels, 20) << "the hit effect shows by default, and not with the setting on";
  EXPECT_GE(lift.glowPixels, 1000) << "the column's bright tops glow by default, and not with the setting on";
  EXPECT_GT(off.trimBrightest, 1.1f) << "the landed tile's trim flashes white by default";
  EXPECT_LE(on.trimBrightest, 1.0f) << "and keeps its colour with the setting on";
}

}  // namespace
