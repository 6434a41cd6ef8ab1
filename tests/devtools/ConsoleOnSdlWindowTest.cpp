// The console on an SDL window through ImGuiSdlBridge (offscreen video driver, an OpenGL context):
// it is drawn into the window's framebuffer only while its object is active, and while its command
// line has the keyboard, typing runs a command and key presses do not reach the game, except the
// backquote that closes the console.
#include <cstdlib>
#include <memory>
#include <vector>

#include <SDL.h>
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include "devtools/ConsoleWindow.h"
#include "platform/scene/Engine.h"
#include "platform/scene/QualitySettings.h"
#include "platform/sdl/GlContext.h"
#include "platform/sdl/ImGuiSdlBridge.h"
#include "platform/sdl/SdlSubsystem.h"
#include "platform/ui/ImGuiLayer.h"

namespace {

class ConsoleOnSdlWindow : public testing::Test {
 protected:
  static constexpr int kWidth = 320, kHeight = 240;

  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);  // no display in CI, and no window popping up on a desktop
    video_ = std::make_unique<hb::SdlSubsystem>(hb::SdlSubsystem::Kind::Sdl, SDL_INIT_VIDEO);
    ASSERT_TRUE(video_->Ok()) << video_->Error();
    hb::GlContext::PrepareWindow();
    window_ = SDL_CreateWindow("console test", 0, 0, kWidth, kHeight, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
    ASSERT_NE(window_, nullptr) << SDL_GetError();
    std::string why;
    gl_ = hb::GlContext::Create(window_, &why);
    ASSERT_NE(gl_, nullptr) << why;
    gm_ = &engine_.Instantiate(ConsoleWindow::Template());
    engine_.Frame();
    bridge_ = std::make_unique<hb::ImGuiSdlBridge>(hb::ImGuiLayer::Active(), window_, gl_->Handle());
    ASSERT_TRUE(bridge_->Ok());
  }

  void TearDown() override {
    bridge_.reset();
    gl_.reset();
    if (window_ != nullptr) SDL_DestroyWindow(window_);
  }

  // Clears to black, lets the bridge draw one frame and counts the pixels it drew.
  int DrawnPixels() {
    gl_->MakeCurrent();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    bridge_->Draw();
    std::vector<unsigned char> pixels(kWidth * kHeight * 4);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    int drawn = 0;
    for (std::size_t i = 0; i < pixels.size(); i += 4) drawn += (pixels[i] | pixels[i + 1] | pixels[i + 2]) != 0;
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
  std::unique_ptr<hb::GlContext> gl_;
  hb::GameObject* gm_ = nullptr;
  std::unique_ptr<hb::ImGuiSdlBridge> bridge_;
};

TEST_F(ConsoleOnSdlWindow, IsDrawnIntoTheFramebufferOnlyWhileItsObjectIsActive) {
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
