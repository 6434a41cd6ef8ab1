#include "scenes/GameScenes.h"

#include "menu/SampleReadContents.h"
#include "platform/GameObject.h"

namespace Scenes {

namespace {

// The build order, in one place: a scene's position here is its build index. The boot scene and
// the menu come first when they are part of the build; the main game follows them, so "next
// level" from the main game (the last scene) plays it again.
struct BuildEntry {
  const char* name;
  hb::SceneBuilder build;
};

const BuildEntry kBuildOrder[] = {
    {"MainGame", BuildMainGame},
};

}  // namespace

void RegisterAll(hb::SceneRegistry& registry) {
  for (const BuildEntry& entry : kBuildOrder) registry.AddToBuild(entry.name, entry.build);
  registry.AddDeveloperScene("Sample", BuildSample);
}

void BuildSample(hb::Scene& scene) {
  scene.CreateObject("ContentSample").AddComponent<SampleReadContents>();
}

}  // namespace Scenes
