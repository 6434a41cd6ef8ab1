/*
 * Plays one named state at a time: a step moves the playhead, poses the object from the state's
 * clip, then fires the events passed on the way. Play, OnEnable and a first Step enter a state
 * through Enter, which resets the playhead and the event mark together. The current state is kept
 * by name and looked up at each step, so a state replaced by AddState takes effect at the next
 * one.
 */
#include "platform/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "platform/io/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"

namespace hb {

Animator::~Animator() = default;

void Animator::AddState(AnimatorState state) {
  // The first state added becomes the default unless one was named before.
  if (defaultState_.empty()) defaultState_ = state.name;
  for (AnimatorState& existing : states_)
    if (existing.name == state.name) {
      // The playhead is untouched, so a state replaced while playing goes on from the same second.
      existing = std::move(state);
      return;
    }
  states_.push_back(std::move(state));
}

void Animator::SetDefaultState(const std::string& name) { defaultState_ = name; }

bool Animator::HasState(const std::string& name) const { return FindState(name) != nullptr; }

const AnimatorState* Animator::FindState(const std::string& name) const {
  for (const AnimatorState& state : states_)
    if (state.name == name) return &state;
  return nullptr;
}

float Animator::GetFloat(const std::string& name) const {
  auto it = floats_.find(name);
  return it == floats_.end() ? 0.0f : it->second;
}

void Animator::Play(const std::string& stateName, float normalizedTime) {
  const AnimatorState* state = FindState(stateName);
  if (state == nullptr) {
    Log::Warning("Animator on '" + GetGameObject().Name() + "' has no state '" + stateName + "'");
    return;
  }
  Enter(*state, normalizedTime);
}

void Animator::Enter(const AnimatorState& state, float normalizedTime) {
  current_ = state.name;
  float length = state.clip ? state.clip->Length() : 0.0f;
  // Starting at 0.5 in a 2 second clip puts the playhead at 1 second; without a clip it is 0.
  seconds_ = static_cast<double>(normalizedTime) * length;
  lastEventSeconds_ = seconds_;
  // Makes the next step count its starting point too; otherwise an event at time 0 would be missed
  // on entry.
  enteredFresh_ = true;
  // Counts re-entry of the same state as well, which the name alone would not show to FireEvents.
  ++entries_;
}

float Animator::NormalizedTime() const {
  const AnimatorState* state = FindState(current_);
  if (state == nullptr) return 0;
  float length = state->clip ? state->clip->Length() : 0.0f;
  if (!state->timeParameter.empty()) return GetFloat(state->timeParameter);
  // Not wrapped for loops: 5 seconds into a 2 second clip gives 2.5.
  return length > 0 ? static_cast<float>(seconds_ / length) : 0.0f;
}

void Animator::Step(float deltaSeconds) {
  // States authored after the animator came alive: it starts in its default state.
  if (current_.empty())
    if (const AnimatorState* initial = FindState(defaultState_)) Enter(*initial, 0);
  const AnimatorState* state = FindState(current_);
  if (state == nullptr) return;
  std::shared_ptr<const AnimationClip> clip = state->clip;  // a handler may replace the states
  const float length = clip ? clip->Length() : 0.0f;

  double from = lastEventSeconds_;
  if (state->timeParameter.empty()) {
    seconds_ += static_cast<double>(deltaSeconds) * state->speed * speed_;
  } else {
    // The parameter counts in clip lengths, so 0.5 of a 2 second clip is 1 second; neither speed
    // applies.
    seconds_ = static_cast<double>(GetFloat(state->timeParameter)) * length;
  }
  const double to = seconds_;
  const bool includeFrom = enteredFresh_;
  enteredFresh_ = false;
  // Stored before any event fires, since a handler may call Play, whose fresh mark must not be
  // overwritten.
  lastEventSeconds_ = to;
  if (!clip) return;

  double clipTime = to;
  if (clip->Loop() && length > 0) {
    // The remainder keeps the sign of the playhead: at -0.5 in a 2 second loop it is -0.5, which
    // the next line turns into 1.5.
    clipTime = std::fmod(to, static_cast<double>(length));
    if (clipTime < 0) clipTime += length;
  } else {
    clipTime = std::clamp(to, 0.0, static_cast<double>(length));
  }
  // The pose is written before events fire, so handlers find the object as it stands at this step.
  clip->Sample(GetGameObject(), static_cast<float>(clipTime));

  // Events only fire on forward motion (a parameter set back to 0 rewinds silently).
  if (to > from || (includeFrom && to >= from)) FireEvents(*clip, from, to, includeFrom);
}

// Returns false when a handler destroyed, disabled or re-entered the animator, which leaves the
// remaining events unfired.
bool Animator::FireEvents(const AnimationClip& clip, double from, double to, bool includeFrom) {
  if (clip.Events().empty()) return true;
  const double length = clip.Length();
  const bool loop = clip.Loop() && length > 0;
  // Whole loops passed in one step each fire their events; a huge step is cut short, not looped forever.
  long long firstCycle = loop ? static_cast<long long>(std::floor(from / length)) : 0;
  // For a 2 second loop going from 1.5 to 4.5 the cycles are 0 to 2, and an event at 0.5 fires at
  // 2.5 and at 4.5.
  long long lastCycle = loop ? static_cast<long long>(std::floor(to / length)) : 0;
  if (lastCycle - firstCycle > 100) firstCycle = lastCycle - 100;

  Ref<Animator> self(this);
  const std::uint64_t entry = entries_;
  for (long long cycle = firstCycle; cycle <= lastCycle; ++cycle) {
    for (const AnimationEvent& event : clip.Events()) {
      double at = cycle * (loop ? length : 0.0) + event.time;
      // The start is normally left out because the step before already fired an event lying
      // exactly there.
      bool due = includeFrom ? (at >= from && at <= to) : (at > from && at <= to);
      if (!due) continue;
      GameObject& object = GetGameObject();
      if (!object.SendMessage(event.functionName, event.argument))
        Log::Warning("Animation event '" + event.functionName + "' of clip '" + clip.Name() + "' on '" + object.Name() +
                     "' has no receiver");
      // Must come right after the message: self tells whether this object still exists before its
      // members are read.
      if (!self || entries_ != entry || !IsActiveAndEnabled()) return false;
    }
  }
  return true;
}

void Animator::OnEnable() {
  GetEngine().Animators().Add(*this);
  // Switching an animator on starts it over from its default state.
  if (const AnimatorState* state = FindState(defaultState_)) Enter(*state, 0);
}

void Animator::OnDisable() { GetEngine().Animators().Remove(*this); }

}  // namespace hb
