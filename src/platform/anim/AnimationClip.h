// An authored animation: a length, a loop flag, float curves bound to properties of the animated
// object or of a descendant (by child path, "" for the object itself), and events that send a
// named message to the animated object's components (GameObject::SendMessage) when the playhead
// passes their time. Clips are shared, immutable once authored: hold them by
// std::shared_ptr<const AnimationClip>.
//
//   auto clip = std::make_shared<AnimationClip>("Hit", 0.5f, false);
//   clip->AddCurve("", AnimatedProperty::LocalScaleY, {{0, 1}, {0.25f, 1.3f}, {0.5f, 1}});
//   clip->AddEvent(0.5f, "EventTriggerShoeEnd");
//   clip->Sample(object, 0.1f);   // what an animator does every frame
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/anim/AnimationCurve.h"

namespace hb {

class GameObject;

enum class AnimatedProperty {
  LocalPositionX,
  LocalPositionY,
  LocalPositionZ,
  LocalEulerX,
  LocalEulerY,
  LocalEulerZ,
  LocalScaleX,
  LocalScaleY,
  LocalScaleZ,
  // The colour of the target's SpriteRenderer, else of its UI graphic (Image, TextLabel), else of
  // its MeshRenderer's own material copy.
  ColorR,
  ColorG,
  ColorB,
  ColorA,
};

struct AnimationBinding {
  std::string path;  // child path from the animated object, "a/b"; empty for the object itself
  AnimatedProperty property;
  AnimationCurve curve;
};

struct AnimationEvent {
  float time = 0;            // seconds into the clip
  std::string functionName;  // message name, as GameObject::SendMessage takes it
  std::string argument;
};

class AnimationClip {
 public:
  AnimationClip() = default;
  AnimationClip(std::string name, float length, bool loop = false)
      : name_(std::move(name)), length_(length), loop_(loop) {}

  const std::string& Name() const { return name_; }
  float Length() const { return length_; }  // seconds; a zero-length clip is a pose
  bool Loop() const { return loop_; }

  void AddCurve(std::string path, AnimatedProperty property, AnimationCurve curve) {
    bindings_.push_back({std::move(path), property, std::move(curve)});
  }
  void AddEvent(float time, std::string functionName, std::string argument = {});
  const std::vector<AnimationBinding>& Bindings() const { return bindings_; }
  const std::vector<AnimationEvent>& Events() const { return events_; }  // sorted by time

  // Writes every curve's value at `seconds` (already wrapped or clamped into the clip) into the
  // bound properties under `root`; bindings whose path or target is missing are skipped.
  void Sample(GameObject& root, float seconds) const;

 private:
  std::string name_;
  float length_ = 0;
  bool loop_ = false;
  std::vector<AnimationBinding> bindings_;
  std::vector<AnimationEvent> events_;
};

}  // namespace hb
