// An animation controller: named states, each playing a clip at a speed, float parameters, and a
// default state. Stepped by the engine's animator step (after tweens), only while active and
// enabled.
//
//   animator.AddState({.name = "Idle", .clip = idle});                     // the first state is the default
//   animator.AddState({.name = "ShoeJump", .clip = hop, .timeParameter = "speed"});
//   animator.Play("ShoeJump");            // (re)starts a state, from its start unless told otherwise
//   animator.SetFloat("speed", 0.5f);     // a state with a timeParameter sits at that normalised time
//   animator.SetEnabled(true);            // enabling restarts the default state
//   animator.CurrentStateName(), animator.NormalizedTime()
//
// Normalised time is seconds played / clip length: it runs past 1 on a clip that does not loop
// (the pose holds at the end) and keeps counting whole loops on one that does. Clip events fire
// once each time the playhead passes them moving forward, including an event at time 0 when a
// state starts.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/scene/Component.h"

namespace hb {

struct AnimatorState {
  std::string name;
  std::shared_ptr<const AnimationClip> clip;  // a state without a clip only marks time
  float speed = 1;
  std::string timeParameter;  // when set, the state's normalised time is this float parameter
};

class Animator : public Component {
 public:
  Animator() = default;
  ~Animator() override;

  void AddState(AnimatorState state);
  void SetDefaultState(const std::string& name);
  const std::string& DefaultStateName() const { return defaultState_; }
  bool HasState(const std::string& name) const;

  // Unknown states log a warning and change nothing.
  void Play(const std::string& stateName, float normalizedTime = 0);
  void SetFloat(const std::string& name, float value) { floats_[name] = value; }
  float GetFloat(const std::string& name) const;  // 0 for a parameter never set

  const std::string& CurrentStateName() const { return current_; }  // empty before any state
  float NormalizedTime() const;
  bool IsInState(const std::string& name) const { return current_ == name; }

  float Speed() const { return speed_; }  // multiplies every state's speed
  void SetSpeed(float speed) { speed_ = speed; }

  // The animator step: advances the current state by `deltaSeconds`, fires the clip events it
  // passes and writes the pose. Called by the engine; tests may call it directly.
  void Step(float deltaSeconds);

  void OnEnable() final;
  void OnDisable() final;

 private:
  friend class AnimatorSystem;
  const AnimatorState* FindState(const std::string& name) const;
  void Enter(const AnimatorState& state, float normalizedTime);
  // Sends the events between two playhead positions (seconds); false when a handler changed the
  // state or switched the animator off, so the rest must not fire.
  bool FireEvents(const AnimationClip& clip, double from, double to, bool includeFrom);

  std::vector<AnimatorState> states_;
  std::string defaultState_;
  std::string current_;
  double seconds_ = 0;           // played time of the current state (free-running states)
  bool enteredFresh_ = false;    // the state just started: events at its start time are still due
  double lastEventSeconds_ = 0;  // playhead at the last event check (parameter-driven states)
  std::uint64_t entries_ = 0;    // counts state entries, to notice a Play from inside an event
  std::map<std::string, float, std::less<>> floats_;
  float speed_ = 1;
  int liveSlot_ = -1;
};

}  // namespace hb
