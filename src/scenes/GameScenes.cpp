#include "scenes/GameScenes.h"

#include "menu/SampleReadContents.h"
#include "scenes/BootScene.h"
#include "platform/GameObject.h"

namespace Scenes {

namespace {

// The build order, in one place: a scene's position here is its build index. Boot is 0; the menu
// takes its place between Boot and the main game when it is part of the build; the main game is
// last, so "next level" from it plays it again.
struct BuildEntry {
  const char* name;
  hb::SceneBuilder build;
};

const BuildEntry kBuildOrder[] = {
    {"Boot", BuildBoot},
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
