#include "scenes/GameScenes.h"

#include "ads/AdHelper.h"
#include "menu/Loading.h"
#include "menu/SampleReadContents.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "scenes/BootScene.h"
#include "scenes/LegacyScene.h"
#include "settings/KeyboardSteering.h"

namespace hb::scenes {

namespace {

// The build order, in one place: a scene's position here is its build index. Boot is 0, the menu 1,
// the main game last, so "next level" from it plays it again.
struct BuildEntry {
  const char* name;
  hb::SceneBuilder build;
};

// The boot scene with the ad coordinator on its services object, where the bootstrap finds it to
// initialise and where it outlives the levels that ask it for videos and interstitials, and the
// loader that moves on to the menu.
void BuildBootWithAds(hb::Scene& scene) {
  BuildBoot(scene);
  scene.CreateObject("Loading").AddComponent<Loading>();
  for (hb::GameObject* object : scene.RootObjects())
    if (object->Name() == kServicesObjectName && !object->GetComponent<Velvora::Utils::AdHelper>())
      object->AddComponent<Velvora::Utils::AdHelper>();
}

const BuildEntry kBuildOrder[] = {
    {"Boot", BuildBootWithAds},
    {"Menu", BuildMenu},
    {"MainGame", BuildMainGame},
};

// Every scene of the game steers by keys the game's way.
hb::SceneBuilder WithGameInput(hb::SceneBuilder build) {
  return [build = std::move(build)](hb::Scene& scene) {
    scene.GetEngine().Facility<hb::KeyboardPointerTuning>() = kKeyboardSteering;
    build(scene);
  };
}

}  // namespace

void RegisterAll(hb::SceneRegistry& registry) {
  for (const BuildEntry& entry : kBuildOrder) registry.AddToBuild(entry.name, WithGameInput(entry.build));
  registry.AddDeveloperScene("Sample", WithGameInput(BuildSample));
  registry.AddDeveloperScene("Legacy", WithGameInput(BuildLegacy));
}

void BuildSample(hb::Scene& scene) { scene.CreateObject("ContentSample").AddComponent<SampleReadContents>(); }

}  // namespace hb::scenes
