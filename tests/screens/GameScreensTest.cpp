// The game's own scenes drawn offscreen, through the normal flow (boot, the menu, a song picked in
// the menu, played by the autoplay driver): at each state the frame is checked by sampling pixels
// where known elements must be — a widget's colour, text on a label's rectangle, a column's colour
// where the camera projects it. Frames in between run undrawn, so a whole song stays quick.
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
#include "game/AutoRound.h"
#include "game/ColumnEvent.h"
#include "game/GameManager.h"
#include "menu/ItemSong.h"
#include "menu/MenuManager.h"
#include "platform/scene/Camera.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Material.h"
#include "platform/scene/MeshRenderer.h"
#include "platform/scene/Sprite.h"
#include "platform/sdk/AdOverlay.h"
#include "platform/sdl/OffscreenBackend.h"
#include "platform/sdl/WorldLighting.h"
#include "platform/sdl/WorldProjection.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"
#include "scenes/GameScenes.h"
#include "scenes/MainGameMeshes.h"

namespace {

using hb::Color;
using hb::GameObject;
using hb::Rect;
using hb::Vec2;
using hb::Vec3;

bool Shown(const hb::Ref<GameObject>& object) { return object && object->ActiveInHierarchy(); }

Rect RectOf(const GameObject& widget) { return widget.GetComponent<hb::RectTransform>()->ScreenRect(); }

// One drawn frame, read in screen units (origin bottom-left) through the backend's letterbox.
class Frame {
 public:
  Frame(hb::Texture2D image, const hb::Letterbox& box) : image_(std::move(image)), box_(box) {}

  Color At(Vec2 screen) const {
    Vec2 p = box_.ScreenToWindow(screen);
    return image_.GetPixel(std::clamp(static_cast<int>(p.x), 0, image_.width() - 1),
                           std::clamp(static_cast<int>(p.y), 0, image_.height() - 1));
  }
  // Output pixels in `screenRect` that are light (text is drawn white on the game's dark widgets).
  int Ink(Rect r) const {
    Vec2 a = box_.ScreenToWindow({r.x, r.y + r.height}), b = box_.ScreenToWindow({r.x + r.width, r.y});
    int ink = 0;
    for (int y = std::max(0, static_cast<int>(a.y)); y < std::min(image_.height(), static_cast<int>(b.y)); ++y)
      for (int x = std::max(0, static_cast<int>(a.x)); x < std::min(image_.width(), static_cast<int>(b.x)); ++x)
        if (Color c = image_.GetPixel(x, y); std::min({c.r, c.g, c.b}) > 0.7f) ++ink;
    return ink;
  }
  // Output pixels in `screenRect` within `tolerance` of `color` (coloured text, an icon, a fill).
  int Count(Rect r, Color color, float tolerance = 0.1f) const {
    Vec2 a = box_.ScreenToWindow({r.x, r.y + r.height}), b = box_.ScreenToWindow({r.x + r.width, r.y});
    int count = 0;
    for (int y = std::max(0, static_cast<int>(a.y)); y < std::min(image_.height(), static_cast<int>(b.y)); ++y)
      for (int x = std::max(0, static_cast<int>(a.x)); x < std::min(image_.width(), static_cast<int>(b.x)); ++x)
        if (Color c = image_.GetPixel(x, y); std::abs(c.r - color.r) <= tolerance &&
                                             std::abs(c.g - color.g) <= tolerance &&
                                             std::abs(c.b - color.b) <= tolerance)
          ++count;
    return count;
  }
  bool Empty() const { return image_.width() == 0; }
  const hb::Texture2D& Image() const { return image_; }

 private:
  hb::Texture2D image_;
  hb::Letterbox box_;
};

// Close in every channel, within `tolerance` (0..1).
::testing::AssertionResult Near(Color seen, Color expected, float tolerance) {
  if (std::abs(seen.r - expected.r) <= tolerance && std::abs(seen.g - expected.g) <= tolerance &&
      std::abs(seen.b - expected.b) <= tolerance)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "seen (" << seen.r << ", " << seen.g << ", " << seen.b << "), expected ("
                                       << expected.r << ", " << expected.g << ", " << expected.b << ")";
}

// The main game's "Speed" corner button, and whether a frame shows it (its blue, beside its label).
Rect SpeedButton() {
  GameObject* canvas = GameObject::Find("Canvas");
  GameObject* button = canvas ? canvas->FindChild("SettingsButton") : nullptr;
  return button ? RectOf(*button) : Rect{};
}

class GameScreens : public testing::Test {
 protected:
  GameScreens() { engine_ = hb::test::OffscreenGameEngine(data_, offscreen_); }

  // Runs undrawn frames until `reached` holds (false when it never does within `seconds` of game time).
  bool RunUntil(const std::function<bool()>& reached, double seconds) {
    // Frames go on after the driver has quit the run, so what follows its last step can be seen.
    for (int frame = 0; frame < seconds * 60; ++frame) {
      if (reached()) return true;
      engine_->Frame();
    }
    return reached();
  }
  // Draws the next frame; it is also left in the test's temporary folder as NAME.png, to look at.
  Frame Draw(const std::string& name) {
    offscreen_->SetDrawing(true);
    engine_->Frame();
    offscreen_->SetDrawing(false);
    offscreen_->WriteScreenshot(::testing::TempDir() + "/screens-" + name + ".png");
    return {offscreen_->LastFrame(), offscreen_->Box()};
  }

  // A tap at `at` (press, then release a frame later), as a finger gives it.
  void Tap(Vec2 at) {
    engine_->Input().InjectPointerDown(at);
    engine_->Frame();
    engine_->Input().InjectPointerUp(at);
    engine_->Frame();
    engine_->Frame();  // the click's effects (a destroyed overlay goes at the end of its frame)
  }

  hb::test::TempDataFolder data_;
  hb::OffscreenBackend* offscreen_;
  std::unique_ptr<hb::Engine> engine_;
};

TEST_F(GameScreens, MenuStartRunContinueOfferAndWinAreDrawnWhereTheyBelong) {
  engine_->LoadScene("Boot");
  GameObject& driverObject = GameObject::Create("[AutoplayDriver]");
  // Misses the first double column on purpose, so the continue offer shows; the song is then won.
  auto& driver = driverObject.AddComponent<hb::app::AutoplayDriver>(
      hb::app::AutoplayDriver::FromMenu{1}, hb::app::AutoplayDriver::Mode::MissOnce, [](const std::string&) {});
  engine_->DontDestroyOnLoad(driverObject);

  {
    SCOPED_TRACE("the menu");
    // Rows whose mode shows a title: a video offer (row 3) and a rated song (row 4).
    auto titleOf = [](int row) {
      MenuManager* menu = MenuManager::Instance();
      ItemSong* item = menu && static_cast<int>(menu->listSongItem.size()) > row ? menu->Row(row) : nullptr;
      if (!item) return static_cast<GameObject*>(nullptr);
      return item->GetGameObject().FindChild(row == 3 ? "RewardGroup/Title" : "RankGroup/RankPanel/Title");
    };
    ASSERT_TRUE(RunUntil(
        [&] {
          GameObject* title = titleOf(4);
          return title && title->ActiveInHierarchy() && !title->GetComponent<hb::TextLabel>()->Text().empty();
        },
        20));
    Frame frame = Draw("menu");
    ASSERT_FALSE(frame.Empty());
    MenuManager& menu = *MenuManager::Instance();
    for (int row : {3, 4}) {
      GameObject* title = titleOf(row);
      ASSERT_NE(title, nullptr);
      EXPECT_EQ(title->GetComponent<hb::TextLabel>()->Text(), menu.Row(row)->Data()->NameText);
      EXPECT_GT(frame.Ink(RectOf(*title)), 150) << "row " << row << ": no text on its title";
    }
    // The play button, beside its icon and label: its face picture tinted by the image's colour.
    // The face is one grey along each row of its middle band, so the picture's own pixel at the
    // same height gives what the screen must show wherever the row is stretched to.
    Rect play = RectOf(*menu.PlayButton);
    const auto* face = menu.PlayButton->GetComponent<hb::Image>();
    ASSERT_NE(face->GetSprite(), nullptr);
    const hb::Texture2D& picture = *face->GetSprite()->texture();
    const Color grey = picture.GetPixel(picture.width() / 2, picture.height() / 2), tint = face->GetColor();
    EXPECT_TRUE(Near(frame.At({play.x + play.width * 0.06f, play.y + play.height / 2}),
                     {grey.r * tint.r, grey.g * tint.g, grey.b * tint.b, 1}, 0.03f));
    EXPECT_GT(frame.Ink(play), 150);  // its "Play"

    // A row's record turns while it spins: the light and dark of its grooves, sampled on a ring,
    // come round by the spinner's turn between one frame and a later one.
    GameObject* spinner = menu.Row(0)->IconPlay->GetChild(0);
    auto* round = spinner->GetComponent<AutoRound>();
    ASSERT_NE(round, nullptr);
    const bool wasRound = round->isRound;
    round->isRound = true;
    auto onRing = [&](float degrees) {
      const Rect disc = RectOf(*spinner->GetChild(0));
      const float a = degrees * hb::Quaternion::kDegToRad, r = disc.width * 0.5f * 0.62f;
      return Vec2{disc.x + disc.width / 2 - std::sin(a) * r, disc.y + disc.height / 2 + std::cos(a) * r};
    };
    auto brightness = [](Color c) { return (c.r + c.g + c.b) / 3; };
    const float before = spinner->GetTransform().LocalEulerAngles().z;
    Frame first = Draw("disc-1");
    for (int i = 0; i < 10; ++i) engine_->Frame();
    const float after = spinner->GetTransform().LocalEulerAngles().z;
    Frame second = Draw("disc-2");
    ASSERT_GT(std::abs(after - before), 25) << "the spinner turns";
    float turned = 0, standing = 0;  // how far the second frame is from the first, turned on or not
    for (int step = 0; step < 72; ++step) {
      const float angle = static_cast<float>(step) * 5;
      const float was = brightness(first.At(onRing(angle)));
      turned += std::abs(brightness(second.At(onRing(angle + after - before))) - was);
      standing += std::abs(brightness(second.At(onRing(angle))) - was);
    }
    EXPECT_GT(standing, 2.0f) << "the record's grooves show where it stands";
    EXPECT_LT(turned, standing * 0.5f) << "what the first frame showed has turned on with the spinner";
    round->isRound = wasRound;
  }

  {
    SCOPED_TRACE("the start panel");
    ASSERT_TRUE(RunUntil(
        [] {
          GameManager* g = GameManager::Instance();
          return g && g->gameState == 1 && Shown(g->panStart) && !Shown(g->loadGame);
        },
        60));
    Frame frame = Draw("start");
    GameManager& game = *GameManager::Instance();
    ASSERT_TRUE(Shown(game.panStart));
    GameObject* name = game.panStart->FindChild("SongName/Text");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->GetComponent<hb::TextLabel>()->Text(), "Ode to Joy");
    EXPECT_GT(frame.Ink(RectOf(*name)), 300);
    EXPECT_GT(frame.Ink(RectOf(*game.panStart->FindChild("Hint"))), 300);  // "Tap to start"
    {
      // Its face picture (the middle of it) tinted by its image's colour, over the start panel.
      const auto* speedFace = GameObject::Find("Canvas")->FindChild("SettingsButton")->GetComponent<hb::Image>();
      const hb::Texture2D& speedPicture = *speedFace->GetSprite()->texture();
      const Color grey = speedPicture.GetPixel(speedPicture.width() / 2, speedPicture.height() / 2);
      const Color tint = speedFace->GetColor();
      const Rect speed = SpeedButton();
      EXPECT_TRUE(Near(frame.At({speed.x + speed.width * 0.06f, speed.y + speed.height / 2}),
                       {grey.r * tint.r, grey.g * tint.g, grey.b * tint.b, 1}, 0.04f))
          << "the Speed button shows over the start panel's shade";
    }

    // The widest double spread (halves at +-4.9, the parts a unit wide) where the shoes land lies
    // inside the 9:16 screen with room to spare: two stand-in boxes there, without colliders.
    const Vec3 shoes = game.Shoe->GetTransform().Position();
    const hb::WorldProjection projection = hb::WorldProjection::Of(*hb::Camera::Main(), engine_->Input().ScreenSize());
    std::vector<hb::Ref<GameObject>> boxes;
    for (float side : {-1.0f, 1.0f}) {
      GameObject& box = GameObject::Create("widest");
      box.GetTransform().SetPosition({shoes.x + side * 4.9f, shoes.y, shoes.z});
      box.AddComponent<hb::MeshRenderer>(std::make_shared<hb::Material>(Color{1, 0, 1, 1}));
      boxes.emplace_back(&box);
    }
    Frame widest = Draw("widest");
    for (const hb::Ref<GameObject>& box : boxes) {
      const float side = box->GetTransform().Position().x > shoes.x ? 1.0f : -1.0f;
      for (float y : {-0.3f, 0.3f}) {
        // The outer edge of the front face, on the screen with a margin of 5 % of its width.
        std::optional<Vec2> edge = projection.ToScreen(box->GetTransform().TransformPoint({side * 0.5f, y, -0.5f}));
        ASSERT_TRUE(edge.has_value());
        EXPECT_GT(edge->x, 54);
        EXPECT_LT(edge->x, 1080 - 54);
        // Just inside that edge the box shows its magenta (under the start panel's light shade).
        std::optional<Vec2> inside =
            projection.ToScreen(box->GetTransform().TransformPoint({side * 0.4f, y * 0.8f, -0.5f}));
        Color c = widest.At(*inside);
        EXPECT_TRUE(c.r > 0.3f && c.b > 0.3f && c.g < 0.15f) << "at " << inside->x << "," << inside->y;
      }
      engine_->Destroy(*box);
    }
  }

  {
    SCOPED_TRACE("the continue offer");
    ASSERT_TRUE(RunUntil([] { return Shown(GameManager::Instance()->ContinuePanel); }, 150));
    Frame frame = Draw("continue");
    GameObject& offer = *GameManager::Instance()->ContinuePanel;
    ASSERT_TRUE(offer.ActiveInHierarchy());
    // The panel covers the screen (a shade over the track, its card in the middle): dark all over,
    // away from its title, countdown and button.
    for (Vec2 p : {Vec2{60, 60}, Vec2{1020, 60}, Vec2{540, 700}, Vec2{60, 1860}}) {
      Color c = frame.At(p);
      EXPECT_LT(std::max({c.r, c.g, c.b}), 0.25f) << p.x << "," << p.y;
    }
    GameObject* countdown = offer.FindChild("Countdown");
    EXPECT_EQ(countdown->GetComponent<hb::TextLabel>()->Text(), "5");
    EXPECT_GT(frame.Ink(RectOf(*countdown)), 500);
    EXPECT_GT(frame.Ink(RectOf(*offer.FindChild("Title"))), 300);  // "Continue?"
    EXPECT_GT(frame.Ink(RectOf(*offer.FindChild("Watch"))), 150);
    // It covers the Speed button too: no blue, no label.
    const Rect speed = SpeedButton();
    EXPECT_LT(frame.At({speed.x + 20, speed.y + 20}).b, 0.25f);
    EXPECT_LT(frame.Ink(speed), 20);
  }

  {
    SCOPED_TRACE("the ad that pays for the continue");
    // A rewarded video, or an interstitial in its place while no video is loaded yet.
    hb::sdk::AdOverlay* ad = nullptr;
    ASSERT_TRUE(RunUntil([&] { return (ad = engine_->FindObjectOfType<hb::sdk::AdOverlay>()) != nullptr; }, 30));
    for (int i = 0; i < 30; ++i) engine_->Frame();  // half a second of it
    Frame frame = Draw("continue-ad");
    const Color screen = ad->Kind() == hb::sdk::AdOverlayKind::RewardedVideo ? hb::sdk::AdOverlay::kRewardedColor
                                                                             : hb::sdk::AdOverlay::kInterstitialColor;
    for (Vec2 p : {Vec2{20, 20}, Vec2{1060, 1900}, Vec2{540, 1500}})
      EXPECT_TRUE(Near(frame.At(p), screen, 0.01f)) << p.x << "," << p.y;
    EXPECT_GT(frame.Ink(RectOf(*ad->CountdownWidget())), 150);
  }

  {
    SCOPED_TRACE("a run in progress");
    // The run goes on after the video; three seconds later the track is full of columns.
    ASSERT_TRUE(RunUntil([] { return GameManager::Instance()->isStart; }, 60));
    for (int i = 0; i < 180; ++i) engine_->Frame();  // three seconds in
    Frame frame = Draw("run");
    GameManager& game = *GameManager::Instance();
    ASSERT_TRUE(game.isStart);
    const hb::Camera* camera = hb::Camera::Main();
    ASSERT_NE(camera, nullptr);
    const hb::WorldProjection projection = hb::WorldProjection::Of(*camera, engine_->Input().ScreenSize());
    const float shoesZ = game.Shoe->GetTransform().Position().z;
    // The parts of the columns well ahead of the shoes (clear of them and of the hit effects):
    // each tile's front just below its rounded top edge, where the projection puts it, shows the
    // part's colour as the renderer lights and fogs a face turned towards the camera.
    auto tileFront = [](const GameObject& part) {
      const bool single = part.GetComponent<ColumnEvent>()->type == ColumnEvent::ColumnType::MID;
      const float z = single ? -hb::scenes::kSingleRadius * 0.98f : -hb::scenes::kDoubleSize.y / 2;
      return part.GetTransform().TransformPoint({0, hb::scenes::kTileTop - 0.11f, z});
    };
    auto frontFaceColour = [&](const GameObject& part) {
      const Vec3 at = tileFront(part);
      Vec3 toEye = projection.CameraPosition() - at;
      const float distance = toEye.Length();
      return hb::WorldLighting::Shade(part.GetComponent<hb::MeshRenderer>()->SharedMaterial()->GetColor(), {0, 0, -1},
                                      toEye * (1 / distance), distance, camera->BackgroundColor());
    };
    int checked = 0;
    for (const hb::Ref<GameObject>& column : game.listColumns) {
      if (!Shown(column)) continue;
      for (int i = 0; i < column->ChildCount(); ++i) {
        GameObject& part = *column->GetChild(i);
        const auto* mesh = part.GetComponent<hb::MeshRenderer>();
        const float z = part.GetTransform().Position().z;
        if (!mesh || !part.GetComponent<ColumnEvent>() || !part.ActiveInHierarchy() || z < shoesZ + 8 ||
            z > shoesZ + 24)
          continue;
        std::optional<Vec2> at = projection.ToScreen(tileFront(part));
        ASSERT_TRUE(at.has_value());
        EXPECT_TRUE(Near(frame.At(*at), frontFaceColour(part), 0.05f))
            << part.Name() << " at z " << z - shoesZ << " ahead";
        ++checked;
      }
    }
    EXPECT_GE(checked, 2);
    // The shoes stand on the track after the continue, in view and in front of the columns they
    // land on: drawn again as they stand without either shoe, the frame changes all over each
    // shoe's place, most of all at its heel, the part nearest the camera.
    for (GameObject* model : {game.Shoe1Option.Get(), game.Shoe2Option.Get()}) {
      ASSERT_NE(model, nullptr);
      GameObject* shoe = nullptr;
      for (int i = 0; i < model->ChildCount(); ++i)
        if (model->GetChild(i)->ActiveSelf()) shoe = model->GetChild(i);
      ASSERT_NE(shoe, nullptr);
      model->SetActive(false);
      offscreen_->SetDrawing(true);
      offscreen_->Render(*engine_);
      offscreen_->SetDrawing(false);
      const Frame without(offscreen_->LastFrame(), offscreen_->Box());
      model->SetActive(true);
      const Vec3 heel = shoe->GetTransform().TransformPoint({0, 0.22f, -0.42f});
      std::optional<Vec2> at = projection.ToScreen(heel);
      ASSERT_TRUE(at.has_value());
      int changed = 0;
      for (int dy = -3; dy <= 3; ++dy)
        for (int dx = -3; dx <= 3; ++dx) {
          const Vec2 p{at->x + 6.0f * static_cast<float>(dx), at->y + 6.0f * static_cast<float>(dy)};
          changed += Near(frame.At(p), without.At(p), 0.03f) ? 0 : 1;
        }
      EXPECT_GT(changed, 20) << model->Parent()->Name() << ": of 49 points round its heel, " << changed
                             << " show the shoe";
    }
    // The progress bar across the top has grown a second later, by about a second of the song.
    GameObject* bar = game.ScoreText->FindChild("Progress");
    ASSERT_NE(bar, nullptr);
    const Color fill = bar->FindChild("Fill")->GetComponent<hb::Image>()->GetColor();
    const int before = frame.Count(RectOf(*bar), fill, 0.05f);
    for (int i = 0; i < 59; ++i) engine_->Frame();
    const int after = Draw("run-later").Count(RectOf(*bar), fill, 0.05f);
    EXPECT_GT(before, 0);
    EXPECT_GT(after, before);
  }

  {
    SCOPED_TRACE("the interstitial over the win panel");
    // A first win shows an interstitial: it covers the screen, counts down, then offers its close
    // button; clicks on it never reach the panel under it.
    hb::sdk::AdOverlay* ad = nullptr;
    ASSERT_TRUE(RunUntil([&] { return (ad = engine_->FindObjectOfType<hb::sdk::AdOverlay>()) != nullptr; }, 200));
    ASSERT_EQ(ad->Kind(), hb::sdk::AdOverlayKind::Interstitial);
    ASSERT_TRUE(RunUntil([] { return Shown(GameManager::Instance()->panWIN); }, 5));
    Frame frame = Draw("interstitial");
    for (Vec2 p : {Vec2{20, 20}, Vec2{1060, 20}, Vec2{540, 1500}, Vec2{20, 1900}, Vec2{540, 700}})
      EXPECT_TRUE(Near(frame.At(p), hb::sdk::AdOverlay::kInterstitialColor, 0.01f)) << p.x << "," << p.y;
    ASSERT_FALSE(ad->CountdownLabel().empty());
    GameObject* countdown = ad->CountdownWidget()->FindChild("Text");
    EXPECT_EQ(countdown->GetComponent<hb::TextLabel>()->Text(), ad->CountdownLabel());
    EXPECT_GT(frame.Ink(RectOf(*countdown)), 150);
    EXPECT_FALSE(ad->CloseButton()->ActiveInHierarchy());

    Tap({540, 1110});  // where the win panel's "Next level" lies under the ad
    ASSERT_EQ(engine_->FindObjectOfType<hb::sdk::AdOverlay>(), ad);
    EXPECT_EQ(engine_->ActiveScene().Name(), "MainGame");

    ASSERT_TRUE(RunUntil([&] { return ad->CloseAvailable(); }, 30));
    frame = Draw("interstitial-close");
    const Rect close = RectOf(*ad->CloseButton());
    EXPECT_TRUE(Near(frame.At({close.x + 8, close.y + close.height / 2}), {0.9f, 0.9f, 0.95f, 1}, 0.01f));
    EXPECT_FALSE(ad->CountdownWidget()->ActiveInHierarchy());
    Tap({close.x + close.width / 2, close.y + close.height / 2});
    EXPECT_EQ(engine_->FindObjectOfType<hb::sdk::AdOverlay>(), nullptr);
  }

  {
    SCOPED_TRACE("the win panel");
    Frame frame = Draw("win");
    GameManager& game = *GameManager::Instance();
    ASSERT_TRUE(Shown(game.panWIN));
    GameObject& title = *game.panWIN->FindChild("Title");  // "Finished!", in gold
    EXPECT_GT(frame.Count(RectOf(title), title.GetComponent<hb::TextLabel>()->GetColor()), 300);
    EXPECT_EQ(game.textWinScore->Text(), std::to_string(game.Score));
    EXPECT_GT(frame.Ink(RectOf(game.textWinScore->GetGameObject())), 300);
    EXPECT_GT(frame.Ink(RectOf(*game.panWIN->FindChild("Home"))), 100);  // "Menu"
    Color blank = frame.At({60, 1000});
    EXPECT_LT(std::max({blank.r, blank.g, blank.b}), 0.25f);
    const Rect speed = SpeedButton();
    // Where the button stands the panel looks as it does at the same height on the other side.
    const Vec2 at{speed.x + speed.width / 2, speed.y + speed.height / 2};
    const Color there = frame.At(at), mirror = frame.At({1080 - at.x, at.y});
    EXPECT_TRUE(Near(there, mirror, 0.08f))
        << "the win panel covers the Speed button: " << there.r << " " << there.g << " " << there.b << " against "
        << mirror.r << " " << mirror.g << " " << mirror.b;
    EXPECT_LT(frame.Ink(speed), 20);
  }
  RunUntil([&] { return driver.Finished(); }, 5);
  ASSERT_TRUE(driver.Finished());
  EXPECT_EQ(driver.GetResult().outcome, "win");
  EXPECT_EQ(driver.GetResult().continues, 1);
}

}  // namespace
