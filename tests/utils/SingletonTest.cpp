// The singleton bases and GlobalData: find-or-create, handles that go null with their scene, and
// objects kept across scene loads once per name.
#include <gtest/gtest.h>

#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "utils/DoOnMainThread.h"
#include "utils/GlobalData.h"
#include "utils/Singleton.h"
#include "utils/SingletonMono.h"

namespace {

using hb::Engine;
using hb::GameObject;
using Velvora::Utils::GlobalData;
using Velvora::Utils::Singleton;
using Velvora::Utils::SingletonMono;

class Manager : public SingletonMono<Manager> {
 public:
  int value = 0;
};

struct Loader : Singleton<Loader> {
  int calls = 0;
};

// Two build scenes; the second may hold a placed Manager or a GlobalData object named "Keep".
struct Scenes {
  bool placeManager = false;
  bool keepInSecond = false;
  void Register(Engine& engine) {
    engine.Scenes().AddToBuild("First", [](hb::Scene&) {});
    engine.Scenes().AddToBuild("Second", [this](hb::Scene& scene) {
      if (placeManager) scene.CreateObject("Placed").AddComponent<Manager>().value = 7;
      if (keepInSecond) scene.CreateObject("Keep").AddComponent<GlobalData>();
    });
  }
};

TEST(SingletonMono, CreatesANamedHolderOnceAndAgainAfterItsSceneIsGone) {
  Engine engine;
  Scenes scenes;
  scenes.Register(engine);
  engine.LoadScene("First");
  engine.Frame();

  EXPECT_FALSE(Manager::IsInstanceValid());
  Manager* first = Manager::Instance();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetGameObject().Name(), "[@Manager]");
  EXPECT_EQ(Manager::Instance(), first);
  EXPECT_EQ(Manager::instance(), first);
  EXPECT_TRUE(Manager::IsInstanceValid());

  scenes.placeManager = true;  // the next scene brings its own, which the accessor must find
  engine.LoadScene("Second");
  engine.Frame();
  EXPECT_FALSE(Manager::IsInstanceValid());
  Manager* found = Manager::Instance();
  EXPECT_EQ(found->GetGameObject().Name(), "Placed");
  EXPECT_EQ(found->value, 7);
  EXPECT_EQ(GameObject::Find("[@Manager]"), nullptr);
}

TEST(DoOnMainThread, ItsHolderSurvivesSceneLoads) {
  Engine engine;
  Scenes scenes;
  scenes.Register(engine);
  engine.LoadScene("First");
  engine.Frame();
  Velvora::Utils::DoOnMainThread* queue = Velvora::Utils::DoOnMainThread::Instance();
  EXPECT_EQ(queue->GetGameObject().Name(), "[@DoOnMainThread]");
  engine.Frame();  // Start
  engine.LoadScene("Second");
  engine.Frame();
  ASSERT_TRUE(Velvora::Utils::DoOnMainThread::IsInstanceValid());
  EXPECT_EQ(Velvora::Utils::DoOnMainThread::Instance(), queue);
  bool ran = false;
  Velvora::Utils::DoOnMainThread::QueueOnMainThread([&] { ran = true; });
  engine.Frame();
  EXPECT_TRUE(ran);
}

TEST(SingletonMono, LowercaseAccessorCreatesNothingWhenNoGameIsPlaying) { EXPECT_EQ(Manager::instance(), nullptr); }

TEST(Singleton, ReturnsOneObject) {
  Loader* a = Loader::Instance();
  a->calls++;
  EXPECT_EQ(Loader::instance(), a);
  EXPECT_EQ(Loader::Instance()->calls, a->calls);
}

TEST(GlobalData, KeepsTheFirstObjectOfANameAndDestroysLaterOnes) {
  Engine engine;
  Scenes scenes;
  scenes.Register(engine);
  engine.LoadScene("First");
  engine.Frame();
  GameObject& keep = GameObject::Create("Keep");
  keep.AddComponent<GlobalData>();
  hb::Ref<GameObject> kept(&keep);
  engine.Frame();
  EXPECT_FALSE(engine.Input().MultiTouchEnabled());

  scenes.keepInSecond = true;
  engine.LoadScene("Second");
  engine.Frame();
  ASSERT_TRUE(kept);                                // survived the load
  EXPECT_EQ(GameObject::Find("Keep"), kept.Get());  // and the copy the scene brought is gone

  engine.DestroyImmediate(*kept);  // the name stays recorded: a new object of it is refused too
  GameObject& again = GameObject::Create("Keep");
  hb::Ref<GameObject> againRef(&again);
  again.AddComponent<GlobalData>();
  EXPECT_FALSE(againRef);
}

TEST(GlobalData, EachRunStartsWithAnEmptyRecord) {
  for (int run = 0; run < 2; ++run) {
    Engine engine;
    GameObject& keep = GameObject::Create("Services");
    hb::Ref<GameObject> ref(&keep);
    keep.AddComponent<GlobalData>();
    EXPECT_TRUE(ref) << "run " << run;
  }
}

}  // namespace
