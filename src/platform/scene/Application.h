// Static access to what the game knows about its application: folders, frame rate, quitting, its
// identity and platform (see DeviceInfo.h).
#pragma once

#include <string>

#include "platform/scene/DeviceInfo.h"
#include "platform/scene/Engine.h"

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

  static std::string Identifier() { return Info().Identifier(); }  // the bundle id
  static std::string Version() { return Info().Version(); }
  static std::string ProductName() { return Info().ProductName(); }
  static std::string Platform() { return Info().Platform(); }
  static std::string SystemLanguage() { return Info().SystemLanguage(); }
  // The game sets its identity from its settings file at start-up; empty texts keep the defaults.
  static void SetIdentity(const std::string& bundleId, const std::string& version, const std::string& productName) {
    Info().SetIdentity(bundleId, version, productName);
  }

 private:
  static DeviceInfo& Info() { return Engine::Current().Facility<DeviceInfo>(); }
};

}  // namespace hb
