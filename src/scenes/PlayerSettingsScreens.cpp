/*
 * Puts together the canvas of settings screens and wires its parts to each other.
 * BuildPlayerSettingsScreens makes the canvas and its sound components first, because the
 * calibration screen registers its click source with them, then has one builder per screen add a
 * hidden child. Each builder stores references to the labels, sliders and buttons in the screen's
 * own component, and the buttons call back into that component. Links between screens are made
 * last, once both ends exist, and the caller gets references to the main parts.
 */
#include "scenes/PlayerSettingsScreens.h"

#include <functional>
#include <string>

#include "menu/ClickSound.h"
#include "menu/GraphicsSettings.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiKit.h"
#include "scenes/UiKit.h"
#include "settings/BackKey.h"
#include "settings/CalibrationPanel.h"
#include "settings/PlayerSettingsPanel.h"
#include "settings/QuitConfirm.h"
#include "settings/SoundSettings.h"

namespace hb::scenes {
namespace {

constexpr hb::Color kShade = ui::kShade;
constexpr hb::Color kTrack{0.3f, 0.3f, 0.36f, 1};  // a slider's track without its picture
constexpr hb::Color kFill = ui::kCoral;

// Everything on these screens hangs from the middle of its parent.
hb::GameObject& Widget(hb::GameObject& parent, std::string name, hb::Vec2 position, hb::Vec2 size) {
  // The fixed anchor makes each position an offset from the parent's centre, with y growing
  // upwards, so a widget covers its position plus and minus half its size.
  return hb::kit::Widget(parent, {std::move(name), {0.5f, 0.5f}, position, size});
}

// A full-screen shade that takes every press, so nothing under an open screen can be pressed.
hb::GameObject& Screen(hb::GameObject& parent, std::string name, hb::Color shade) {
  hb::GameObject& screen = hb::kit::FullScreen(parent, std::move(name));
  // The Image gives the tint and also takes the presses, so it is needed even where the shade is
  // nearly transparent.
  screen.AddComponent<hb::Image>().SetColor(shade);
  return screen;
}

hb::GameObject& Box(hb::GameObject& screen, hb::Vec2 size) {
  hb::GameObject& box = Widget(screen, "Box", {0, 0}, size);
  // The size goes in twice: the widget needs it for its rectangle, and Card to choose the picture
  // closest to that shape.
  ui::Card(box.AddComponent<hb::Image>(), size);
  return box;
}

hb::TextLabel& Label(hb::GameObject& parent, std::string name, std::string text, hb::Vec2 position,
                     hb::Vec2 size = {800, 90}, int fontSize = 48) {
  return hb::kit::Label(parent, {std::move(name), {0.5f, 0.5f}, position, size}, std::move(text), fontSize);
}

// Builds the face, the press handling and a centred caption as large as the button, so a long text
// has the whole face to fit in.
hb::Button& ButtonWidget(hb::GameObject& parent, std::string name, std::string text, hb::Vec2 position, hb::Vec2 size,
                         std::function<void()> onClick, hb::Color colour = ui::kBlue) {
  hb::GameObject& object = Widget(parent, std::move(name), position, size);
  ui::Face(object.AddComponent<hb::Image>(), size, colour);
  auto& button = object.AddComponent<hb::Button>();
  // An empty onClick gets no listener, since calling an empty std::function throws. The
  // calibration's tap pad is made this way.
  if (onClick) button.AddListener([onClick = std::move(onClick)](hb::GameObject&) { onClick(); });
  // This label has to stay the button's first child: BuildPanel fetches captions with GetChild(0),
  // so a child created before it, such as an icon, would be picked up instead.
  Label(object, "Text", std::move(text), {0, 0}, size, 44);
  return button;
}

// A volume slider: a track that takes presses and drags, with a filled bar showing the value.
hb::Slider& VolumeSlider(hb::GameObject& box, std::string name, float y, hb::Ref<hb::Image>& fill) {
  // The caller's `fill` is set to the bar because nothing here ties the bar to the slider's value;
  // the panel needs both to keep them alike.
  hb::GameObject& track = Widget(box, std::move(name), {0, y}, {760, 70});
  auto& trackImage = track.AddComponent<hb::Image>(ui::Art(box, "bar"));
  trackImage.SetType(hb::ImageType::Sliced);
  // Only the fallback is tinted. With the picture present, its own colours show.
  if (!trackImage.GetSprite()) trackImage.SetColor(kTrack);
  auto& slider = track.AddComponent<hb::Slider>();
  slider.SetWholeNumbers(true);
  slider.SetRange(0, PlayerSettingsPanel::kVolumeSteps);
  auto& bar = Widget(track, "Fill", {0, 0}, {760, 70}).AddComponent<hb::Image>(ui::Art(box, "bar_fill"));
  bar.SetColor(kFill);
  bar.SetType(hb::ImageType::Filled);
  // The bar covers the whole track, so if it took pointer hits the presses would land on it and
  // not on the object that holds the slider.
  bar.SetRaycastTarget(false);
  fill = &bar;
  return slider;
}

// Needs the SoundSettings to exist already, and leaves onUse unset for the caller to fill. The new
// screen starts hidden.
CalibrationPanel& BuildCalibration(hb::GameObject& canvas, SoundSettings& sound) {
  hb::GameObject& screen = Screen(canvas, "Calibration", {0, 0, 0, 0.85f});
  auto& calibration = screen.AddComponent<CalibrationPanel>();
  calibration.clicks = &screen.AddComponent<hb::AudioSource>();
  calibration.sound = &sound;
  // Listed with the other effect sources, so the calibration's clicks are handled by the same
  // settings as the game's effects.
  sound.effects.emplace_back(calibration.clicks);
  hb::GameObject& box = Box(screen, {960, 1500});
  Label(box, "Title", "Calibration", {0, 640}, {800, 110}, 64);
  // First of the screen's buttons, so Space taps instead of pressing Use or Cancel.
  calibration.tapPad = &ButtonWidget(box, "TapPad", "Tap here or press Space on each high click", {0, 200}, {860, 620},
                                     {}, {0.36f, 0.4f, 0.58f, 1});
  calibration.status = &Label(box, "Status", "", {0, -250}, {860, 90}, 44);
  // The three buttons share a row: with centres at -300, 0 and 300 and a width of 260 they cover
  // -430 to -170, -130 to 130 and 170 to 430, leaving gaps of 40 inside the 960 wide box.
  calibration.useButton = &ButtonWidget(box, "Use", "Use", {-300, -500}, {260, 120},
                                        hb::BindWeak(calibration, &CalibrationPanel::Use), ui::kCoral);
  calibration.againButton =
      &ButtonWidget(box, "Again", "Again", {0, -500}, {260, 120}, hb::BindWeak(calibration, &CalibrationPanel::Open));
  calibration.cancelButton = &ButtonWidget(box, "Cancel", "Cancel", {300, -500}, {260, 120},
                                           hb::BindWeak(calibration, &CalibrationPanel::Close));
  screen.SetActive(false);
  return calibration;
}

// Captions that depend on a setting are created empty and their labels handed to the panel, which
// supplies the text. The panel's `calibration` is still unset on return, as that screen is built
// afterwards.
PlayerSettingsPanel& BuildPanel(hb::GameObject& canvas) {
  hb::GameObject& screen = Screen(canvas, "PlayerSettings", kShade);
  auto& panel = screen.AddComponent<PlayerSettingsPanel>();
  hb::GameObject& box = Box(screen, {900, 1560});
  Label(box, "Title", "Settings", {0, 680}, {800, 110}, 72);
  hb::Button& fullscreen = ButtonWidget(box, "Fullscreen", "", {-195, 440}, {370, 120},
                                        hb::BindWeak(panel, &PlayerSettingsPanel::ToggleFullscreen));
  // Child 0 is the caption ButtonWidget made. Keeping it lets the panel change the text without
  // looking the button up again.
  panel.fullscreenText = fullscreen.GetGameObject().GetChild(0)->GetComponent<hb::TextLabel>();
  hb::Button& quality =
      ButtonWidget(box, "Quality", "", {195, 440}, {370, 120}, hb::BindWeak(panel, &PlayerSettingsPanel::NextQuality));
  panel.qualityText = quality.GetGameObject().GetChild(0)->GetComponent<hb::TextLabel>();
  panel.musicText = &Label(box, "MusicLabel", "", {0, 290});
  panel.musicSlider = &VolumeSlider(box, "MusicVolume", 200, panel.musicFill);
  // The effects pair repeats the music pair 220 lower: label from 290 to 70, slider from 200 to
  // -20. Move both by the same amount to keep the rows even.
  panel.effectsText = &Label(box, "EffectsLabel", "", {0, 70});
  panel.effectsSlider = &VolumeSlider(box, "EffectsVolume", -20, panel.effectsFill);
  // Between the - and + buttons, wide enough for "Audio offset -300 ms" on one line.
  panel.offsetText = &Label(box, "Offset", "", {0, -160}, {500, 90}, 38);
  // ChangeOffset needs an argument, so these two buttons use lambdas in place of BindWeak. They
  // capture a Ref and test it before the call, rather than holding a bare pointer to the panel.
  hb::Ref<PlayerSettingsPanel> ref = &panel;
  ButtonWidget(box, "OffsetDown", "-", {-320, -160}, {130, 110}, [ref] {
    if (ref) ref->ChangeOffset(-PlayerSettingsPanel::kOffsetStepMs);
  });
  ButtonWidget(box, "OffsetUp", "+", {320, -160}, {130, 110}, [ref] {
    if (ref) ref->ChangeOffset(PlayerSettingsPanel::kOffsetStepMs);
  });
  // Nothing to press at y = -384, the height where the arrow keys press their virtual pointer.
  panel.calibrateButton = &ButtonWidget(box, "Calibrate", "Calibrate offset", {0, -305}, {760, 120},
                                        hb::BindWeak(panel, &PlayerSettingsPanel::OpenCalibration));
  // Clear of that height too: from y = -490 to -400.
  hb::Button& keys = ButtonWidget(box, "KeySteering", "", {0, -445}, {760, 90},
                                  hb::BindWeak(panel, &PlayerSettingsPanel::ToggleKeySteering));
  panel.keySteeringText = keys.GetGameObject().GetChild(0)->GetComponent<hb::TextLabel>();
  // Covers y = -615 to -525, which leaves 35 below the key steering button and 30 above Close,
  // whose top is at -645. A further row would need a taller box or smaller buttons.
  hb::Button& flashing = ButtonWidget(box, "ReduceFlashing", "", {0, -570}, {760, 90},
                                      hb::BindWeak(panel, &PlayerSettingsPanel::ToggleReduceFlashing));
  panel.reduceFlashingText = flashing.GetGameObject().GetChild(0)->GetComponent<hb::TextLabel>();
  ButtonWidget(box, "Close", "Close", {0, -700}, {500, 110}, hb::BindWeak(panel, &PlayerSettingsPanel::Close),
               ui::kCoral);
  screen.SetActive(false);
  return panel;
}

QuitConfirm& BuildQuitQuestion(hb::GameObject& canvas) {
  hb::GameObject& screen = Screen(canvas, "QuitConfirm", kShade);
  auto& quit = screen.AddComponent<QuitConfirm>();
  hb::GameObject& box = Box(screen, {820, 520});
  Label(box, "Question", "Quit Hopbeat?", {0, 120}, {760, 110}, 64);
  // "No" first: it holds the keyboard focus when the question appears.
  ButtonWidget(box, "No", "No", {200, -110}, {300, 120}, hb::BindWeak(quit, &QuitConfirm::No), ui::kCoral);
  // Created second though it stands on the left: position and creation order are independent, and
  // the order is what decides the focus.
  ButtonWidget(box, "Yes", "Yes", {-200, -110}, {300, 120}, hb::BindWeak(quit, &QuitConfirm::Yes));
  screen.SetActive(false);
  return quit;
}

}  // namespace

// Call it once per scene, before the scene adds its own sources and back-key handlers, since those
// go into the lists created here.
PlayerSettingsScreens BuildPlayerSettingsScreens(hb::Scene& scene, bool withQuitQuestion) {
  hb::GameObject& canvas = scene.CreateObject("SettingsCanvas");
  canvas.AddComponent<hb::Canvas>().SetSortingOrder(kSettingsCanvasOrder);
  canvas.AddComponent<hb::RectTransform>();
  PlayerSettingsScreens screens;
  auto& sound = canvas.AddComponent<SoundSettings>();
  canvas.AddComponent<GraphicsSettings>();
  screens.sound = &sound;
  auto& click = canvas.AddComponent<ClickSound>();
  click.source = &canvas.AddComponent<hb::AudioSource>();
  // The button click is an effect too, so its source joins the same list as the calibration's
  // clicks.
  sound.effects.emplace_back(click.source);
  // Children in drawing order: the calibration opens over the panel, the question over both.
  PlayerSettingsPanel& panel = BuildPanel(canvas);
  CalibrationPanel& calibration = BuildCalibration(canvas, sound);
  panel.calibration = &calibration;
  click.quiet.emplace_back(calibration.tapPad);  // its presses are taps in time, heard as they are
  // The calibration only reports a number of milliseconds. This callback carries it to the panel,
  // so the calibration needs no knowledge of who stores the offset.
  calibration.onUse = [ref = hb::Ref<PlayerSettingsPanel>(&panel)](int ms) {
    if (ref) ref->SetOffset(ms);
  };
  screens.panel = &panel;
  screens.calibration = &calibration;
  auto& back = canvas.AddComponent<BackKey>();
  // Gives false when the panel is gone or its Back returns false, and true only when Back does.
  back.handlers.push_back([ref = screens.panel] { return ref && ref->Back(); });
  screens.back = &back;
  if (withQuitQuestion) screens.quit = &BuildQuitQuestion(canvas);
  return screens;
}

}  // namespace hb::scenes
