// The "MainGame" scene: every value the level controller, the shoes and the panels are authored
// with. Distances are in world units; the map moves at distanceCol x SpeedGame = 10 units per
// second of song, so consecutive columns (at least 0.4 s apart) stand at least 4 units apart.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "game/AutoRound.h"
#include "game/Continues.h"
#include "game/GameEscape.h"
#include "game/GameManager.h"
#include "game/GenerateColumn.h"
#include "game/MapScroll.h"
#include "game/OptionMovementGraphic.h"
#include "game/ParallaxLayer.h"
#include "game/RunSounds.h"
#include "game/SettingControl.h"
#include "game/ShoeAniEvent.h"
#include "game/ShoeControler.h"
#include "game/SongProgress.h"
#include "menu/ScrollSnapRect.h"
#include "platform/anim/AnimationClip.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/BlobShadow.h"
#include "platform/scene/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/MeshRenderer.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Sprite.h"
#include "platform/scene/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiKit.h"
#include "scenes/GameScenes.h"
#include "scenes/MainGameTemplates.h"
#include "scenes/PlayerSettingsScreens.h"
#include "scenes/SongCatalogue.h"
#include "scenes/UiKit.h"
#include "settings/BackKey.h"
#include "settings/PlayerSettingsPanel.h"
#include "settings/SoundSettings.h"
#include "utils/PressPulse.h"

namespace hb::scenes {

namespace {

constexpr float kDistanceCol = 4;
constexpr int kShowCountColumn = 10;
constexpr float kWithShoe = 5;  // the widest double column's halves stand at +-4.9
constexpr float kHopHeight = 2.5f;
constexpr float kGroundZ = -3;  // an unhit target reaches it 3 units past the shoes
constexpr int kShoeCount = 4;
// The height the track and the shoes stand at: a continued run puts the shoes and the missed
// column back at (0, 10, 0), so the whole world is laid out at that height and the camera sees
// the shoes after a continue as before it.
constexpr float kTrackHeight = 10;
// The progress bar, relative to the score label it sits above.
constexpr float kProgressBarY = 95;
constexpr hb::Vec2 kProgressBarSize{900, 18};
constexpr hb::Color kProgressTrack{1, 1, 1, 0.18f};
constexpr hb::Color kProgressFill{0.99f, 0.8f, 0.25f, 1};
constexpr float kCameraFieldOfView = 70;
constexpr float kCameraPitch = 30;
constexpr hb::Color kHorizon{0.94f, 0.56f, 0.52f, 1};
constexpr hb::Color kZenith{0.12f, 0.11f, 0.33f, 1};
constexpr hb::Color kGrass{0.17f, 0.39f, 0.34f, 1};
// Scenery: segments and records along the map, each set looping over twice its span's half.
constexpr int kSegments = 12;
constexpr float kSegmentSpacing = 26;
constexpr int kRecords = 6;
constexpr float kRecordSpacing = 52;
constexpr float kBackdropZ = 165;

hb::GameObject& Child(hb::GameObject& parent, std::string name, hb::Vec3 local = {}) {
  hb::GameObject& child = parent.GetScene().CreateObject(std::move(name), &parent);
  child.GetTransform().SetLocalPosition(local);
  return child;
}

// --- the shoe rig -------------------------------------------------------------------------------

// The hop, whose normalised time is the hop progress p: a parabola up and down, on the ground again
// exactly at p = 1. The shoe squashes as it lands (which is also the next take-off, p = 0),
// stretches as it leaves, and tips its toe up on the way up and down on the way down, so the arc
// reads even seen from behind.
std::shared_ptr<const hb::AnimationClip> HopClip() {
  auto clip = std::make_shared<hb::AnimationClip>("ShoeJump", 1.0f);
  std::vector<hb::Keyframe> arc;
  for (int i = 0; i <= 12; ++i) {
    const float p = static_cast<float>(i) / 12;
    arc.push_back({p, kTileTop + 4 * kHopHeight * p * (1 - p)});
  }
  clip->AddCurve("Model", hb::AnimatedProperty::LocalPositionY, hb::AnimationCurve(arc));
  clip->AddCurve("Model", hb::AnimatedProperty::LocalScaleY,
                 hb::AnimationCurve{
                     {0, 0.7f}, {0.12f, 1.16f}, {0.3f, 1.02f}, {0.5f, 1}, {0.82f, 1.04f}, {0.94f, 1.12f}, {1, 0.92f}});
  const hb::AnimationCurve wide{{0, 1.2f},      {0.12f, 0.9f},  {0.3f, 0.99f}, {0.5f, 1},
                                {0.82f, 0.98f}, {0.94f, 0.93f}, {1, 1.05f}};
  clip->AddCurve("Model", hb::AnimatedProperty::LocalScaleX, wide);
  clip->AddCurve("Model", hb::AnimatedProperty::LocalScaleZ, wide);
  clip->AddCurve("Model", hb::AnimatedProperty::LocalEulerX,
                 hb::AnimationCurve{{0, 0}, {0.14f, -16}, {0.45f, -4}, {0.75f, 8}, {0.93f, 12}, {1, 0}});
  return clip;
}

// A shoe body on its carrier: the model hops, the body (with the shadow) stays on the track. The
// model holds one sneaker per shoe choice, beside the pair's centre on its own side; the right
// foot's is the left foot's mirrored.
hb::GameObject& ShoeBody(hb::GameObject& carrier, const std::string& name, float side, const Meshes& meshes,
                         hb::Ref<hb::GameObject>& options) {
  hb::GameObject& body = Child(carrier, name);
  auto& rigidbody = body.AddComponent<hb::Rigidbody>();
  rigidbody.SetUseGravity(false);  // switched on when a run is lost
  auto& animator = body.AddComponent<hb::Animator>();
  animator.AddState({.name = "Stand"});  // until the first take-off
  animator.AddState({.name = "ShoeJump", .clip = HopClip(), .timeParameter = "speed"});
  hb::GameObject& model = Child(body, "Model", {0, kTileTop, 0});
  options = &model;
  // On the ground under the shoe: the body stays on the track while the model hops.
  auto& shadow = body.AddComponent<hb::BlobShadow>();
  shadow.caster = &model;
  shadow.radius = 0.55f;
  shadow.fadeHeight = kHopHeight;
  shadow.offset = {side * kShoeSideOffset, kTileTop, 0};
  for (int i = 0; i < kShoeCount; ++i) {
    hb::GameObject& shoe = Child(model, "Shoe" + std::to_string(i), {side * kShoeSideOffset, 0, 0});
    shoe.GetTransform().SetLocalScale({-side * kShoeScale, kShoeScale, kShoeScale});
    const auto& models = side < 0 ? meshes->shoes : meshes->rightShoes;  // the sole in the side's colour
    shoe.AddComponent<hb::MeshRenderer>(std::make_shared<hb::Material>(hb::Color{1, 1, 1, 1}),
                                        models[static_cast<std::size_t>(i) % models.size()]);
  }
  return body;
}

// The backdrop behind the end of the track: three ranges of mountains, the nearer ones darker and
// closing in faster as the run goes on; when the finish comes into view they sink away.
void BuildBackdrop(hb::Scene& scene, hb::GameObject& map, const Meshes& meshes, ShoeAniEvent& motion) {
  const float ground = kTrackHeight + kRoadTop - 0.4f;
  hb::GameObject& nui = scene.CreateObject("Nui");
  nui.GetTransform().SetLocalPosition({0, ground, kBackdropZ});
  const char* names[3] = {"Near", "Middle", "Far"};
  const float depths[3] = {-45, 5, 60}, shares[3] = {0.03f, 0.016f, 0.006f};
  for (int i = 0; i < 3; ++i) {
    hb::GameObject& layer = Child(nui, names[i], {0, 0, depths[i]});
    layer.AddComponent<hb::MeshRenderer>(std::make_shared<hb::Material>(hb::Color{1, 1, 1, 1}),
                                         meshes->mountains[static_cast<std::size_t>(i)]);
    auto& parallax = layer.AddComponent<ParallaxLayer>();
    parallax.follow = &map;
    parallax.share = shares[i];
  }
  auto sink = std::make_shared<hb::AnimationClip>("MoveMoutain", 0.8f);
  sink->AddCurve("", hb::AnimatedProperty::LocalPositionY,
                 hb::AnimationCurve{{0, ground}, {0.25f, ground - 5}, {0.55f, ground - 28}, {0.8f, ground - 70}});
  // The nearest range goes first.
  sink->AddCurve("Near", hb::AnimatedProperty::LocalPositionY, hb::AnimationCurve{{0, 0}, {0.8f, -20}});
  auto& animator = nui.AddComponent<hb::Animator>();
  animator.AddState({.name = "Idle"});
  animator.AddState({.name = "MoveMoutain", .clip = sink});
  motion.Nui = &nui;
}

void BuildShoes(hb::Scene& scene, GameManager& game, const Meshes& meshes) {
  hb::GameObject& rig = scene.CreateObject("Shoe");
  rig.GetTransform().SetLocalPosition({0, kTrackHeight, 0});
  hb::GameObject& left = Child(rig, "LeftCarrier");
  hb::GameObject& right = Child(rig, "RightCarrier");
  hb::GameObject& leftBody = ShoeBody(left, "LeftShoe", -1, meshes, game.Shoe1Option);
  hb::GameObject& rightBody = ShoeBody(right, "RightShoe", 1, meshes, game.Shoe2Option);
  // Only the left shoe lands: it carries the landing collider and the motion.
  leftBody.SetTag("Shoe");
  leftBody.AddComponent<hb::BoxCollider>(hb::Vec3{}, hb::Vec3{0.6f, 2, kShoeDepth}, true);
  auto& motion = leftBody.AddComponent<ShoeAniEvent>();
  motion.shoe1 = &leftBody;
  motion.shoe2 = &rightBody;

  auto& steering = rig.AddComponent<ShoeControler>();
  steering.Shoe1 = &left;
  steering.Shoe2 = &right;
  steering.withShoe = kWithShoe;
  game.Shoe = &rig;

  hb::GameObject* map = game.mapObj.Get();
  if (map) BuildBackdrop(scene, *map, meshes, motion);
}

// --- the track ----------------------------------------------------------------------------------

void BuildTrack(hb::Scene& scene, GameManager& game, const std::shared_ptr<const MainGameArt>& art,
                const Meshes& meshes) {
  hb::GameObject& map = scene.CreateObject("Map");
  map.GetTransform().SetLocalPosition({0, kTrackHeight, 0});
  auto& body = map.AddComponent<hb::Rigidbody>();
  body.SetUseGravity(false);  // moved only by the velocity a run gives it
  map.AddComponent<MapScroll>();
  game.mapObj = &map;

  // Scenery rides on the map: two stretches of road that leapfrog, dressed segments beside it and
  // records turning on their edges, each coming round again once it is behind the camera (hidden
  // behind the mountains when it reappears ahead), so the whole track is dressed.
  const std::shared_ptr<hb::Texture2D> kerbStripes = KerbStripes();
  for (int i = 0; i < 2; ++i) {
    hb::GameObject& strip = Child(map, "Strip" + std::to_string(i), {0, kRoadTop, kRoadLength * static_cast<float>(i)});
    strip.AddComponent<hb::MeshRenderer>(std::make_shared<hb::Material>(hb::Color{1, 1, 1, 1}, "Road"), meshes->road);
    strip.AddComponent<OptionMovementGraphic>().PosLoop = kRoadLength;
    auto kerbs = std::make_shared<hb::Material>(hb::Color{1, 1, 1, 1}, "Kerb");
    kerbs->SetMainTexture(kerbStripes);
    Child(strip, "Kerbs").AddComponent<hb::MeshRenderer>(kerbs, meshes->kerbs);
  }
  const float verge = kRoadTop - 0.12f;  // the ground beside the road, below the map's origin
  for (int i = 0; i < kSegments; ++i) {
    hb::GameObject& segment =
        Child(map, "Segment" + std::to_string(i), {0, verge, kSegmentSpacing * static_cast<float>(i)});
    auto& dress = segment.AddComponent<GenerateColumn>();
    dress.columnObjs = SceneryPieces(meshes);
    // The model is placed at world y = -1: its tree stands a lift above that, on the ground.
    dress.ModelPreb = SceneryModel(kTrackHeight + verge + 1, meshes);
    segment.AddComponent<OptionMovementGraphic>().PosLoop = kSegments * kSegmentSpacing / 2;
  }
  for (int i = 0; i < kRecords; ++i) {
    const float side = i % 2 ? 1.0f : -1.0f;
    hb::GameObject& disc =
        Child(map, "Disc" + std::to_string(i),
              {side * 14.5f, verge + 3.4f, kSegmentSpacing * 0.5f + kRecordSpacing * static_cast<float>(i)});
    disc.GetTransform().SetLocalScale({3.2f, 3.2f, 3.2f});
    disc.GetTransform().SetLocalEulerAngles({0, side * -25, 0});
    disc.AddComponent<hb::MeshRenderer>(
            std::make_shared<hb::Material>(art->palette[static_cast<std::size_t>(i) % art->palette.size()]),
            meshes->record)
        .SetScenery(true);
    auto& spin = disc.AddComponent<AutoRound>();
    spin.isRound = true;
    spin.speed = 40 + 12 * static_cast<float>(i % 3);
    disc.AddComponent<OptionMovementGraphic>().PosLoop = kRecords * kRecordSpacing / 2;
  }

  hb::GameObject& ground = scene.CreateObject("Ground");
  ground.SetTag("Ground");
  ground.GetTransform().SetLocalPosition({0, kTrackHeight, kGroundZ});
  ground.AddComponent<hb::BoxCollider>(hb::Vec3{}, hb::Vec3{60, kTriggerHeight * 2, 2});

  game.distanceCol = kDistanceCol;
  game.ShowCountColumn = kShowCountColumn;
  game.ColPrefab = {FillerColumn(art, meshes), NoteColumn(art, meshes)};
  game.FinishPreb = Finish(meshes);
  game.columnMat = art->columnMaterial;
  game.columnColors = {{0.98f, 0.75f, 0.2f, 1}, {0.85f, 0.85f, 0.95f, 1}};

  // Framed so that the widest double spread (its parts' outer edges at +-5.4) stays a fifth of the
  // half-width inside a 9:16 screen where the shoes land, and inside it still as it passes them.
  // The sky: dusk, deep blue overhead over a warm horizon that the distance fades into.
  hb::GameObject& camera = scene.CreateObject("Camera");
  camera.GetTransform().SetLocalPosition({0, kTrackHeight + 11, -14});
  camera.GetTransform().SetLocalEulerAngles({kCameraPitch, 0, 0});
  auto& lens = camera.AddComponent<hb::Camera>();
  lens.SetFieldOfView(kCameraFieldOfView);
  lens.SetBackgroundColor(kHorizon);
  lens.SetSkyColor(kZenith);
  lens.SetGround(kGrass, kTrackHeight + kRoadTop - 0.12f);
}

// --- the panels ---------------------------------------------------------------------------------

using hb::kit::FullScreen;
using hb::kit::Widget;

// A label of the panels' width, at a point of its parent.
hb::TextLabel& Label(hb::GameObject& parent, std::string name, std::string text, hb::Vec2 anchor, hb::Vec2 position,
                     int size = 48) {
  return hb::kit::Label(parent, {std::move(name), anchor, position, {900, 90}}, std::move(text), size);
}

// A button: a face in `colour` with its word, and an icon before the word when one is named.
hb::GameObject& Button(hb::GameObject& parent, std::string name, std::string text, hb::Vec2 anchor, hb::Vec2 position,
                       std::function<void(hb::GameObject&)> onClick, hb::Vec2 size = {420, 120},
                       hb::Color colour = ui::kBlue, const std::string& icon = {}) {
  hb::GameObject& button =
      hb::kit::Button(parent, {std::move(name), anchor, position, size}, nullptr, std::move(onClick));
  ui::Face(*button.GetComponent<hb::Image>(), size, colour);
  const float iconSize = std::min(size.y * 0.5f, 64.0f);
  if (!text.empty()) {
    const float shift = icon.empty() ? 0 : iconSize * 0.6f;
    Label(button, "Text", std::move(text), {0.5f, 0.5f}, {shift, 3}, 42)
        .GetComponent<hb::RectTransform>()
        ->SetSizeDelta({size.x - 2 * shift, size.y});
  }
  if (!icon.empty()) {
    // Beside the word, or alone in the middle of a button without one.
    const float x = button.ChildCount() > 0 ? -size.x / 2 + iconSize * 0.5f + 30 : 0;
    ui::Icon(button, "Icon", icon, {x, 3}, {iconSize, iconSize});
  }
  return button;
}

// A full-screen panel over the run: a shade that takes every press, and a card in the middle
// (its first child, under everything the panel holds).
hb::GameObject& ShadedPanel(hb::GameObject& canvas, std::string name, hb::Vec2 cardSize, float cardY = 0) {
  hb::GameObject& panel = FullScreen(canvas, std::move(name));
  panel.AddComponent<hb::Image>().SetColor(ui::kShade);
  hb::GameObject& card = Widget(panel, {"Card", {0.5f, 0.5f}, {0, cardY}, cardSize});
  auto& image = card.AddComponent<hb::Image>();
  ui::Card(image, cardSize);
  image.SetRaycastTarget(false);
  return panel;
}

// Fills a bar to a slider's value, so the steering speed shows as well as reads.
class SliderFill : public hb::Component {
 public:
  hb::Ref<hb::Slider> slider;
  hb::Ref<hb::Image> fill;

  void Update() override {
    if (slider && fill) fill->SetFillAmount(slider->NormalizedValue());
  }
};

// Shows the countdown ring of the continue offer: the share of the offer's time still left, as an
// arc that empties with each second of the number beside it.
class CountdownRing : public hb::Component {
 public:
  hb::Ref<hb::TextLabel> number;                   // the offer's countdown, "5" down to "1"
  std::vector<std::shared_ptr<hb::Sprite>> steps;  // empty ring first, full ring last
  int from = 5;                                    // the first number shown
  float firstHold = 1;                             // seconds the first number stands before it counts

  void OnEnable() override { shown_ = -1; }
  void Update() override {
    auto* image = GetGameObject().GetComponent<hb::Image>();
    if (!number || !image || steps.empty()) return;
    const int n = std::atoi(number->Text().c_str());
    if (n != shown_) shown_ = n, elapsed_ = 0;
    elapsed_ += hb::Time::DeltaTime();
    const float hold = n == from ? firstHold : 0;
    const float left =
        (static_cast<float>(n) - 1 + std::clamp(1 - (elapsed_ - hold), 0.0f, 1.0f)) / static_cast<float>(from);
    const auto last = static_cast<float>(steps.size() - 1);
    image->SetSprite(
        steps[static_cast<std::size_t>(std::clamp(std::lround(left * last), 0L, static_cast<long>(last)))]);
  }

 private:
  int shown_ = -1;
  float elapsed_ = 0;
};

std::shared_ptr<const hb::AnimationClip> PopClip(const char* name, float peak, float seconds) {
  auto clip = std::make_shared<hb::AnimationClip>(name, seconds);
  const hb::AnimationCurve pop{{0, 1}, {seconds * 0.4f, peak}, {seconds, 1}};
  clip->AddCurve("", hb::AnimatedProperty::LocalScaleX, pop);
  clip->AddCurve("", hb::AnimatedProperty::LocalScaleY, pop);
  return clip;
}

hb::GameObject& NextSongButton(hb::GameObject& panel, const char* name, GameManager& game) {
  hb::GameObject& next = Button(panel, name, "Next song", {0.5f, 0.5f}, {0, -150},
                                hb::BindWeak(game, &GameManager::NextSongClick), {420, 120}, ui::kBlue, "icon_next");
  // Child 1 marks a next song that is unlocked by a video, and offers the video.
  Button(next, "Unlock", "Watch to unlock", {0.5f, 0.5f}, {0, -130}, hb::BindWeak(game, &GameManager::RewardClick),
         {420, 90}, {0.55f, 0.4f, 0.95f, 1}, "video")
      .SetActive(false);
  return next;
}

hb::TextLabel& Title(hb::GameObject& panel, std::string text, float y, hb::Color colour) {
  auto& title = Label(panel, "Title", std::move(text), {0.5f, 0.5f}, {0, y}, 84);
  title.SetColor(colour);
  return title;
}

// The win and the lose panel share one frame: a card with the title, the song, its score, the next
// song with its button, the panel's own action and the way home. Built hidden.
struct ResultPanel {
  hb::GameObject* panel = nullptr;
  hb::TextLabel* songName = nullptr;
  hb::TextLabel* score = nullptr;
  hb::TextLabel* nextSongName = nullptr;
  hb::GameObject* nextSong = nullptr;
};

struct ResultAction {
  const char* name;
  const char* word;
  const char* icon;
  void (GameManager::*method)(hb::GameObject&);
};

ResultPanel BuildResultPanel(hb::GameObject& canvas, GameManager& game, std::string name, std::string title,
                             hb::Color colour, const ResultAction& action) {
  ResultPanel result;
  hb::GameObject& panel = ShadedPanel(canvas, std::move(name), {960, 1720}, -10);
  Title(panel, std::move(title), 600, colour);
  result.panel = &panel;
  result.songName = &Label(panel, "SongName", "", {0.5f, 0.5f}, {0, 480});
  result.songName->SetColor(ui::kTextDim);
  result.score = &Label(panel, "Score", "", {0.5f, 0.5f}, {0, 360}, 112);
  result.nextSongName = &Label(panel, "NextSongName", "", {0.5f, 0.5f}, {0, -40});
  result.nextSong = &NextSongButton(panel, "NextSong", game);
  Button(panel, action.name, action.word, {0.5f, 0.5f}, {0, 150}, hb::BindWeak(game, action.method), {420, 120},
         ui::kCoral, action.icon);
  Button(panel, "Home", "Menu", {0.5f, 0}, {0, 270}, hb::BindWeak(game, &GameManager::HomeClick), {420, 120}, ui::kBlue,
         "icon_home");
  panel.SetActive(false);
  return result;
}

void BuildPanels(hb::Scene& scene, GameManager& game, const PlayerSettingsScreens& player) {
  hb::GameObject& canvas = scene.CreateObject("Canvas");
  canvas.AddComponent<hb::Canvas>();
  canvas.AddComponent<hb::RectTransform>();

  // Score labels.
  hb::GameObject& score = Widget(canvas, {"ScoreText", {0.5f, 1}, {0, -140}, {600, 120}});
  auto& scoreLabel = score.AddComponent<hb::TextLabel>("0");
  scoreLabel.SetRaycastTarget(false);
  scoreLabel.SetFontSize(96);
  game.ScoreText = &score;
  // The song's progress, a bar across the top above the score: shown with the score, so only
  // while a run is under way.
  hb::GameObject& progress = Widget(score, {"Progress", {0.5f, 0.5f}, {0, kProgressBarY}, kProgressBarSize});
  progress.AddComponent<hb::Image>().SetColor(kProgressTrack);
  auto& progressFill = Widget(progress, {"Fill", {0.5f, 0.5f}, {0, 0}, kProgressBarSize}).AddComponent<hb::Image>();
  progressFill.SetColor(kProgressFill);
  progressFill.SetType(hb::ImageType::Filled);
  progressFill.SetFillAmount(0);
  progressFill.SetRaycastTarget(false);
  progress.GetComponent<hb::Image>()->SetRaycastTarget(false);
  // On the canvas, which is always active, so it sees the level before the run starts.
  canvas.AddComponent<SongProgress>().fill = &progressFill;
  hb::GameObject& points = Widget(canvas, {"CountScoreText", {0.5f, 1}, {0, -260}, {300, 90}});
  auto& pointsLabel = points.AddComponent<hb::TextLabel>();
  pointsLabel.SetRichText(true);
  pointsLabel.SetRaycastTarget(false);
  auto& pointsAnimator = points.AddComponent<hb::Animator>();
  pointsAnimator.AddState({.name = "Idle"});
  pointsAnimator.AddState({.name = "Score", .clip = PopClip("Score", 1.4f, 0.35f)});
  game.CountScoreText = &points;
  game.countScoreColor = {0.99f, 0.85f, 0.35f, 1};
  game.countScoreResetColor = {1, 0.38f, 0.32f, 1};

  // Start panel: child 0 is the tap area, child 2 holds the song name in its child 0.
  hb::GameObject& start = FullScreen(canvas, "StartPanel");
  hb::Ref<GameManager> gameRef = &game;
  hb::GameObject& tap = FullScreen(start, "TapArea");
  tap.AddComponent<hb::Image>().SetColor({0, 0, 0, 0.25f});
  tap.AddComponent<hb::Button>().AddListener([gameRef](hb::GameObject&) {
    if (gameRef) gameRef->StartPanelClick();
  });
  // The hint sits under the shoes (and below the shoe picker), where it hides nothing of the track.
  Label(start, "Hint", "Tap to start", {0.5f, 0.5f}, {0, -610}, 56);
  // Narrower than the shoe picker and the speed panel, which open over it and must hide it whole.
  hb::GameObject& nameBox = Widget(start, {"SongName", {0.5f, 0.5f}, {0, 200}, {760, 160}});
  ui::Card(nameBox.AddComponent<hb::Image>(), {760, 160});
  nameBox.GetComponent<hb::Image>()->SetRaycastTarget(false);
  Label(nameBox, "Text", "", {0.5f, 0.5f}, {0, 0}, 64);
  game.panStart = &start;

  // Shoe picker: four shoe pages, page icons, a confirm button; opened from the start panel.
  // The picker clips what it holds (a scroll view), so the page icons and the button lie inside it.
  hb::GameObject& picker = Widget(canvas, {"ShoePicker", {0.5f, 0.5f}, {0, 0}, {800, 720}});
  ui::Card(picker.AddComponent<hb::Image>(), {800, 720});
  auto& scroll = picker.AddComponent<hb::ScrollRect>();
  scroll.SetHorizontal(true);
  scroll.SetVertical(false);
  hb::GameObject& pages = Widget(picker, {"Pages", {0.5f, 0.5f}, {0, 80}, {800, 500}});
  scroll.SetContent(pages.GetComponent<hb::RectTransform>());
  // Each page: the shoe's name above its picture; the four differ in shape and colour.
  const char* shoeNames[kShoeCount] = {"Runner", "High-top", "Skater", "Hiker"};
  for (int i = 0; i < kShoeCount; ++i) {
    auto& label = Label(pages, "Shoe" + std::to_string(i), shoeNames[i], {0.5f, 0.5f}, {0, 0}, 56);
    label.GetComponent<hb::RectTransform>()->SetSizeDelta({800, 500});
    label.SetAlignment(hb::TextAlignment::UpperCenter);
    ui::Icon(label.GetGameObject(), "Picture", "shoe" + std::to_string(i), {0, -10}, {480, 300});
  }
  hb::GameObject& icons = Widget(picker, {"Icons", {0.5f, 0}, {0, 190}, {400, 40}});
  for (int i = 0; i < kShoeCount; ++i)
    Widget(icons, {"Icon" + std::to_string(i), {0.5f, 0.5f}, {-120.0f + 80.0f * static_cast<float>(i), 0}, {30, 30}})
        .AddComponent<hb::Image>(ui::Art(canvas, "dot"))  // the picker marks its page when it opens
        .SetRaycastTarget(false);
  auto& snap = picker.AddComponent<ScrollSnapRect>();
  snap.unselectedPage = ui::Art(canvas, "dot");
  snap.selectedPage = ui::Art(canvas, "dot_on");
  snap.pageSelectionIcons = &icons;
  Button(
      picker, "Confirm", "Choose", {0.5f, 0}, {0, 100},
      [gameRef](hb::GameObject& pressed) {
        PressPulse(pressed, [gameRef] {
          if (gameRef) gameRef->SelectShoeChange();
        });
      },
      {420, 120}, ui::kCoral);
  picker.SetActive(false);
  game.ScrollSelectShoe = &snap;
  hb::Ref<hb::GameObject> pickerRef = &picker;
  Button(
      start, "ShoeButton", "Shoes", {0, 1}, {240, -140},
      [pickerRef](hb::GameObject&) {
        if (pickerRef) pickerRef->SetActive(true);
      },
      {300, 110}, ui::kBlue);
  ui::Icon(start, "TapIcon", "icon_tap", {0, -500}, {120, 120}, {1, 1, 1, 0.85f});

  // The speed button in its corner, under every full-screen panel that follows.
  Button(canvas, "SettingsButton", "Speed", {1, 1}, {-180, -140}, hb::BindWeak(game, &GameManager::SettingButtonClick),
         {260, 110}, ui::kBlue, "icon_gauge");

  // Win and lose panels.
  ResultPanel win = BuildResultPanel(canvas, game, "WinPanel", "Finished!", ui::kGold,
                                     {"Continue", "Next level", "icon_play", &GameManager::WinPanelClick});
  for (int i = 0; i < 3; ++i) {  // a row of stars under the title, filled as far as the run earned them
    const hb::Vec2 at{-110.0f + 110.0f * static_cast<float>(i), i == 1 ? 755.0f : 735.0f};
    ui::Icon(*win.panel, "StarSlot" + std::to_string(i), "star_empty", at, {90, 90});
    game.winStars.push_back(
        &ui::Icon(*win.panel, "Star" + std::to_string(i), "star_full", at, {90, 90}).GetGameObject());
  }
  game.textWinName = win.songName;
  game.textWinScore = win.score;
  game.textWinNextSong = win.nextSongName;
  game.textWinBest = &Label(*win.panel, "Best", "", {0.5f, 0.5f}, {0, 262}, 40);
  hb::TextLabel& newBest = Label(*win.panel, "NewBest", "New best!", {0.5f, 0.5f}, {0, 262}, 44);
  newBest.SetColor({1, 0.8f, 0.2f, 1});
  newBest.GetGameObject().SetActive(false);
  game.newBestMark = &newBest.GetGameObject();
  // The next song's preview: its record, which turns while the preview plays.
  hb::GameObject& preview = Widget(*win.panel, {"Preview", {0.5f, 0.5f}, {330, -150}, {130, 130}});
  preview.AddComponent<hb::Image>(ui::Art(canvas, "disc_rest"));
  preview.AddComponent<hb::Button>().AddListener(hb::BindWeak(game, &GameManager::PlaySongClick));
  ui::Icon(preview, "Icon", "icon_note", {0, 0}, {40, 40}, {0.2f, 0.2f, 0.25f, 1});
  preview.AddComponent<AutoRound>().speed = 180;
  game.panWIN = win.panel;

  ResultPanel lose = BuildResultPanel(canvas, game, "LosePanel", "Missed!", ui::kCoral,
                                      {"Retry", "Retry", "icon_retry", &GameManager::LosePanelClick});
  game.textFailName = lose.songName;
  game.textFailScore = lose.score;
  game.textFailNextSong = lose.nextSongName;
  game.panLose = lose.panel;
  hb::GameObject& winNext = *win.nextSong;
  hb::GameObject& loseNext = *lose.nextSong;
  game.buttonMode = {&winNext, &loseNext};
  game.imageDVD = {ui::Art(canvas, "disc_rest"), ui::Art(canvas, "disc_playing")};

  // Continue offer with its countdown, a number in a ring that empties.
  hb::GameObject& offer = ShadedPanel(canvas, "ContinuePanel", {900, 1200}, 120);
  Title(offer, "Continue?", 500, ui::kWhite);
  hb::GameObject& ring = Widget(offer, {"Ring", {0.5f, 0.5f}, {0, 200}, {360, 360}});
  auto& ringImage = ring.AddComponent<hb::Image>();
  ringImage.SetColor(ui::kGold);
  ringImage.SetRaycastTarget(false);
  hb::GameObject& count = Widget(offer, {"Countdown", {0.5f, 0.5f}, {0, 200}, {300, 300}});
  count.AddComponent<hb::TextLabel>("5").SetFontSize(160);
  count.GetComponent<hb::TextLabel>()->SetRaycastTarget(false);
  auto& countAnimator = count.AddComponent<hb::Animator>();
  countAnimator.AddState({.name = "Idle"});
  countAnimator.AddState({.name = "count_down", .clip = PopClip("count_down", 1.3f, 0.5f)});
  auto& ringSteps = ring.AddComponent<CountdownRing>();
  ringSteps.number = count.GetComponent<hb::TextLabel>();
  for (int i = 0; i <= 24; ++i)
    if (auto step = ui::Art(canvas, "ring_" + std::string(i < 10 ? "0" : "") + std::to_string(i)))
      ringSteps.steps.push_back(step);
  if (ringSteps.steps.empty()) ringImage.SetColor({0, 0, 0, 0});
  auto& continues = offer.AddComponent<Continues>();
  continues.coundown = &count;
  hb::Ref<Continues> continuesRef = &continues;
  Button(
      offer, "Watch", "Watch a video", {0.5f, 0.5f}, {0, -150},
      [continuesRef](hb::GameObject& pressed) {
        if (continuesRef) continuesRef->RewardClick(pressed);
      },
      {520, 130}, ui::kCoral, "video");
  offer.SetActive(false);
  game.ContinuePanel = &offer;

  // Speed panel, opened by the settings button.
  hb::GameObject& settings = Widget(canvas, {"SettingPanel", {0.5f, 0.5f}, {0, -20}, {900, 860}});
  ui::Card(settings.AddComponent<hb::Image>(), {900, 860});
  Label(settings, "Title", "Steering", {0.5f, 1}, {0, -90}, 64);
  auto& valueLabel = Label(settings, "Value", "", {0.5f, 0.5f}, {0, 120});
  valueLabel.SetColor(ui::kGold);
  hb::GameObject& sliderObject = Widget(settings, {"Slider", {0.5f, 0.5f}, {0, 0}, {700, 60}});
  auto& track = sliderObject.AddComponent<hb::Image>(ui::Art(canvas, "bar"));
  track.SetType(hb::ImageType::Sliced);
  auto& slider = sliderObject.AddComponent<hb::Slider>();
  slider.SetRange(SettingControl::kMinSpeed, SettingControl::kMaxSpeed);
  hb::GameObject& fillObject = Widget(sliderObject, {"Fill", {0.5f, 0.5f}, {0, 0}, {700, 60}});
  auto& fill = fillObject.AddComponent<hb::Image>(ui::Art(canvas, "bar_fill"));
  fill.SetType(hb::ImageType::Filled);
  fill.SetColor(ui::kGold);
  fill.SetRaycastTarget(false);
  auto& fillBySlider = sliderObject.AddComponent<SliderFill>();
  fillBySlider.slider = &slider;
  fillBySlider.fill = &fill;
  auto& control = settings.AddComponent<SettingControl>();
  control.textValues = &valueLabel;
  control.sliderSpeed = &slider;
  hb::Ref<SettingControl> controlRef = &control;
  Button(
      settings, "Apply", "Apply", {0.5f, 0.5f}, {-220, -170},
      [controlRef](hb::GameObject& pressed) {
        if (controlRef) controlRef->SpeedChange(pressed);
      },
      {420, 120}, ui::kCoral);
  Button(
      settings, "Close", "Close", {0.5f, 0.5f}, {220, -170},
      [controlRef](hb::GameObject& pressed) {
        if (controlRef) controlRef->CloseClick(pressed);
      },
      {420, 120}, ui::kBlue);
  // The player's own settings (screen and sound) open from here.
  Button(
      settings, "PlayerSettings", "Screen and sound", {0.5f, 0.5f}, {0, -320},
      [panel = player.panel](hb::GameObject&) {
        if (panel) panel->Open();
      },
      {640, 90}, {0.36f, 0.4f, 0.58f, 1}, "gear");
  settings.SetActive(false);
  game.SettingPanel = &settings;

  // Pause panel: shown when a run pauses (the window lost its focus); the button counts down and
  // goes on. Above the score and the settings button; the frozen run shows through its shade.
  hb::GameObject& paused = ShadedPanel(canvas, "PausePanel", {800, 800}, 150);
  Title(paused, "Paused", 400, ui::kWhite);
  auto& resumeCount = Label(paused, "Countdown", "3", {0.5f, 0.5f}, {0, 150}, 160);
  resumeCount.SetColor(ui::kGold);
  resumeCount.GetComponent<hb::RectTransform>()->SetSizeDelta({300, 220});
  resumeCount.GetGameObject().SetActive(false);
  // The button acts at once: a press pulse would stand still with the paused clock.
  game.ResumeButton = &Button(
      paused, "Resume", "Resume", {0.5f, 0.5f}, {0, -150},
      [gameRef](hb::GameObject&) {
        if (gameRef) gameRef->ResumeRun();
      },
      {420, 120}, ui::kCoral, "icon_play");
  paused.SetActive(false);
  game.PausePanel = &paused;
  game.ResumeCountText = &resumeCount;

  // Loading overlay, last so that it covers everything until the level is set up. When the song
  // cannot be loaded it says why and offers the way back to the menu.
  hb::GameObject& loading = FullScreen(canvas, "Loading");
  auto& sky = loading.AddComponent<hb::Image>(ui::Art(canvas, "backdrop"));
  if (!sky.GetSprite()) sky.SetColor({0.06f, 0.07f, 0.12f, 1});
  ui::Icon(loading, "Logo", "logo", {0, 520}, {640, 400});
  Label(loading, "Status", "Loading...", {0.5f, 0.5f}, {0, 200}, 64);
  game.loadErrorText = &Label(loading, "Error", "", {0.5f, 0.5f}, {0, 0}, 36);
  game.loadErrorText->SetColor({1, 0.72f, 0.72f, 1});
  hb::GameObject& back = Button(loading, "Back", "Back to menu", {0.5f, 0.5f}, {0, -200},
                                hb::BindWeak(game, &GameManager::HomeClick), {420, 120}, ui::kCoral, "icon_home");
  back.SetActive(false);
  game.loadErrorButton = &back;
  game.loadGame = &loading;
}

}  // namespace

void BuildMainGame(hb::Scene& scene) {
  const std::shared_ptr<const MainGameArt> art = MainGameArt::Make(scene.GetEngine());
  hb::GameObject& controller = scene.CreateObject("GameManager");
  auto& game = controller.AddComponent<GameManager>();
  game.dataSong = ActiveCatalogue();
  game.saveData = SaveData::FromCatalogue(game.dataSong);
  game.modeGame = GameManager::Mode::NORMAL;
  game.musicSource = &scene.CreateObject("Music").AddComponent<hb::AudioSource>();
  game.musicNext = &scene.CreateObject("Preview").AddComponent<hb::AudioSource>();
  game.pitchBendMixer = hb::AudioMixer::Create("Music");
  hb::AudioMixerGroup& group = game.pitchBendMixer->AddGroup("PitchBend");
  game.pitchBendMixer->ExposePitchShift("pitchBend", group);
  game.pitchBendGroup = game.pitchBendMixer->Share(group);
  const Meshes meshes = MainGameMeshes::Make();
  BuildTrack(scene, game, art, meshes);
  BuildShoes(scene, game, meshes);
  PlayerSettingsScreens player = BuildPlayerSettingsScreens(scene, false);
  BuildPanels(scene, game, player);
  player.sound->music = {game.musicSource, game.musicNext};
  // The run's own sounds, on effect sources of their own.
  hb::GameObject& sounds = scene.CreateObject("RunSounds");
  auto& runSounds = sounds.AddComponent<RunSounds>();
  runSounds.hit = &Child(sounds, "Hit").AddComponent<hb::AudioSource>();
  runSounds.tick = &Child(sounds, "Tick").AddComponent<hb::AudioSource>();
  runSounds.miss = &Child(sounds, "Miss").AddComponent<hb::AudioSource>();
  for (const auto& source : {runSounds.hit, runSounds.tick, runSounds.miss}) player.sound->effects.push_back(source);
  hb::Ref<GameManager> gameRef = &game;
  // The metronome would play over the song, and the run cannot wait for it.
  player.panel->calibrationAllowed = [gameRef] { return !gameRef || !gameRef->isStart; };
  player.back->handlers.push_back([gameRef] { return gameRef && GameEscape::Back(*gameRef); });
}

}  // namespace hb::scenes
