/*
 * Reaches the transform, engine and routine scheduler through the owning object; owner_ starts
 * null and is dereferenced unchecked, so an owner must be set first.
 */
#include "platform/scene/Component.h"

#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"

namespace hb {

Transform& Component::GetTransform() const { return owner_->GetTransform(); }

Engine& Component::GetEngine() const { return owner_->GetEngine(); }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  Engine& engine = GetEngine();
  // During a build the whole owner is queued, so callbacks wait for the outermost EndBuild and
  // follow the flags as they stand then.
  if (engine.IsBuilding())
    engine.DeferRefresh(*owner_);
  else
    engine.RefreshComponent(*owner_, *this);
}

bool Component::IsActiveAndEnabled() const { return live_; }

RoutineHandle Component::StartCoroutine(Routine routine) {
  return GetEngine().Routines().Start(*this, std::move(routine));
}

void Component::StopCoroutine(RoutineHandle handle) { GetEngine().Routines().Stop(handle); }

void Component::StopAllCoroutines() { GetEngine().Routines().StopAll(*this); }

}  // namespace hb
