// A behaviour attached to a scene object. Derive from it and override the lifecycle hooks you need.
//
// Lifecycle (the engine calls these; never call them yourself):
//   Awake        once, when the object is first active in the hierarchy (after a scene or template
//                has been built, so authored fields are already set)
//   OnEnable     each time the component becomes active and enabled;  OnDisable the reverse
//   Start        once, before the first Update
//   Update       every frame while active and enabled
//   OnDestroy    when destroyed (only if it was awake)
//   OnApplicationPause / OnApplicationFocus / OnApplicationQuit   notifications from the platform
//
// Timed routines started here stop when they finish, when stopped, or when the object is
// deactivated or destroyed.
#pragma once

#include <string>

#include "platform/scene/Object.h"
#include "platform/scene/Routine.h"

namespace hb {

class Collider;
class Engine;
class GameObject;
class Transform;

class Component : public Object {
 public:
  Component() = default;
  ~Component() override = default;

  GameObject& GetGameObject() const { return *owner_; }
  Transform& GetTransform() const;
  Engine& GetEngine() const;

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool IsActiveAndEnabled() const;

  // Runs the routine until its first wait, then every frame from the engine's routine step.
  RoutineHandle StartCoroutine(Routine routine);
  void StopCoroutine(RoutineHandle handle);
  void StopAllCoroutines();
  int RunningRoutineCount() const { return runningRoutines_; }

  template <typename T>
  T* GetComponent() const;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationFocus(bool /*focused*/) {}
  virtual void OnApplicationQuit() {}
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  // A message sent by name (animation events, platform callbacks); returns false when unknown.
  virtual bool ReceiveMessage(const std::string& /*method*/, const std::string& /*argument*/) { return false; }

 private:
  friend class GameObject;
  friend class Engine;
  friend class RoutineScheduler;

  GameObject* owner_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool live_ = false;  // OnEnable has run and OnDisable has not; registered for Update
  bool started_ = false;
  int updateSlot_ = -1;  // index in the engine's update list while live
  int runningRoutines_ = 0;
};

}  // namespace hb
