// The console on an SDL window through ImGuiSdlBridge (dummy video driver, software renderer): it
// is drawn into the renderer's pixels only while its object is active, and while its command line
// has the keyboard, typing runs a command and key presses do not reach the game, except the
// backquote that closes the console.
#include <cstdlib>
#include <memory>

#include <SDL.h>
#include <gtest/gtest.h>

#include "devtools/ConsoleWindow.h"
#include "platform/scene/Engine.h"
#include "platform/ui/ImGuiLayer.h"
#include "platform/sdl/ImGuiSdlBridge.h"
#include "platform/scene/QualitySettings.h"
#include "platform/sdl/SdlSubsystem.h"

namespace {

class ConsoleOnSdlWindow : public testing::Test {
 protected:
  static constexpr int kWidth = 320, kHeight = 240;

  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);  // no display in CI, and no window popping up on a desktop
    video_ = std::make_unique<hb::SdlSubsystem>(hb::SdlSubsystem::Kind::Sdl, SDL_INIT_VIDEO);
    ASSERT_TRUE(video_->Ok()) << video_->Error();
    window_ = SDL_CreateWindow("console test", 0, 0, kWidth, kHeight, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window_, nullptr) << SDL_GetError();
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(surface_, nullptr) << SDL_GetError();
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    ASSERT_NE(renderer_, nullptr) << SDL_GetError();
    gm_ = &engine_.Instantiate(ConsoleWindow::Template());
    engine_.Frame();
    bridge_ = std::make_unique<hb::ImGuiSdlBridge>(hb::ImGuiLayer::Active(), window_, renderer_);
    ASSERT_TRUE(bridge_->Ok());
  }

  void TearDown() override {
    bridge_.reset();
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    if (surface_ != nullptr) SDL_FreeSurface(surface_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
  }

  // Clears to black, lets the bridge draw one frame and counts the pixels it drew.
  int DrawnPixels() {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    bridge_->Draw();
    SDL_RenderFlush(renderer_);
    int drawn = 0;
    for (int y = 0; y < kHeight; ++y) {
      const auto* row = static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch;
      for (int x = 0; x < kWidth; ++x) drawn += (row[4 * x] | row[4 * x + 1] | row[4 * x + 2]) != 0;
    }
    return drawn;
  }

  static SDL_Event Key(Uint32 type, SDL_Keycode key) {
    SDL_Event event{};
    event.type = type;
    event.key.keysym.sym = key;
    event.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    return event;
  }

  hb::Engine engine_;
  std::unique_ptr<hb::SdlSubsystem> video_;
  SDL_Window* window_ = nullptr;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  hb::GameObject* gm_ = nullptr;
  std::unique_ptr<hb::ImGuiSdlBridge> bridge_;
};

TEST_F(ConsoleOnSdlWindow, IsDrawnOnTheRendererOnlyWhileItsObjectIsActive) {
  EXPECT_GT(DrawnPixels(), kWidth * kHeight / 4) << "the console window covers much of a small screen";
  gm_->SetActive(false);
  const int frames = hb::ImGuiLayer::Active().FramesDrawn();
  EXPECT_EQ(DrawnPixels(), 0);
  EXPECT_EQ(hb::ImGuiLayer::Active().FramesDrawn(), frames) << "no ImGui frame runs with nothing to show";
}

TEST_F(ConsoleOnSdlWindow, TypingRunsACommandAndKeepsKeyPressesFromTheGameButNotTheBackquote) {
  // The command line asks for the keyboard when the console opens; ImGui grants it a frame or two later.
  for (int frame = 0; frame < 5 && !hb::ImGuiLayer::Active().WantsKeyboard(); ++frame) DrawnPixels();
  ASSERT_TRUE(hb::ImGuiLayer::Active().WantsKeyboard());

  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  SDL_strlcpy(text.text.text, "quality 1", sizeof text.text.text);
  EXPECT_FALSE(bridge_->Offer(text));
  DrawnPixels();
  EXPECT_TRUE(bridge_->Offer(Key(SDL_KEYDOWN, SDLK_RETURN))) << "a press for the command line";
  DrawnPixels();
  EXPECT_FALSE(bridge_->Offer(Key(SDL_KEYUP, SDLK_RETURN))) << "releases always reach the game";
  DrawnPixels();
  EXPECT_EQ(hb::QualitySettings::Active().GetQualityLevel(), 1);

  EXPECT_FALSE(bridge_->Offer(Key(SDL_KEYDOWN, SDLK_BACKQUOTE))) << "the toggle reaches the game";
  gm_->SetActive(false);
  EXPECT_FALSE(bridge_->Offer(Key(SDL_KEYDOWN, SDLK_a))) << "a hidden console takes no key";
}

}  // namespace
