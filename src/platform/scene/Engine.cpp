/*
 * Runs the frame loop and decides when components wake, update and die. RefreshLife and
 * RefreshComponent compare the wanted state with live_ and keep updateList_ in step; during a
 * build, requests collect in deferred_ and the outermost EndBuild carries them out. Destruction
 * runs the callbacks, detaches the object or component and moves it to a graveyard, which is
 * emptied after rendering or at shutdown. Callbacks can therefore destroy things in the middle of
 * a step, and the loops here rely on Refs or nulled list slots to notice.
 */
#include "platform/scene/Engine.h"

#include <algorithm>
#include <cassert>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>

#include "platform/internal/CallbackGuard.h"
#include "platform/io/Log.h"
#include "platform/scene/HeadlessBackend.h"

namespace hb {

Engine* Engine::current_ = nullptr;

namespace {

// Callbacks may add or destroy components, so loops over them walk handles taken beforehand.
std::vector<Ref<Component>> RefsOf(const std::vector<std::unique_ptr<Component>>& owned) {
  std::vector<Ref<Component>> refs;
  refs.reserve(owned.size());
  for (const auto& component : owned) refs.emplace_back(component.get());
  return refs;
}

}  // namespace

// The initialisers read config_, so it has to stay declared before backend_, audio_ and random_ in
// the class.
Engine::Engine(EngineConfig config)
    : config_(std::move(config)),
      backend_(config_.backend ? std::move(config_.backend) : std::make_unique<HeadlessBackend>()),
      audio_(config_.audio),
      random_(config_.seed) {
  if (current_ != nullptr) {
    std::fprintf(stderr, "hopbeat: a second engine was created while one is running\n");
    std::abort();
  }
  current_ = this;
  // The clock's source holds a raw backend pointer; backend_ is declared before clock_ and so is
  // destroyed after it.
  clock_.SetRealTimeSource([backend = backend_.get()] { return backend->RealTime(); });
  activeScene_ = std::make_unique<Scene>(*this, "Untitled", -1);
  persistentScene_ = std::make_unique<Scene>(*this, "DontDestroyOnLoad", -1);
}

Engine::~Engine() {
  Shutdown();
  while (!facilities_.empty()) facilities_.pop_back();  // newest first: later ones may use earlier ones
  // Cleared after the teardown, so OnDestroy callbacks and facility destructors can still reach
  // the engine through Current().
  current_ = nullptr;
}

Engine& Engine::Current() {
  assert(current_ != nullptr && "no engine is running");
  return *current_;
}

Engine* Engine::CurrentOrNull() { return current_; }

// One frame. Each step sees the results of the steps before it:
void Engine::Frame() {
  clock_.BeginFrame(backend_->NextFrameDelta());  // the frame's delta (capped, scaled) and time
  audio_.Step(clock_.UnscaledDeltaTime());        // first: every step after reads this frame's song position
  LoadPendingScene();                             // a load asked for last frame: this frame runs the new scene
  input_.BeginFrame();                            // queued and injected events become this frame's input
  backend_->PollEvents(*this);
  uiEvents_.Step(*this, input_);        // clicks and drags reach widgets before any Update reads them
  requests_.Poll();                     // finished web requests, seen by Update and routines alike
  physics_.Step(clock_.DeltaTime());    // bodies move, then trigger enters along the way, in order
  RunUpdate();                          // Start for newcomers, then Update, in the order they came alive
  routines_.Step();                     // timed routines whose waits are over
  tweens_.Step();                       // after game code, so a tween started this frame moves at once
  animators_.Step(clock_.DeltaTime());  // after tweens and code: parameters set this frame are used
  backend_->Render(*this);              // draws the state everything above settled on
  RunEndOfFrameDestroys();              // due Destroy() requests; destroyed objects are freed
  backend_->EndFrame(*this);            // presents and paces
}

int Engine::Run(std::int64_t maxFrames) {
  // A negative maxFrames means no limit. Quit is checked between frames, so the frame that asks
  // for it still completes.
  for (std::int64_t frame = 0; !quitRequested_ && (maxFrames < 0 || frame < maxFrames); ++frame) Frame();
  return exitCode_;
}

void Engine::RunFor(double seconds) {
  // The 1e-9 slack in the loop keeps rounding in the summed frame times from costing an extra
  // frame.
  double until = clock_.Time() + seconds;
  while (!quitRequested_ && clock_.Time() < until - 1e-9) Frame();
}

Preferences& Engine::Prefs() {
  if (!prefs_) {
    const std::filesystem::path file = std::filesystem::path(config_.persistentDataPath) / "prefs.db";
    // The missing data folder is tested first, so the store is then in memory even if a read-only
    // reason is given.
    prefs_ = config_.persistentDataPath.empty() ? std::make_unique<Preferences>(Preferences::InMemory())
             : !config_.readOnlyStoreReason.empty()
                 ? std::make_unique<Preferences>(Preferences::ReadOnly(file, config_.readOnlyStoreReason))
                 : std::make_unique<Preferences>(file);
  }
  return *prefs_;
}

void Engine::Quit(int exitCode) {
  // The first call decides the status: Quit(2) followed by Quit(0) leaves 2.
  if (!quitRequested_) exitCode_ = exitCode;
  quitRequested_ = true;
}

// --- Scenes ---------------------------------------------------------------------------------

bool Engine::LoadScene(std::string_view name) {
  const SceneRegistry::Entry* entry = registry_.Find(name);
  if (entry == nullptr) {
    Log::Error("Scene '" + std::string(name) + "' couldn't be loaded because it is not a known scene");
    return false;
  }
  // Only the request is recorded. A second successful call before the next frame replaces it,
  // while an unknown name leaves it in place.
  pendingLoad_ = entry;
  return true;
}

bool Engine::LoadScene(int buildIndex) {
  const SceneRegistry::Entry* entry = registry_.Find(buildIndex);
  if (entry == nullptr) {
    Log::Error("Scene with build index " + std::to_string(buildIndex) + " couldn't be loaded");
    return false;
  }
  pendingLoad_ = entry;
  return true;
}

void Engine::LoadPendingScene() {
  if (pendingLoad_ == nullptr) return;
  const SceneRegistry::Entry& entry = *pendingLoad_;
  // Cleared before any callback or builder runs, so a LoadScene call made by one of them is kept
  // for the next frame.
  pendingLoad_ = nullptr;

  for (GameObject* root : activeScene_->RootObjects()) DestroyImmediate(*root);
  // The old scene is freed at the end of the frame, after the objects taken out of it.
  sceneGraveyard_.push_back(std::move(activeScene_));
  activeScene_ = std::make_unique<Scene>(*this, entry.name, entry.buildIndex);

  ++buildDepth_;
  // If the builder throws a std::exception, whatever it had built stays in the new scene and is
  // still woken by EndBuild.
  try {
    entry.build(*activeScene_);
  } catch (const std::exception& e) {
    Log::Exception("Building scene '" + entry.name + "' failed: " + e.what());
  }
  DeferRefresh(activeScene_->Root());
  EndBuild();
}

void Engine::DontDestroyOnLoad(GameObject& object) {
  GameObject* top = &object;
  while (top->Parent() != nullptr) top = top->Parent();
  // An object that is already persistent keeps its place in the hierarchy.
  if (&top->GetScene() == persistentScene_.get()) return;
  top->SetParent(&persistentScene_->Root(), true);
}

// --- Objects --------------------------------------------------------------------------------

GameObject& Engine::Instantiate(const Template& from, GameObject* parent) {
  GameObject& root = activeScene_->CreateObject(from.name, nullptr);
  // Raised before the builder runs, so a SetEnabled call in it is queued. The callbacks then run
  // inside EndBuild, before the caller receives the object, unless an enclosing build is still
  // open.
  ++buildDepth_;
  if (parent != nullptr) root.SetParent(parent, false);
  if (from.build) from.build(root);
  DeferRefresh(root);
  EndBuild();
  return root;
}

GameObject& Engine::Instantiate(const Template& from, GameObject* parent, Vec3 worldPosition) {
  GameObject& root = activeScene_->CreateObject(from.name, nullptr);
  ++buildDepth_;
  if (parent != nullptr) root.SetParent(parent, false);
  if (from.build) from.build(root);
  // Placed after the builder, to override the position it authored, and before EndBuild, so Awake
  // already sees the final one.
  root.GetTransform().SetPosition(worldPosition);
  DeferRefresh(root);
  EndBuild();
  return root;
}

GameObject& Engine::Instantiate(const Template& from, GameObject* parent, Vec3 worldPosition, Vec3 eulerAngles) {
  GameObject& root = activeScene_->CreateObject(from.name, nullptr);
  ++buildDepth_;
  if (parent != nullptr) root.SetParent(parent, false);
  if (from.build) from.build(root);
  // The angles are relative to the parent, whereas the position that follows is in world space.
  root.GetTransform().SetLocalEulerAngles(eulerAngles);
  root.GetTransform().SetPosition(worldPosition);
  DeferRefresh(root);
  EndBuild();
  return root;
}

void Engine::EndBuild() {
  // A template instantiated by a scene builder takes the depth from 1 to 2, and its EndBuild
  // returns here at 1; the scene's own EndBuild reaches 0 and wakes everything.
  if (--buildDepth_ > 0) return;
  std::vector<Ref<GameObject>> deferred;
  // Swapped out first, because the callbacks below may run builds of their own that add to
  // deferred_ and flush it.
  deferred.swap(deferred_);
  for (Ref<GameObject>& object : deferred)
    if (object) RefreshLife(*object);
}

void Engine::Destroy(GameObject& object, float delaySeconds) {
  // The due time is on the game clock: at time 10 a delay of 0.5 falls due in the first frame that
  // reaches 10.5. The entry is a Ref, so an object destroyed earlier by other means is simply
  // dropped.
  destroyQueue_.push_back({&object, nullptr, clock_.Time() + delaySeconds});
}

void Engine::Destroy(Component& component, float delaySeconds) {
  destroyQueue_.push_back({nullptr, &component, clock_.Time() + delaySeconds});
}

// Works in three passes so that the whole subtree is disabled before the first OnDestroy runs, and
// the game objects themselves end only after the last one.
void Engine::TakeDown(GameObject& object) {
  std::vector<Ref<GameObject>> nodes;
  object.CollectSubtree(nodes);
  for (Ref<GameObject>& node : nodes) {
    if (!node) continue;
    for (const auto& owned : node->components_) {
      Component& component = *owned;
      if (component.live_) {
        // Unregistering first makes IsActiveAndEnabled false inside OnDisable, and a
        // SetEnabled(false) made there does not trigger the callback again.
        Unregister(component);
        CallGuarded("OnDisable", component, [&] { component.OnDisable(); });
      }
      routines_.StopAll(component);
    }
  }
  for (Ref<GameObject>& node : nodes) {
    if (!node) continue;
    for (Ref<Component>& component : RefsOf(node->components_)) {
      if (!component) continue;
      Component& c = *component;
      if (c.awoken_) CallGuarded("OnDestroy", c, [&] { c.OnDestroy(); });
      routines_.StopAll(c);  // OnDestroy may have started one
      c.EndLife();
    }
  }
  for (Ref<GameObject>& node : nodes)
    if (node) node->EndLife();
}

void Engine::DestroyImmediate(GameObject& object) {
  // parent_ is dereferenced below, so an object that passes this test must have a parent.
  if (object.IsDestroyed() || object.isSceneRoot_) return;
  TakeDown(object);
  // Read after TakeDown, whose callbacks may have moved the object to another parent.
  GameObject* parent = object.parent_;
  auto& siblings = parent->children_;
  auto it = std::find_if(siblings.begin(), siblings.end(), [&](const auto& c) { return c.get() == &object; });
  if (it != siblings.end()) {
    graveyard_.push_back(std::move(*it));
    siblings.erase(it);
  }
}

void Engine::DestroyImmediate(Component& component) {
  if (component.IsDestroyed()) return;
  if (component.live_) {
    Unregister(component);
    CallGuarded("OnDisable", component, [&] { component.OnDisable(); });
  }
  routines_.StopAll(component);
  if (component.awoken_) CallGuarded("OnDestroy", component, [&] { component.OnDestroy(); });
  routines_.StopAll(component);
  component.EndLife();
  auto& owned = component.owner_->components_;
  auto it = std::find_if(owned.begin(), owned.end(), [&](const auto& c) { return c.get() == &component; });
  if (it != owned.end()) {
    componentGraveyard_.push_back(std::move(*it));
    owned.erase(it);
  }
}

void Engine::RunEndOfFrameDestroys() {
  std::vector<PendingDestroy> due;
  // Due requests are moved out before any of them runs. A Destroy call made by their callbacks
  // goes into the queue and waits for the next frame's pass, even with no delay.
  std::erase_if(destroyQueue_, [&](PendingDestroy& pending) {
    if (!pending.object && !pending.component) return true;
    // The tolerance absorbs rounding; a request without delay made this frame has a due time equal
    // to now and is taken.
    if (pending.due > clock_.Time() + 1e-6) return false;
    due.push_back(std::move(pending));
    return true;
  });
  for (PendingDestroy& pending : due) {
    if (pending.object) DestroyImmediate(*pending.object);
    if (pending.component) DestroyImmediate(*pending.component);
  }
  // Components and objects that were taken out on their own go before the scenes that held them.
  componentGraveyard_.clear();
  graveyard_.clear();
  sceneGraveyard_.clear();
}

// --- Lifecycle ------------------------------------------------------------------------------

void Engine::RefreshComponent(GameObject& object, Component& component) {
  Ref<Component> alive(&component);
  if (object.activeInHierarchy_ && !component.awoken_) {
    // Set before the call, so a refresh caused from inside Awake does not run it again.
    component.awoken_ = true;
    CallGuarded("Awake", component, [&] { component.Awake(); });
  }
  if (!alive) return;  // Awake may destroy its own object
  // Worked out after Awake, which may have changed enabled_ or the object's activity.
  bool shouldLive = object.activeInHierarchy_ && component.enabled_;
  if (shouldLive && !component.live_) {
    Register(component);
    CallGuarded("OnEnable", component, [&] { component.OnEnable(); });
  } else if (!shouldLive && component.live_) {
    Unregister(component);
    CallGuarded("OnDisable", component, [&] { component.OnDisable(); });
  }
  // Deactivating an object ends its routines; disabling a component alone does not.
  if (alive && !object.activeInHierarchy_) routines_.StopAll(component);
}

void Engine::RefreshLife(GameObject& root) {
  std::vector<Ref<GameObject>> nodes;
  root.CollectSubtree(nodes);
  for (Ref<GameObject>& node : nodes) {
    if (!node) continue;
    // The node is tested again for each component, as a callback may destroy the object halfway
    // through.
    for (Ref<Component>& component : RefsOf(node->components_))
      if (component && node) RefreshComponent(*node, *component);
  }
}

// Must be called only while the component is not live, or it would hold two slots. Appending means
// that one disabled and enabled again moves to the back of the update order.
void Engine::Register(Component& component) {
  component.live_ = true;
  component.updateSlot_ = static_cast<int>(updateList_.size());
  updateList_.push_back(&component);
}

void Engine::Unregister(Component& component) {
  component.live_ = false;
  if (component.updateSlot_ >= 0) {
    // The slot is nulled, not erased, because RunUpdate may be walking the list and the other
    // components' stored indexes must stay right.
    updateList_[component.updateSlot_] = nullptr;
    updateListHasHoles_ = true;
  }
  component.updateSlot_ = -1;
}

void Engine::RunUpdate() {
  if (updateListHasHoles_) {
    std::erase(updateList_, nullptr);
    // Closing the gap in [A, null, C] moves C from slot 2 to 1, so the stored indexes are renewed
    // before anything can unregister by them.
    for (size_t i = 0; i < updateList_.size(); ++i) updateList_[i]->updateSlot_ = static_cast<int>(i);
    updateListHasHoles_ = false;
  }
  // Components that come alive during this step are first updated next frame.
  const size_t count = updateList_.size();
  // Walks by index, since a callback that enables a component appends to the list and may
  // reallocate it.
  for (size_t i = 0; i < count; ++i) {
    Component* component = updateList_[i];
    if (component != nullptr && !component->started_) {
      component->started_ = true;
      CallGuarded("Start", *component, [&] { component->Start(); });
    }
  }
  // A separate pass, so the Start calls of all newcomers are over before the first Update of the
  // frame.
  for (size_t i = 0; i < count; ++i) {
    // Read afresh from the list: a component disabled by an earlier callback has left a null here
    // and is skipped.
    Component* component = updateList_[i];
    if (component != nullptr && component->started_) CallGuarded("Update", *component, [&] { component->Update(); });
  }
}

// Returns raw pointers in the order the components came alive; unlike the Refs used for
// notifications, they do not show when a component has since been destroyed.
std::vector<Component*> Engine::LiveComponents() {
  std::vector<Component*> live;
  for (Component* component : updateList_)
    if (component != nullptr) live.push_back(component);
  return live;
}

void Engine::NotifyApplicationPause(bool paused) {
  // The copy lets handlers change updateList_ freely. A component destroyed by an earlier handler
  // is skipped, but one that was merely disabled is still notified.
  std::vector<Ref<Component>> live(updateList_.begin(), updateList_.end());
  for (Ref<Component>& component : live)
    if (component) CallGuarded("OnApplicationPause", *component, [&] { component->OnApplicationPause(paused); });
}

void Engine::NotifyApplicationFocus(bool focused) {
  std::vector<Ref<Component>> live(updateList_.begin(), updateList_.end());
  for (Ref<Component>& component : live)
    if (component) CallGuarded("OnApplicationFocus", *component, [&] { component->OnApplicationFocus(focused); });
}

void Engine::Shutdown() {
  if (shutDown_) return;
  shutDown_ = true;
  // Quit handlers all run before anything is torn down, so they still find both scenes populated.
  std::vector<Ref<Component>> live(updateList_.begin(), updateList_.end());
  for (Ref<Component>& component : live)
    if (component) CallGuarded("OnApplicationQuit", *component, [&] { component->OnApplicationQuit(); });
  // The active scene goes first, so its OnDestroy callbacks can still use persistent objects.
  for (GameObject* root : activeScene_->RootObjects()) DestroyImmediate(*root);
  for (GameObject* root : persistentScene_->RootObjects()) DestroyImmediate(*root);
  componentGraveyard_.clear();
  graveyard_.clear();
  sceneGraveyard_.clear();
}

}  // namespace hb
