/*
 * Poses an object by writing curve values straight into transforms and colours, and keeps a clip's
 * events in playing order. Each write reads the whole vector or colour, changes one channel and
 * stores it again, so separate bindings can drive separate channels of one property.
 */
#include "platform/anim/AnimationClip.h"

#include <algorithm>

#include "platform/scene/GameObject.h"
#include "platform/scene/MeshRenderer.h"
#include "platform/scene/SpriteRenderer.h"
#include "platform/ui/Graphic.h"

namespace hb {

void AnimationClip::AddEvent(float time, std::string functionName, std::string argument) {
  AnimationEvent event{time, std::move(functionName), std::move(argument)};
  // Searching for the first later event puts a new one behind those with the same time, so events
  // that share a time fire in the order they were added.
  auto at = std::upper_bound(events_.begin(), events_.end(), time,
                             [](float t, const AnimationEvent& e) { return t < e.time; });
  events_.insert(at, std::move(event));
}

namespace {

void SetChannel(Color& color, AnimatedProperty property, float value) {
  switch (property) {
    case AnimatedProperty::ColorR:
      color.r = value;
      break;
    case AnimatedProperty::ColorG:
      color.g = value;
      break;
    case AnimatedProperty::ColorB:
      color.b = value;
      break;
    // Apply passes only the four colour properties, so what is left here is alpha.
    default:
      color.a = value;
      break;
  }
}

// Values are absolute, not offsets: they replace what the property held, and the last one written
// stays when sampling stops.
void Apply(GameObject& target, AnimatedProperty property, float value) {
  Transform& t = target.GetTransform();
  Vec3 v;
  switch (property) {
    case AnimatedProperty::LocalPositionX:
      v = t.LocalPosition();
      v.x = value;
      t.SetLocalPosition(v);
      return;
    case AnimatedProperty::LocalPositionY:
      v = t.LocalPosition();
      v.y = value;
      t.SetLocalPosition(v);
      return;
    case AnimatedProperty::LocalPositionZ:
      v = t.LocalPosition();
      v.z = value;
      t.SetLocalPosition(v);
      return;
    case AnimatedProperty::LocalEulerX:
      v = t.LocalEulerAngles();
      v.x = value;
      t.SetLocalEulerAngles(v);
      return;
    case AnimatedProperty::LocalEulerY:
      v = t.LocalEulerAngles();
      v.y = value;
      t.SetLocalEulerAngles(v);
      return;
    case AnimatedProperty::LocalEulerZ:
      v = t.LocalEulerAngles();
      v.z = value;
      t.SetLocalEulerAngles(v);
      return;
    case AnimatedProperty::LocalScaleX:
      v = t.LocalScale();
      v.x = value;
      t.SetLocalScale(v);
      return;
    case AnimatedProperty::LocalScaleY:
      v = t.LocalScale();
      v.y = value;
      t.SetLocalScale(v);
      return;
    case AnimatedProperty::LocalScaleZ:
      v = t.LocalScale();
      v.z = value;
      t.SetLocalScale(v);
      return;
    case AnimatedProperty::ColorR:
    case AnimatedProperty::ColorG:
    case AnimatedProperty::ColorB:
    case AnimatedProperty::ColorA:
      // One component at most takes the colour; an object with none of the three is left alone.
      if (auto* sprite = target.GetComponent<SpriteRenderer>()) {
        Color c = sprite->GetColor();
        SetChannel(c, property, value);
        sprite->SetColor(c);
      } else if (auto* graphic = target.GetComponent<Graphic>()) {
        Color c = graphic->GetColor();
        SetChannel(c, property, value);
        graphic->SetColor(c);
      } else if (auto* mesh = target.GetComponent<MeshRenderer>()) {
        // Through the renderer's own copy: animating one column must not recolour all that share it.
        Color c = mesh->GetMaterial().GetColor();
        SetChannel(c, property, value);
        mesh->GetMaterial().SetColor(c);
      }
      return;
  }
}

}  // namespace

void AnimationClip::Sample(GameObject& root, float seconds) const {
  // Bindings run in the order they were added, so of two on the same channel the later one wins.
  for (const AnimationBinding& binding : bindings_) {
    // The path is looked up on each sample, so no pointer to a child is kept that could go stale.
    GameObject* target = binding.path.empty() ? &root : root.FindChild(binding.path);
    // With keys (0, 1) and (0.25, 1.3) on LocalScaleY, a sample at 0.125 writes 1.15 and keeps x
    // and z.
    if (target != nullptr) Apply(*target, binding.property, binding.curve.Evaluate(seconds));
  }
}

}  // namespace hb
