// Scene objects, components and their lifecycle: the order of callbacks, handles that go null,
// deferred destruction and activation.
#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/io/Log.h"
#include "platform/scene/Engine.h"

namespace {

using hb::Component;
using hb::Engine;
using hb::GameObject;
using hb::Ref;

// Records every callback it receives, with its own label, into a shared journal.
class Recorder : public Component {
 public:
  // The journal is kept by reference, so the vector must outlive the component. The label goes in
  // front of each entry, as in "column.Awake", which lets several recorders share one journal and
  // still be told apart.
  explicit Recorder(std::vector<std::string>& journal, std::string label = "r")
      : journal_(journal), label_(std::move(label)) {}
  int authored = 0;
  // Stays -1 until Awake copies authored into it. A test can thus tell three cases apart: never
  // woken (-1), woken before the value was set (0), and woken after it (the value itself).
  int authoredAtAwake = -1;

  void Awake() override {
    authoredAtAwake = authored;
    Note("Awake");
  }
  void OnEnable() override { Note("OnEnable"); }
  void OnDisable() override { Note("OnDisable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void OnDestroy() override { Note("OnDestroy"); }

 private:
  void Note(const char* what) { journal_.push_back(label_ + "." + what); }
  std::vector<std::string>& journal_;
  std::string label_;
};

TEST(Lifecycle, CallbacksRunInEngineOrder) {
  std::vector<std::string> journal;  // outlives the engine, which reports OnDestroy at shutdown
  Engine engine;
  GameObject& object = GameObject::Create("a");
  object.AddComponent<Recorder>(journal);
  EXPECT_EQ(journal, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));  // at once: the object is active

  engine.Frame();
  engine.Frame();
  // Start comes once, in the first frame and ahead of that frame's Update; the second frame adds
  // only an Update.
  EXPECT_EQ(journal, (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.Start", "r.Update", "r.Update"}));

  journal.clear();
  object.SetActive(false);
  // A frame with the object inactive must leave no entry. The expected journal goes straight from
  // OnDisable to OnEnable, and the later Update has no second Start before it.
  engine.Frame();
  object.SetActive(true);
  engine.Frame();
  engine.Destroy(object);
  EXPECT_EQ(journal, (std::vector<std::string>{"r.OnDisable", "r.OnEnable", "r.Update"}));
  engine.Frame();  // Destroy takes effect at the end of a frame: this frame still updates
  EXPECT_EQ(journal, (std::vector<std::string>{"r.OnDisable", "r.OnEnable", "r.Update", "r.Update", "r.OnDisable",
                                               "r.OnDestroy"}));
}

TEST(Lifecycle, HandlesReadNullOnceDestroyedButNotBefore) {
  std::vector<std::string> journal;  // outlives the engine, which reports OnDestroy at shutdown
  Engine engine;
  GameObject& parent = GameObject::Create("parent");
  GameObject& child = engine.ActiveScene().CreateObject("child", &parent);
  Ref<GameObject> parentRef(&parent);
  Ref<GameObject> childRef(&child);
  // The component sits on the child while only the parent is destroyed, so this handle goes null
  // only if destruction reaches down through the hierarchy to components.
  Ref<Recorder> componentRef(&child.AddComponent<Recorder>(journal));

  engine.Destroy(parent);
  EXPECT_TRUE(parentRef && childRef && componentRef);  // until the end of the frame
  engine.Frame();
  EXPECT_FALSE(parentRef);
  EXPECT_FALSE(childRef);  // children go with their parent
  EXPECT_FALSE(componentRef);
  EXPECT_EQ(engine.ActiveScene().RootObjects().size(), 0u);
}

TEST(Lifecycle, DelayedDestroyWaitsForItsTime) {
  Engine engine;  // 60 frames a second
  Ref<GameObject> object(&GameObject::Create("x"));
  engine.Destroy(*object, 0.5f);
  // Half a second at 60 frames a second is 30 frames. The loop runs frames 1 to 29, after which
  // the object must still be there; the single Frame below is the 30th and removes it.
  for (int frame = 1; frame < 30; ++frame) engine.Frame();
  EXPECT_TRUE(object);
  engine.Frame();
  EXPECT_FALSE(object);
}

TEST(Lifecycle, SceneAndTemplateBuildsWakeComponentsWithAuthoredValues) {
  std::vector<std::string> journal;  // outlives the engine, which reports OnDestroy at shutdown
  Engine engine;
  // While a template is being built, waking waits until the build function has returned. On an
  // object that is already active, AddComponent calls Awake at once, and a value assigned
  // afterwards would come too late for it.
  hb::Template columnTemplate{"Column", [&](GameObject& root) {
                                auto& recorder = root.AddComponent<Recorder>(journal, "column");
                                recorder.authored = 7;  // an authored value, set after AddComponent
                                GameObject& hidden = root.GetScene().CreateObject("hidden", &root);
                                hidden.AddComponent<Recorder>(journal, "hidden");
                                // Switched off only after its component was added. Were components
                                // woken as they are added, the journal would already hold
                                // "hidden.Awake" by this point.
                                hidden.SetActive(false);
                              }};
  GameObject& column = engine.Instantiate(columnTemplate);
  EXPECT_EQ(column.GetComponent<Recorder>()->authoredAtAwake, 7);
  // The inactive child is not woken until it is first activated.
  EXPECT_EQ(journal, (std::vector<std::string>{"column.Awake", "column.OnEnable"}));
  column.GetChild(0)->SetActive(true);
  EXPECT_EQ(journal.back(), "hidden.OnEnable");
}

TEST(Lifecycle, ComponentCreatedDuringUpdateStartsNextFrame) {
  std::vector<std::string> journal;  // outlives the engine, which reports OnDestroy at shutdown
  Engine engine;
  struct Spawner : Component {
    // Unset until the line after the struct assigns it, which is after AddComponent has returned.
    // That works because Spawner overrides neither Awake nor OnEnable; the pointer is first read
    // in Update, during the first Frame.
    std::vector<std::string>* journal;
    bool spawned = false;
    void Update() override {
      // The flag limits this to one Recorder, since Update runs again in the second frame. Awake
      // and OnEnable are noted within the first frame, while Start and Update wait for the next
      // one.
      if (!spawned) GetGameObject().AddComponent<Recorder>(*journal, "late");
      spawned = true;
    }
  };
  GameObject::Create("s").AddComponent<Spawner>().journal = &journal;
  engine.Frame();
  EXPECT_EQ(journal, (std::vector<std::string>{"late.Awake", "late.OnEnable"}));
  engine.Frame();
  EXPECT_EQ(journal, (std::vector<std::string>{"late.Awake", "late.OnEnable", "late.Start", "late.Update"}));
}

TEST(Lifecycle, DestroyingOwnObjectInAwakeIsSafe) {
  Engine engine;
  struct SelfDestroyer : Component {
    // Runs inside AddComponent, because the object is active, so the object is destroyed while the
    // call that adds its component is still in progress.
    void Awake() override { GetEngine().DestroyImmediate(GetGameObject()); }
  };
  GameObject& object = GameObject::Create("dup");
  Ref<GameObject> ref(&object);
  // The object is gone when this returns. From here on the test asks only the handle and the
  // scene, and uses neither the returned component nor the reference to the object.
  object.AddComponent<SelfDestroyer>();
  EXPECT_FALSE(ref);
  engine.Frame();
  EXPECT_TRUE(engine.ActiveScene().RootObjects().empty());
}

TEST(Lifecycle, InactiveObjectsCostNoUpdate) {
  // Declared before the engine so that it outlives the counters, which hold a pointer to it.
  int updates = 0;
  Engine engine;
  struct Counter : Component {
    int* updates;
    void Update() override { ++*updates; }
  };
  GameObject& holder = GameObject::Create("map");
  for (int i = 0; i < 1000; ++i) {
    GameObject& column = engine.ActiveScene().CreateObject("c", &holder);
    column.AddComponent<Counter>().updates = &updates;
    // Indices 0 to 9 stay active and the other 990 are switched off before the first frame, so one
    // frame gives exactly 10 updates.
    if (i >= 10) column.SetActive(false);
  }
  engine.Frame();
  EXPECT_EQ(updates, 10);
}

TEST(Lifecycle, SetParentCarriesWorldPositionAndActivity) {
  Engine engine;
  GameObject& a = GameObject::Create("a");
  a.GetTransform().SetLocalPosition({0, 0, 10});
  GameObject& b = GameObject::Create("b");
  b.GetTransform().SetLocalPosition({1, 2, 3});
  // Reparenting keeps the world position and recomputes the local one. With a at z = 10, neither
  // turned nor scaled, b at (1, 2, 3) gets the local position (1, 2, 3 - 10) = (1, 2, -7).
  b.SetParent(&a);
  EXPECT_EQ(b.GetTransform().LocalPosition(), (hb::Vec3{1, 2, -7}));
  EXPECT_EQ(b.GetTransform().Position(), (hb::Vec3{1, 2, 3}));
  // Only the parent is switched off; b becomes inactive through the hierarchy without a SetActive
  // call of its own.
  a.SetActive(false);
  EXPECT_FALSE(b.ActiveInHierarchy());
  EXPECT_EQ(a.FindChild("b"), &b);
  EXPECT_EQ(b.Parent(), &a);
}

// Throws from the hook it is told to, once per call.
class Thrower : public Component {
 public:
  explicit Thrower(std::string hook) : hook_(std::move(hook)) {}
  void Start() override { Maybe("Start"); }
  void Update() override { Maybe("Update"); }
  bool ReceiveMessage(const std::string& method, const std::string&) override {
    // Throws before the return when this is the chosen hook; otherwise the method answers true for
    // "Ping" and false for other names.
    Maybe("ReceiveMessage");
    return method == "Ping";
  }

 private:
  void Maybe(const char* hook) {
    // Compares text, not pointers, as hook_ is a std::string. The message, such as "broken Start",
    // is what the test later looks for in the log.
    if (hook_ == hook) throw std::runtime_error(std::string("broken ") + hook);
  }
  std::string hook_;
};

TEST(Lifecycle, AThrowingCallbackIsLoggedAndTheFrameGoesOn) {
  for (const char* hook : {"Start", "Update", "ReceiveMessage"}) {
    std::vector<std::string> journal;
    Engine engine;
    hb::LogCapture log;
    GameObject& broken = engine.ActiveScene().CreateObject("Broken");
    broken.AddComponent<Thrower>(hook);
    engine.ActiveScene().CreateObject("Healthy").AddComponent<Recorder>(journal);
    engine.Run(2);
    broken.SendMessage("Ping");
    // Two frames must give the healthy object two Updates, even when Broken throws in the same
    // frames.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "r.Update"), 2) << hook;
    EXPECT_TRUE(log.ContainsPart(std::string("Exception in ") + hook + " of 'Broken': broken " + hook)) << hook;
  }
}

}  // namespace
