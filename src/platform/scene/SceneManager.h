// Static access to scene loading on the current engine. Loads happen at the start of the next frame.
#pragma once

#include <string_view>

#include "platform/scene/Engine.h"

namespace hb {

class SceneManager {
 public:
  static bool LoadScene(std::string_view name) { return Engine::Current().LoadScene(name); }
  static bool LoadScene(int buildIndex) { return Engine::Current().LoadScene(buildIndex); }
  static Scene& GetActiveScene() { return Engine::Current().ActiveScene(); }
  static int SceneCountInBuildSettings() { return Engine::Current().Scenes().SceneCountInBuildSettings(); }
};

}  // namespace hb
