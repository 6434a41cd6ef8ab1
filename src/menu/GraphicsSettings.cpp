#include "menu/GraphicsSettings.h"

#include "menu/PlayerSettings.h"
#include "platform/Engine.h"
#include "platform/QualitySettings.h"

void GraphicsSettings::Awake() {
  const int stored = PlayerSettings::Quality(GetEngine().Prefs());
  if (stored >= 0) hb::QualitySettings::Active().SetQualityLevel(stored);
}
