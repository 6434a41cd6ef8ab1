/*
 * Copies stored preferences into the active quality settings in Awake.
 */
#include "menu/GraphicsSettings.h"

#include "platform/scene/Engine.h"
#include "platform/scene/QualitySettings.h"
#include "settings/PlayerSettings.h"

void GraphicsSettings::Awake() {
  const hb::Preferences& prefs = GetEngine().Prefs();
  hb::QualitySettings& quality = hb::QualitySettings::Active();
  const int stored = PlayerSettings::Quality(prefs);
  // A negative value means no stored choice, so the current level stays.
  if (stored >= 0) quality.SetQualityLevel(stored);
  quality.SetReduceFlashing(PlayerSettings::ReduceFlashing(prefs));
}
