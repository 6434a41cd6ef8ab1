/*
 * Builds a playable level by hand: one GameManager1 is created first, and every later step makes a
 * piece of the scene and stores it in one of its public fields. The controller must come first
 * because those fields and the panels' buttons refer to it. The fields take plain pointers to the
 * map, shoes, music source, labels and panels, while column and finish shapes go in as templates.
 * Control comes back through the three panel buttons, which call the controller's click methods.
 */
#include "scenes/LegacyScene.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "game/GameManager1.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Application.h"
#include "platform/scene/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Material.h"
#include "platform/scene/MeshRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiKit.h"

namespace hb::scenes {
namespace {

// The opening phrase of Ode to Joy at 120 beats a minute, one beat per column, with the held
// notes of the phrase ends (seconds from the start of the music).
constexpr const char* kTimeList =
    "1#1.5#2#2.5#3#3.5#4#4.5#5#5.5#6#6.5#7#7.75#8#9#9.5#10#10.5#11#11.5#12#12.5#13#13.5#14#14.5#15#15.75#16";

// The position is relative to the parent, and the default puts the child at the parent's origin.
// Callers create siblings in the order in which they are to be indexed.
hb::GameObject& Child(hb::GameObject& parent, std::string name, hb::Vec3 local = {}) {
  hb::GameObject& child = parent.GetScene().CreateObject(std::move(name), &parent);
  child.GetTransform().SetLocalPosition(local);
  return child;
}

// Builds nothing itself: the returned template carries a function that dresses a root object when
// it is run. Size and material are captured by value, so the template can outlive this call, and
// its instances share one material. The collider is a unit box that the root's scale stretches to
// the wanted size.
hb::Template Column(std::string name, hb::Vec3 size, const std::shared_ptr<hb::Material>& material) {
  return {std::move(name), [size, material](hb::GameObject& root) {
            root.GetTransform().SetLocalScale(size);
            root.AddComponent<hb::MeshRenderer>(material);
            root.AddComponent<hb::BoxCollider>(hb::Vec3{}, hb::Vec3{1, 1, 1}, true);
          }};
}

hb::GameObject& Panel(hb::GameObject& canvas, std::string name, std::string title, std::string action,
                      const std::function<void()>& onClick) {
  hb::GameObject& panel = hb::kit::FullScreen(canvas, std::move(name));
  panel.AddComponent<hb::Image>().SetColor({0, 0, 0, 0.55f});
  hb::kit::Label(panel, {"Title", {0.5f, 0.5f}, {0, 250}, {900, 120}}, std::move(title), 72);
  // The handler is copied into the lambda because the reference parameter ends with this call,
  // while a click comes later. An empty function would throw when clicked.
  hb::GameObject& button = hb::kit::Button(panel, {"Button", {0.5f, 0.5f}, {0, 0}, {420, 120}}, nullptr,
                                           [onClick](hb::GameObject&) { onClick(); });
  button.GetComponent<hb::Image>()->SetColor({0.2f, 0.6f, 0.9f, 1});
  hb::kit::FillLabel(button, "Text", std::move(action), 36);
  return panel;
}

}  // namespace

void BuildLegacy(hb::Scene& scene) {
  hb::GameObject& controller = scene.CreateObject("GameManager1");
  auto& game = controller.AddComponent<GameManager1>();
  game.dataStrNode = kTimeList;
  // Times half a second apart therefore lie 5 units apart, and the last one, at 16 seconds, lies
  // 160 units along.
  game.SpeedGame = 2.5f;  // with distanceCol 4: 10 units of track per second of music
  game.listColor = {{0.95f, 0.6f, 0.2f, 1}, {0.3f, 0.75f, 0.95f, 1}, {0.6f, 0.9f, 0.35f, 1}};
  // Both column templates share this material, so a colour change on it shows on both; the finish
  // has its own.
  game.ColumnMat = std::make_shared<hb::Material>(hb::Color{0.95f, 0.6f, 0.2f, 1}, "LegacyColumn");
  game.ColPrefabObj = {Column("Column", {3, 1, 1.5f}, game.ColumnMat),
                       Column("WideColumn", {5, 1, 1.5f}, game.ColumnMat)};
  game.Finish = Column("Finish", {12, 2, 2}, std::make_shared<hb::Material>(hb::Color{1, 1, 1, 1}, "Finish"));

  // The map: child 0 the ground, child 1 the start gate whose inner trigger the start tap enables.
  hb::GameObject& map = scene.CreateObject("Map");
  hb::GameObject& ground = Child(map, "Ground", {0, -0.6f, 80});
  // The scale sits on the ground alone, so the gate, its sibling, does not inherit it. A length of
  // 200 centred on z = 80 spans -20 to 180, beyond the last note's 160.
  ground.GetTransform().SetLocalScale({14, 0.2f, 200});
  ground.AddComponent<hb::MeshRenderer>(std::make_shared<hb::Material>(hb::Color{0.15f, 0.15f, 0.2f, 1}, "Ground"));
  hb::GameObject& gate = Child(Child(map, "StartGate"), "Gate");
  Child(gate, "Trigger").AddComponent<hb::BoxCollider>(hb::Vec3{}, hb::Vec3{14, 4, 1}, true).SetEnabled(false);
  game.mapObj = &map;

  // The shoe rig: two carriers, each with a body that falls when the run is lost.
  hb::GameObject& rig = scene.CreateObject("Shoe");
  for (const char* side : {"Shoe1", "Shoe2"}) {
    hb::GameObject& body = Child(Child(rig, side), "Body", {0, 0.5f, 0});
    body.GetTransform().SetLocalScale({1.2f, 0.6f, 2});
    body.AddComponent<hb::MeshRenderer>(std::make_shared<hb::Material>(hb::Color{0.9f, 0.2f, 0.3f, 1}, "Shoe"));
    // With gravity on from the start, the bodies would drop off their carriers before the run is
    // lost.
    body.AddComponent<hb::Rigidbody>().SetUseGravity(false);
  }
  game.Shoe = &rig;

  // The music, slowed down through the pitch-compensation group.
  hb::GameObject& music = scene.CreateObject("Music");
  auto& source = music.AddComponent<hb::AudioSource>();
  const auto clipPath = std::filesystem::path(hb::Application::StreamingAssetsPath()) / "Ode_To_Joy.mid";
  // If the file is absent, no clip is set, but the controller still receives a valid source.
  if (std::filesystem::exists(clipPath)) source.Clip(scene.GetEngine().Audio().LoadMidiClipFile(clipPath));
  game.musicSource = &source;
  game.pitchBendMixer = hb::AudioMixer::Create("LegacyMixer");
  hb::AudioMixerGroup& group = game.pitchBendMixer->AddGroup("PitchBend");
  game.pitchBendMixer->ExposePitchShift("pitchBend", group);
  game.pitchBendGroup = game.pitchBendMixer->Share(group);

  hb::GameObject& camera = scene.CreateObject("Camera");
  camera.GetTransform().SetLocalPosition({0, 9, -12});
  // From 9 units up, a 25 degree downward tilt meets y = 0 about 19.3 units ahead, near z = 7.
  camera.GetTransform().SetLocalEulerAngles({25, 0, 0});
  camera.AddComponent<hb::Camera>();

  hb::GameObject& canvas = scene.CreateObject("Canvas");
  canvas.AddComponent<hb::Canvas>();
  canvas.AddComponent<hb::RectTransform>();
  // Anchored to the top centre, so a negative y moves a label down. The two labels are 110 apart
  // and 100 tall, which leaves a gap of 10. The explicit return type keeps the result a reference,
  // whose address is stored below.
  auto label = [&](const char* name, hb::Vec2 position) -> hb::GameObject& {
    hb::GameObject& object = Child(canvas, name);
    auto& rect = object.AddComponent<hb::RectTransform>();
    rect.SetAnchors({0.5f, 1}, {0.5f, 1});
    rect.SetAnchoredPosition(position);
    rect.SetSizeDelta({600, 100});
    object.AddComponent<hb::TextLabel>("").SetFontSize(64);
    return object;
  };
  game.ScoreObj = &label("Score", {0, -120});
  game.CountScoreObj = &label("CountScore", {0, -230});
  game.panStart =
      &Panel(canvas, "PanStart", "Legacy track", "Start", hb::BindWeak(game, &GameManager1::StartPanelClick));
  game.panWIN = &Panel(canvas, "PanWin", "You win!", "Next", hb::BindWeak(game, &GameManager1::WinPanelClick));
  game.panLose = &Panel(canvas, "PanLose", "Try again", "Retry", hb::BindWeak(game, &GameManager1::LosePanelClick));
}

}  // namespace hb::scenes
