#include "scenes/GameScenes.h"

#include "ads/AdHelper.h"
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

// The boot scene with the ad coordinator on its services object, where the bootstrap finds it to
// initialise and where it outlives the levels that ask it for videos and interstitials.
void BuildBootWithAds(hb::Scene& scene) {
  BuildBoot(scene);
  for (hb::GameObject* object : scene.RootObjects())
    if (object->Name() == kServicesObjectName && !object->GetComponent<Velvora::Utils::AdHelper>())
      object->AddComponent<Velvora::Utils::AdHelper>();
}

const BuildEntry kBuildOrder[] = {
    {"Boot", BuildBootWithAds},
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
