// The player's settings screens that the menu and the main game share, on a canvas of their own
// drawn over the scene's: the settings panel, its calibration screen and, for the menu, the
// "Quit Hopbeat?" question. The canvas also carries the scene's SoundSettings, its ClickSound (a
// click on every button press) and BackKey; the scene lists its music and effect sources and its
// back-key handlers after the panel's own.
#pragma once

#include "platform/scene/Object.h"

namespace hb {
class Scene;
}
class BackKey;
class CalibrationPanel;
class PlayerSettingsPanel;
class QuitConfirm;
class SoundSettings;

namespace hb::scenes {

struct PlayerSettingsScreens {
  hb::Ref<PlayerSettingsPanel> panel;
  hb::Ref<CalibrationPanel> calibration;
  hb::Ref<SoundSettings> sound;
  hb::Ref<BackKey> back;      // its first handler is the panel's Back
  hb::Ref<QuitConfirm> quit;  // null unless asked for
};

inline constexpr int kSettingsCanvasOrder = 10;  // over the scene's own canvas

PlayerSettingsScreens BuildPlayerSettingsScreens(hb::Scene& scene, bool withQuitQuestion);

}  // namespace hb::scenes
