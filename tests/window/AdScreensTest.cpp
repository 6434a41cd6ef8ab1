// The local ad network's screens drawn offscreen and answered like the game's own UI: a rewarded
// video fills the screen with its countdown and progress, then its close button; a banner is a
// strip at its edge. Clicks and Return reach them; nothing under a full-screen ad does.
#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "platform/scene/Engine.h"
#include "platform/sdk/AdBanner.h"
#include "platform/sdk/AdOverlay.h"
#include "platform/sdl/OffscreenBackend.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace {

using hb::Color;
using hb::GameObject;
using hb::Vec2;
using hb::sdk::AdOverlay;

bool Near(Color a, Color b) {
  return std::abs(a.r - b.r) < 0.01f && std::abs(a.g - b.g) < 0.01f && std::abs(a.b - b.b) < 0.01f;
}

class AdScreensTest : public testing::Test {
 protected:
  // 540x960 shows the 1080x1920 screen at half size, without bars.
  AdScreensTest() {
    auto backend = std::make_unique<hb::OffscreenBackend>(hb::OffscreenSettings{.width = 540, .height = 960});
    offscreen_ = backend.get();
    engine_ = std::make_unique<hb::Engine>(hb::EngineConfig{.backend = std::move(backend)});
    // A game button under everything, to show what the ads let through.
    GameObject& canvas = GameObject::Create("Canvas");
    canvas.AddComponent<hb::Canvas>();
    canvas.AddComponent<hb::RectTransform>();
    GameObject& button = engine_->ActiveScene().CreateObject("Game", &canvas);
    auto& rect = button.AddComponent<hb::RectTransform>();
    rect.SetAnchors({0, 0}, {1, 1});
    rect.SetSizeDelta({0, 0});
    button.AddComponent<hb::Image>().SetColor({0, 1, 0, 1});
    game_ = &button.AddComponent<hb::Button>();
  }
  Color At(Vec2 screen) {  // the last frame at a screen point (origin bottom-left)
    Vec2 p = offscreen_->Box().ScreenToWindow(screen);
    return offscreen_->LastFrame().GetPixel(static_cast<int>(p.x), static_cast<int>(p.y));
  }
  void Tap(Vec2 at) {
    engine_->Input().InjectPointerDown(at);
    engine_->Frame();
    engine_->Input().InjectPointerUp(at);
    engine_->Frame();
    engine_->Frame();
  }

  hb::OffscreenBackend* offscreen_;
  std::unique_ptr<hb::Engine> engine_;
  hb::Button* game_;
};

TEST_F(AdScreensTest, ARewardedVideoCoversTheScreenCountsDownAndClosesByClickOrReturn) {
  int clicks = 0, closes = 0;
  GameObject& object = GameObject::Create("Video");
  auto& ad =
      object.AddComponent<AdOverlay>(hb::sdk::AdOverlayKind::RewardedVideo, 2.0f, -1.0f,
                                     AdOverlay::Handlers{.closed = [&] { ++closes; }, .clicked = [&] { ++clicks; }});
  for (int i = 0; i < 60; ++i) engine_->Frame();  // half way
  EXPECT_TRUE(Near(At({20, 20}), AdOverlay::kRewardedColor));
  EXPECT_TRUE(Near(At({1060, 1500}), AdOverlay::kRewardedColor));
  EXPECT_EQ(ad.CountdownLabel(), "1");
  EXPECT_TRUE(ad.CountdownWidget()->ActiveInHierarchy());
  const hb::Rect bar = ad.GetGameObject().FindChild("Progress")->GetComponent<hb::RectTransform>()->ScreenRect();
  EXPECT_TRUE(Near(At({bar.x + bar.width * 0.45f, bar.y + bar.height / 2}), {0.95f, 0.75f, 0.2f, 1}));  // played
  EXPECT_TRUE(Near(At({bar.x + bar.width * 0.55f, bar.y + bar.height / 2}), {0.3f, 0.3f, 0.35f, 1}));   // to come

  Tap({540, 960});  // on the ad, not on the game under it
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(game_->ClickCount(), 0);
  engine_->Input().InjectKeyDown("return");  // no close button yet: Return does nothing
  engine_->Frame();
  engine_->Input().InjectKeyUp("return");
  engine_->Frame();
  EXPECT_EQ(closes, 0);

  for (int i = 0; i < 60 && !ad.CloseAvailable(); ++i) engine_->Frame();
  ASSERT_TRUE(ad.CloseAvailable());
  engine_->Frame();
  EXPECT_FALSE(ad.CountdownWidget()->ActiveInHierarchy());
  const hb::Rect close = ad.CloseButton()->GetComponent<hb::RectTransform>()->ScreenRect();
  EXPECT_TRUE(Near(At({close.x + 8, close.y + 8}), {0.9f, 0.9f, 0.95f, 1}));
  engine_->Input().InjectKeyDown("return");
  engine_->Frame();
  engine_->Input().InjectKeyUp("return");
  engine_->Frame();
  engine_->Frame();
  EXPECT_EQ(closes, 1);
  EXPECT_EQ(engine_->FindObjectOfType<AdOverlay>(), nullptr);
  EXPECT_TRUE(Near(At({20, 20}), {0, 1, 0, 1}));  // the game again
  EXPECT_EQ(game_->ClickCount(), 0);
}

TEST_F(AdScreensTest, AnAdWithoutACountdownOffersItsCloseButtonAtOnce) {
  for (float seconds : {0.0f, -2.0f}) {
    int ended = 0;
    GameObject& object = GameObject::Create("Ad");
    auto& ad = object.AddComponent<AdOverlay>(hb::sdk::AdOverlayKind::Interstitial, seconds, -1.0f,
                                              AdOverlay::Handlers{.countdownEnded = [&] { ++ended; }});
    engine_->Frame();
    engine_->Frame();
    EXPECT_TRUE(ad.CloseButton()->ActiveInHierarchy()) << seconds;
    EXPECT_EQ(ended, 1);
    EXPECT_TRUE(ad.PressClose());
    engine_->Frame();
  }
}

TEST_F(AdScreensTest, ABannerIsAStripAtItsEdgeThatTakesOnlyTheClicksOnIt) {
  int clicks = 0;
  GameObject& object = GameObject::Create("Banner");
  object.AddComponent<hb::sdk::AdBanner>(hb::sdk::IronSourceBannerSize(320, 50),
                                         hb::sdk::IronSourceBannerPosition::BOTTOM, "", [&] { ++clicks; });
  engine_->Frame();
  // 320 x 50 dp is 960 x 150 screen units, centred on the bottom edge.
  const Color strip{0.95f, 0.95f, 0.85f, 1};
  EXPECT_TRUE(Near(At({70, 5}), strip));
  EXPECT_TRUE(Near(At({1010, 145}), strip));
  EXPECT_TRUE(Near(At({540, 160}), {0, 1, 0, 1}));
  EXPECT_TRUE(Near(At({20, 5}), {0, 1, 0, 1}));
  Tap({200, 75});
  EXPECT_EQ(clicks, 1);
  Tap({540, 400});
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(game_->ClickCount(), 1);
  object.SetActive(false);  // hidden
  engine_->Frame();
  EXPECT_TRUE(Near(At({200, 75}), {0, 1, 0, 1}));
}

}  // namespace
