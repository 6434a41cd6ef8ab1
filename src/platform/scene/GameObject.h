// A node of a scene tree: name, tag, active flag, transform, owned children and components.
//
//   GameObject::Create(name)             a new object at the root of the active scene
//   Instantiate(template, parent)        (see Engine.h) builds an authored subtree
//   obj.AddComponent<T>(args...)         attaches a component; Awake/OnEnable run at once when the
//                                        object is active (or after the scene/template is built)
//   obj.SetActive(false)                 disables the subtree: OnDisable, routines stop
//   Destroy(obj[, delay]) / DestroyImmediate(obj)   (see Engine.h)
//
// Objects own their children and components; everything else refers to them through Ref<T>.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/scene/Transform.h"

namespace hb {

class Engine;
class Scene;

class GameObject final : public Object {
 public:
  ~GameObject() override;

  // A new object at the root of the active scene of the current engine.
  static GameObject& Create(std::string name = "GameObject");
  // The first active object with this name in the loaded scenes, or null.
  static GameObject* Find(std::string_view name);

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& Tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }

  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  Transform& GetTransform() { return transform_; }
  const Transform& GetTransform() const { return transform_; }

  GameObject* Parent() const;                                          // null for a scene's top-level objects
  void SetParent(GameObject* parent, bool worldPositionStays = true);  // null: top level of its scene
  int ChildCount() const { return static_cast<int>(children_.size()); }
  GameObject* GetChild(int index) const;  // null when out of range
  int SiblingIndex() const;
  GameObject* FindChild(std::string_view path) const;  // "a/b/c" through children by name
  bool IsChildOf(const GameObject& ancestor) const;

  template <typename T, typename... Args>
  T& AddComponent(Args&&... args);
  template <typename T>
  T* GetComponent() const;
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <typename T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

  // Sends a named message to every component of this object; true when one handled it.
  bool SendMessage(const std::string& method, const std::string& argument = "");

  Scene& GetScene() const { return *scene_; }
  Engine& GetEngine() const;

 private:
  friend class Engine;
  friend class Scene;
  GameObject(Scene& scene, std::string name);

  void AttachComponent(std::unique_ptr<Component> component);
  void RefreshHierarchyActive();  // recomputes activeInHierarchy for this subtree
  void CollectSubtree(std::vector<Ref<GameObject>>& out);

  std::string name_;
  std::string tag_ = "Untagged";
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;  // set when placed under an active parent
  bool isSceneRoot_ = false;        // the hidden container of a scene's top-level objects
  Scene* scene_;
  GameObject* parent_ = nullptr;
  Transform transform_{*this};
  std::vector<std::unique_ptr<GameObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
};

template <typename T, typename... Args>
T& GameObject::AddComponent(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>);
  auto component = std::make_unique<T>(std::forward<Args>(args)...);
  T& added = *component;
  AttachComponent(std::move(component));
  return added;
}

template <typename T>
T* GameObject::GetComponent() const {
  for (const auto& component : components_)
    if (!component->IsDestroyed())
      if (auto* found = dynamic_cast<T*>(component.get())) return found;
  return nullptr;
}

template <typename T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return nullptr;
  if (T* found = GetComponent<T>()) return found;
  for (const auto& child : children_)
    if (T* found = child->GetComponentInChildren<T>(includeInactive)) return found;
  return nullptr;
}

template <typename T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> found;
  if (!includeInactive && !activeInHierarchy_) return found;
  for (const auto& component : components_)
    if (!component->IsDestroyed())
      if (auto* typed = dynamic_cast<T*>(component.get())) found.push_back(typed);
  for (const auto& child : children_) {
    auto more = child->GetComponentsInChildren<T>(includeInactive);
    found.insert(found.end(), more.begin(), more.end());
  }
  return found;
}

template <typename T>
T* Component::GetComponent() const {
  return owner_->GetComponent<T>();
}

// Null-safe shorthands for optional scene references: nothing happens when the object is gone.
// A component stands for its object.
inline void SetActive(GameObject* object, bool active) {
  if (object) object->SetActive(active);
}
template <typename T>
void SetActive(const Ref<T>& ref, bool active) {
  if constexpr (std::is_same_v<T, GameObject>)
    SetActive(ref.Get(), active);
  else if (T* component = ref.Get())
    component->GetGameObject().SetActive(active);
}

}  // namespace hb
