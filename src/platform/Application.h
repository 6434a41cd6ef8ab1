// Static access to what the game knows about its application: folders, frame rate, quitting.
#pragma once

#include <string>

#include "platform/Engine.h"

namespace hb {

class Application {
 public:
  static const std::string& StreamingAssetsPath() { return Engine::Current().StreamingAssetsPath(); }
  static const std::string& PersistentDataPath() { return Engine::Current().PersistentDataPath(); }
  static int TargetFrameRate() { return Engine::Current().TargetFrameRate(); }
  static void SetTargetFrameRate(int fps) { Engine::Current().SetTargetFrameRate(fps); }
  // There is no editor: whenever an engine runs, the game is playing.
  static bool IsPlaying() { return Engine::CurrentOrNull() != nullptr; }
  static void Quit(int exitCode = 0) { Engine::Current().Quit(exitCode); }
};

}  // namespace hb
