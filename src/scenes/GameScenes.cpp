#include "scenes/GameScenes.h"

#include "menu/SampleReadContents.h"
#include "scenes/BootScene.h"
#include "platform/GameObject.h"

namespace Scenes {

void RegisterAll(hb::SceneRegistry& registry) {
  registry.AddToBuild("Boot", BuildBoot);
  registry.AddDeveloperScene("Sample", BuildSample);
}

void BuildSample(hb::Scene& scene) {
  scene.CreateObject("ContentSample").AddComponent<SampleReadContents>();
}

}  // namespace Scenes
