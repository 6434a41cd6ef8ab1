// The boot scene (build index 0) and the persistent services object it carries: one object with
// GlobalData holding every service of the run, placed here rather than left to the find-or-create
// accessors, so that their state (the attribution flag, the Firebase switches) survives scene
// loads. The bootstrap on it reads the settings file from BootOptions::settingsFile, or from
// <streaming assets>/BuildGame/BuildSetting.json when that is empty.
#pragma once

#include <string>

#include "platform/scene/Scene.h"

namespace hb::scenes {

// Per-run choices of the command line (one per engine: Engine::Facility<BootOptions>()).
struct BootOptions {
  std::string settingsFile;
};

inline constexpr const char* kServicesObjectName = "GameServices";

void BuildBoot(hb::Scene& scene);
void BuildServices(hb::Scene& scene);  // the services object alone

}  // namespace hb::scenes
