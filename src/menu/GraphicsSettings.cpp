#include "menu/GraphicsSettings.h"

#include "settings/PlayerSettings.h"
#include "platform/scene/Engine.h"
#include "platform/scene/QualitySettings.h"

void GraphicsSettings::Awake() {
  const int stored = PlayerSettings::Quality(GetEngine().Prefs());
  if (stored >= 0) hb::QualitySettings::Active().SetQualityLevel(stored);
}
