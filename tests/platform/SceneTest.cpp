// Scene loading by name and index, objects that survive loads, handles into unloaded scenes.
#include <gtest/gtest.h>

#include "platform/io/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneManager.h"

namespace {

using hb::Engine;
using hb::GameObject;
using hb::Ref;

// Queues scene loads and checks what the engine holds once frames have run. RegisterScenes gives
// each test's engine two build scenes and one developer scene. The tests then go through static
// SceneManager and GameObject calls that take no engine, so an Engine has to be alive first. A
// load only becomes visible after engine.Frame(), so that call separates each request from the
// checks of its effect.
struct Marker : hb::Component {};

// The order of the AddToBuild calls sets the build indices: Boot is 0 and Menu is 1, and the tests
// rely on both numbers.
void RegisterScenes(Engine& engine) {
  engine.Scenes().AddToBuild("Boot", [](hb::Scene& scene) { scene.CreateObject("boot-object"); });
  engine.Scenes().AddToBuild("Menu",
                             [](hb::Scene& scene) { scene.CreateObject("menu-object").AddComponent<Marker>(); });
  engine.Scenes().AddDeveloperScene("Sample", [](hb::Scene& scene) { scene.CreateObject("sample-object"); });
}

TEST(Scene, LoadsHappenAtTheStartOfTheNextFrame) {
  Engine engine;
  RegisterScenes(engine);
  ASSERT_TRUE(hb::SceneManager::LoadScene("Boot"));
  EXPECT_EQ(engine.ActiveScene().Name(), "Untitled");
  engine.Frame();
  EXPECT_EQ(engine.ActiveScene().Name(), "Boot");
  EXPECT_EQ(engine.ActiveScene().BuildIndex(), 0);
  Ref<GameObject> bootObject(GameObject::Find("boot-object"));
  ASSERT_TRUE(bootObject);

  ASSERT_TRUE(hb::SceneManager::LoadScene(1));
  engine.Frame();
  EXPECT_EQ(engine.ActiveScene().Name(), "Menu");
  EXPECT_FALSE(bootObject);  // unloaded with its scene
  EXPECT_NE(engine.FindObjectOfType<Marker>(), nullptr);
}

TEST(Scene, DeveloperScenesLoadByNameButAreNotInTheBuildOrder) {
  hb::LogCapture log;
  Engine engine;
  RegisterScenes(engine);
  EXPECT_EQ(hb::SceneManager::SceneCountInBuildSettings(), 2);
  // Two build scenes make 0 and 1 the valid indices; 2 is the first one past the end.
  EXPECT_FALSE(hb::SceneManager::LoadScene(2));
  EXPECT_FALSE(hb::SceneManager::LoadScene("Nowhere"));
  EXPECT_EQ(log.Count(hb::LogType::Error), 2);
  ASSERT_TRUE(hb::SceneManager::LoadScene("Sample"));
  engine.Frame();
  EXPECT_EQ(engine.ActiveScene().BuildIndex(), -1);
}

TEST(Scene, PersistentObjectsSurviveLoadsAndKeepTheirState) {
  Engine engine;
  RegisterScenes(engine);
  GameObject& services = GameObject::Create("services");
  engine.ActiveScene().CreateObject("child", &services);
  Marker& marker = services.AddComponent<Marker>();
  engine.DontDestroyOnLoad(*services.GetChild(0));  // moves the whole top-level object
  Ref<Marker> ref(&marker);
  hb::SceneManager::LoadScene("Boot");
  engine.Frame();
  hb::SceneManager::LoadScene("Menu");
  engine.Frame();
  EXPECT_TRUE(ref);
  EXPECT_EQ(&ref->GetGameObject().GetScene(), &engine.PersistentScene());
  // The child is still found at its old address, so the move kept the objects instead of copying
  // them.
  EXPECT_EQ(GameObject::Find("child"), services.GetChild(0));
}

}  // namespace
