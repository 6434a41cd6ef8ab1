// The window backend on SDL's offscreen video driver: platform events reach the engine as a phone's
// would (focus and pause notifications, quitting), and pointer and key events arrive in screen
// units through the letterbox.
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/scene/Engine.h"
#include "platform/sdk/AdOverlay.h"
#include "platform/sdl/SdlWindowBackend.h"
#include "platform/ui/RectTransform.h"

namespace {

using hb::Engine;
using hb::SdlWindowBackend;
using hb::Vec2;

class PauseRecorder : public hb::Component {
 public:
  std::vector<std::string> calls;
  void OnApplicationPause(bool paused) override { calls.push_back(paused ? "pause" : "resume"); }
  void OnApplicationFocus(bool focused) override { calls.push_back(focused ? "focus" : "blur"); }
};

class WindowBackendTest : public testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);  // no display in CI, and no window popping up on a desktop
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string why;
    auto opened = SdlWindowBackend::Open({.width = 640, .height = 480}, &why);
    ASSERT_NE(opened, nullptr) << why;
    window_ = opened.get();
    engine_ = std::make_unique<Engine>(hb::EngineConfig{.backend = std::move(opened)});
  }

  static void PushWindowEvent(Uint8 which) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = which;
    SDL_PushEvent(&event);
  }
  static void PushMouseButton(Uint32 type, int x, int y) {
    SDL_Event event{};
    event.type = type;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.x = x;
    event.button.y = y;
    SDL_PushEvent(&event);
  }

  SdlWindowBackend* window_ = nullptr;
  std::unique_ptr<Engine> engine_;
};

TEST_F(WindowBackendTest, FocusLossPausesEveryComponentAndFocusResumes) {
  auto& recorder = hb::GameObject::Create("services").AddComponent<PauseRecorder>();
  engine_->Frame();
  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);  // told once, however often SDL repeats it
  engine_->Frame();
  EXPECT_EQ(recorder.calls, (std::vector<std::string>{"blur", "pause"}));
  EXPECT_FALSE(window_->Focused());
  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  engine_->Frame();
  EXPECT_EQ(recorder.calls, (std::vector<std::string>{"blur", "pause", "focus", "resume"}));
}

TEST_F(WindowBackendTest, ClosingTheWindowQuitsWithSuccess) {
  PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
  EXPECT_EQ(engine_->Run(100), 0);
  EXPECT_TRUE(engine_->QuitRequested());
  EXPECT_LT(engine_->Clock().FrameCount(), 100);
}

TEST_F(WindowBackendTest, MouseClicksArriveInScreenUnitsThroughTheLetterbox) {
  // 640x480 holds the 1080x1920 screen at scale 0.25: 270 px wide, from x = 185.
  engine_->Frame();
  ASSERT_EQ(window_->Box().Viewport(), (hb::Rect{185, 0, 270, 480}));
  PushMouseButton(SDL_MOUSEBUTTONDOWN, 185 + 135, 120);
  engine_->Frame();  // polled during this frame, seen by the next one
  engine_->Frame();
  hb::InputState& input = engine_->Input();
  EXPECT_TRUE(input.PointerDown());
  EXPECT_EQ(input.PointerPosition(), (Vec2{540, 1440}));
  EXPECT_EQ(input.ScreenSize(), (Vec2{1080, 1920}));
  PushMouseButton(SDL_MOUSEBUTTONUP, 185, 480);
  engine_->Frame();
  engine_->Frame();
  EXPECT_TRUE(input.PointerUp());
  EXPECT_FALSE(input.PointerHeld());
  EXPECT_EQ(input.PointerPosition(), (Vec2{0, 0}));
}

TEST_F(WindowBackendTest, FingerOwnsThePointerUntilLifted) {
  engine_->Frame();
  auto finger = [](Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event event{};
    event.type = type;
    event.tfinger.fingerId = id;
    event.tfinger.x = x;
    event.tfinger.y = y;
    SDL_PushEvent(&event);
  };
  finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f);
  finger(SDL_FINGERDOWN, 8, 0.1f, 0.1f);       // a second finger does not move the primary pointer
  PushMouseButton(SDL_MOUSEBUTTONDOWN, 0, 0);  // nor does the mouse while a finger holds it
  engine_->Frame();
  engine_->Frame();
  hb::InputState& input = engine_->Input();
  EXPECT_TRUE(input.PointerDown());
  EXPECT_EQ(input.PointerPosition(), (Vec2{540, 960}));
  finger(SDL_FINGERUP, 8, 0.1f, 0.1f);
  engine_->Frame();
  engine_->Frame();
  EXPECT_TRUE(input.PointerHeld());
  finger(SDL_FINGERUP, 7, 0.5f, 0.75f);
  engine_->Frame();
  engine_->Frame();
  EXPECT_TRUE(input.PointerUp());
  EXPECT_EQ(input.PointerPosition(), (Vec2{540, 480}));
}

// The stored choice opens the window in its mode; F11 and requests from the game switch it, and
// each switch is reported with the state the window really took, for the player's store.
TEST(WindowFullscreen, StartsInTheGivenModeAndReportsEverySwitch) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  std::vector<bool> reported;
  std::string why;
  auto opened = SdlWindowBackend::Open({.width = 640,
                                        .height = 480,
                                        .fullscreen = true,
                                        .onFullscreenChanged = [&](bool on) { reported.push_back(on); }},
                                       &why);
  ASSERT_NE(opened, nullptr) << why;
  SdlWindowBackend* window = opened.get();
  Engine engine({.backend = std::move(opened)});
  hb::Backend& backend = engine.GetBackend();
  EXPECT_TRUE(backend.Fullscreen());
  engine.Frame();
  SDL_Event f11{};
  f11.type = SDL_KEYDOWN;
  f11.key.keysym.sym = SDLK_F11;
  SDL_PushEvent(&f11);
  engine.Frame();
  EXPECT_FALSE(window->Fullscreen());
  backend.SetFullscreen(false);  // already windowed: nothing to switch, nothing to report
  backend.SetFullscreen(true);
  EXPECT_TRUE(window->Fullscreen());
  EXPECT_EQ(reported, (std::vector<bool>{false, true}));
}

TEST_F(WindowBackendTest, KeysArriveByTheirLowerCaseNames) {
  const SDL_Keycode keys[] = {SDLK_LEFT, SDLK_RIGHT, SDLK_SPACE, SDLK_RETURN, SDLK_ESCAPE, SDLK_BACKQUOTE};
  const char* names[] = {"left", "right", "space", "return", "escape", "`"};
  for (SDL_Keycode key : keys) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = key;
    SDL_PushEvent(&event);
  }
  engine_->Frame();
  engine_->Frame();
  for (const char* name : names) EXPECT_TRUE(engine_->Input().KeyDown(name)) << name;
}

TEST_F(WindowBackendTest, AnAdIsDrawnInTheWindowAndItsCloseButtonTakesAMouseClick) {
  int closed = 0;
  auto& ad = hb::GameObject::Create("Ad").AddComponent<hb::sdk::AdOverlay>(
      hb::sdk::AdOverlayKind::Interstitial, 0.2f, -1.0f, hb::sdk::AdOverlay::Handlers{.closed = [&] { ++closed; }});
  for (int i = 0; i < 60 && !ad.CloseAvailable(); ++i) engine_->Frame();
  ASSERT_TRUE(ad.CloseAvailable());
  engine_->Frame();
  hb::Texture2D frame = window_->CaptureFrame(*engine_);
  hb::Color middle = frame.GetPixel(320, 240);  // the ad covers the game area
  hb::Color expected = hb::sdk::AdOverlay::kInterstitialColor;
  EXPECT_NEAR(middle.r, expected.r, 0.01f);
  EXPECT_NEAR(middle.b, expected.b, 0.01f);

  const hb::Rect close = ad.CloseButton()->GetComponent<hb::RectTransform>()->ScreenRect();
  const Vec2 at = window_->Box().ScreenToWindow({close.x + close.width / 2, close.y + close.height / 2});
  PushMouseButton(SDL_MOUSEBUTTONDOWN, static_cast<int>(at.x), static_cast<int>(at.y));
  engine_->Frame();
  PushMouseButton(SDL_MOUSEBUTTONUP, static_cast<int>(at.x), static_cast<int>(at.y));
  for (int i = 0; i < 4; ++i) engine_->Frame();
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(engine_->FindObjectOfType<hb::sdk::AdOverlay>(), nullptr);
}

}  // namespace
