/*
 * Fetches the store from the current engine on each call.
 */
#include "platform/io/PlayerPrefs.h"

#include "platform/scene/Engine.h"

namespace hb {

Preferences& PlayerPrefs::Store() { return Engine::Current().Prefs(); }

}  // namespace hb
