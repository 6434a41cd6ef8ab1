// The engine: owns the scenes, the objects' lifecycle, the systems of a frame and the backend,
// and runs frames in one fixed order (see Engine::Frame). One engine exists at a time; code that
// is not handed one reaches it through Engine::Current() or the static facades (Time, Random,
// SceneManager, Application).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/anim/AnimatorSystem.h"
#include "platform/audio/AudioSystem.h"
#include "platform/io/Preferences.h"
#include "platform/io/WebRequest.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Backend.h"
#include "platform/scene/FrameClock.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/InputState.h"
#include "platform/scene/RandomStream.h"
#include "platform/scene/RoutineScheduler.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneRegistry.h"
#include "platform/scene/TweenSystem.h"
#include "platform/ui/EventSystem.h"

namespace hb {

struct EngineConfig {
  std::string streamingAssetsPath;  // read-only game data (packed songs)
  std::string persistentDataPath;   // the player's data folder
  // Non-empty: the folder's store may not be written, for this reason (it is read, and changes stay
  // in memory; the reason is the store's Problem()).
  std::string readOnlyStoreReason;
  std::uint32_t seed = 5489u;
  std::unique_ptr<Backend> backend;  // headless when empty
  AudioSettings audio;               // the null device unless told
};

// An authored subtree ("prefab"): Instantiate makes a root object named `name` and lets `build`
// fill it with components and children.
struct Template {
  std::string name;
  std::function<void(GameObject& root)> build;
};

class Engine {
 public:
  explicit Engine(EngineConfig config = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& Current();  // the live engine; it is a programming error to have none
  static Engine* CurrentOrNull();

  // --- Frames ---
  void Frame();                          // one frame, in the fixed order
  int Run(std::int64_t maxFrames = -1);  // frames until Quit (or maxFrames); the exit status
  void RunFor(double seconds);           // frames until `seconds` of game time have passed
  void Quit(int exitCode = 0);           // ends Run after the current frame
  bool QuitRequested() const { return quitRequested_; }
  int ExitCode() const { return exitCode_; }

  // --- Scenes ---
  SceneRegistry& Scenes() { return registry_; }
  bool LoadScene(std::string_view name);  // at the start of the next frame; false if unknown
  bool LoadScene(int buildIndex);
  Scene& ActiveScene() { return *activeScene_; }
  Scene& PersistentScene() { return *persistentScene_; }
  void DontDestroyOnLoad(GameObject& object);  // moves its top-level ancestor to the persistent scene

  // --- Objects ---
  GameObject& Instantiate(const Template& from, GameObject* parent = nullptr);
  // At a world position, keeping the template's own rotation.
  GameObject& Instantiate(const Template& from, GameObject* parent, Vec3 worldPosition);
  GameObject& Instantiate(const Template& from, GameObject* parent, Vec3 worldPosition, Vec3 eulerAngles);
  void Destroy(GameObject& object, float delaySeconds = 0);  // at the end of the frame (or later)
  void Destroy(Component& component, float delaySeconds = 0);
  void DestroyImmediate(GameObject& object);
  void DestroyImmediate(Component& component);
  template <typename T>
  T* FindObjectOfType();  // the first active T in the active scene, then the persistent one

  // --- Systems ---
  FrameClock& Clock() { return clock_; }
  RoutineScheduler& Routines() { return routines_; }
  RandomStream& Random() { return random_; }
  AudioSystem& Audio() { return audio_; }
  InputState& Input() { return input_; }
  WebRequestQueue& Requests() { return requests_; }
  PhysicsWorld& Physics() { return physics_; }
  TweenSystem& Tweens() { return tweens_; }
  AnimatorSystem& Animators() { return animators_; }
  EventSystem& UIEvents() { return uiEvents_; }
  Backend& GetBackend() { return *backend_; }
  // The player's preference store, opened on first use from "prefs.db" in the data folder (held in
  // memory only when the engine has no data folder, as in most tests).
  Preferences& Prefs();
  const std::string& StreamingAssetsPath() const { return config_.streamingAssetsPath; }
  const std::string& PersistentDataPath() const { return config_.persistentDataPath; }
  // Platform facilities that live exactly as long as this engine (the outside-SDK stand-ins, the
  // per-run caches): made on first use with T's default constructor, destroyed after the scenes
  // have been torn down, newest first. Main thread only.
  template <typename T>
  T& Facility();
  int TargetFrameRate() const { return targetFrameRate_; }
  void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }

  // --- Platform notifications, delivered to every live component ---
  void NotifyApplicationPause(bool paused);
  void NotifyApplicationFocus(bool focused);

 private:
  friend class GameObject;
  friend class Component;

  // A build (a scene or a template being authored) holds back Awake/OnEnable until it is done,
  // so components wake with their authored values in place.
  bool IsBuilding() const { return buildDepth_ > 0; }
  void RefreshLife(GameObject& root);  // matches callbacks to active/enabled state
  void RefreshComponent(GameObject& object, Component& component);
  void DeferRefresh(GameObject& object) { deferred_.emplace_back(&object); }
  void EndBuild();
  void Register(Component& component);
  void Unregister(Component& component);
  void TakeDown(GameObject& object);  // OnDisable/OnDestroy for a subtree

  void LoadPendingScene();
  void RunUpdate();
  void RunEndOfFrameDestroys();
  void Shutdown();
  std::vector<Component*> LiveComponents();

  template <typename T>
  static T* FindIn(GameObject& object);

  static Engine* current_;

  EngineConfig config_;
  std::unique_ptr<Backend> backend_;
  FrameClock clock_;
  AudioSystem audio_;
  RoutineScheduler routines_{clock_};
  RandomStream random_;
  InputState input_;
  WebRequestQueue requests_;
  EventSystem uiEvents_;
  PhysicsWorld physics_;
  TweenSystem tweens_{clock_};
  AnimatorSystem animators_;
  SceneRegistry registry_;
  std::unique_ptr<Preferences> prefs_;
  std::vector<std::pair<std::type_index, std::shared_ptr<void>>> facilities_;

  std::unique_ptr<Scene> activeScene_;
  std::unique_ptr<Scene> persistentScene_;
  const SceneRegistry::Entry* pendingLoad_ = nullptr;

  int buildDepth_ = 0;
  std::vector<Ref<GameObject>> deferred_;

  // Live components in the order they came alive; destroyed slots are null until compacted.
  std::vector<Component*> updateList_;
  bool updateListHasHoles_ = false;

  struct PendingDestroy {
    Ref<GameObject> object;
    Ref<Component> component;
    double due = 0;
  };
  std::vector<PendingDestroy> destroyQueue_;
  // Destroyed things are detached at once but freed at the end of the frame, so a callback that
  // destroys its own object can return safely.
  std::vector<std::unique_ptr<GameObject>> graveyard_;
  std::vector<std::unique_ptr<Component>> componentGraveyard_;
  std::vector<std::unique_ptr<Scene>> sceneGraveyard_;

  int targetFrameRate_ = -1;
  bool quitRequested_ = false;
  int exitCode_ = 0;
  bool shutDown_ = false;
};

template <typename T>
T* Engine::FindIn(GameObject& object) {
  if (!object.ActiveInHierarchy()) return nullptr;
  if (T* found = object.GetComponent<T>()) return found;
  for (int i = 0; i < object.ChildCount(); ++i)
    if (T* found = FindIn<T>(*object.GetChild(i))) return found;
  return nullptr;
}

template <typename T>
T& Engine::Facility() {
  for (auto& [type, facility] : facilities_)
    if (type == std::type_index(typeid(T))) return *static_cast<T*>(facility.get());
  auto made = std::make_shared<T>();
  facilities_.emplace_back(std::type_index(typeid(T)), made);
  return *made;
}

template <typename T>
T* Engine::FindObjectOfType() {
  if (T* found = FindIn<T>(activeScene_->Root())) return found;
  return FindIn<T>(persistentScene_->Root());
}

// Free-standing forms for component code, on the current engine.
inline void Destroy(GameObject& object, float delaySeconds = 0) { Engine::Current().Destroy(object, delaySeconds); }
inline void Destroy(Component& component, float delaySeconds = 0) {
  Engine::Current().Destroy(component, delaySeconds);
}
inline GameObject& Instantiate(const Template& from, GameObject* parent = nullptr) {
  return Engine::Current().Instantiate(from, parent);
}
template <typename T>
T* FindObjectOfType() {
  return Engine::Current().FindObjectOfType<T>();
}

}  // namespace hb
