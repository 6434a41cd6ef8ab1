/*
 * Keeps the scene tree consistent: who owns each child, which scene a node belongs to and the
 * cached activeInHierarchy_ flag. SetActive and SetParent change the tree first, then refresh the
 * cached flags, and last hand the object to the engine, deferred while it is building and at once
 * otherwise. AttachComponent makes the same choice for a new component. Find walks the child lists
 * of the current engine's active scene, then its persistent one, and skips inactive subtrees.
 */
#include "platform/scene/GameObject.h"

#include <algorithm>

#include "platform/internal/CallbackGuard.h"
#include "platform/scene/Engine.h"

namespace hb {

GameObject::GameObject(Scene& scene, std::string name) : name_(std::move(name)), scene_(&scene) {}

GameObject::~GameObject() = default;

GameObject& GameObject::Create(std::string name) {
  return Engine::Current().ActiveScene().CreateObject(std::move(name));
}

namespace {

// Depth-first, an object before its children. The Parent() test passes over a top-level object,
// which Find has already compared.
GameObject* FindActiveByName(GameObject& object, std::string_view name) {
  if (!object.ActiveInHierarchy()) return nullptr;
  if (object.Name() == name && object.Parent() != nullptr) return &object;
  for (int i = 0; i < object.ChildCount(); ++i)
    if (GameObject* found = FindActiveByName(*object.GetChild(i), name)) return found;
  return nullptr;
}

}  // namespace

GameObject* GameObject::Find(std::string_view name) {
  Engine& engine = Engine::Current();
  for (Scene* scene : {&engine.ActiveScene(), &engine.PersistentScene()})
    for (GameObject* root : scene->RootObjects())
      if (root->ActiveInHierarchy()) {
        if (root->Name() == name) return root;
        if (GameObject* found = FindActiveByName(*root, name)) return found;
      }
  return nullptr;
}

Engine& GameObject::GetEngine() const { return scene_->GetEngine(); }

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active || IsDestroyed()) return;
  activeSelf_ = active;
  RefreshHierarchyActive();
  Engine& engine = GetEngine();
  if (engine.IsBuilding())
    engine.DeferRefresh(*this);
  else
    engine.RefreshLife(*this);
}

// Works from the top down, since each node reads its parent's cached flag: a node with activeSelf_
// true under an inactive parent gets false.
void GameObject::RefreshHierarchyActive() {
  bool parentActive = parent_ == nullptr || parent_->activeInHierarchy_;
  activeInHierarchy_ = activeSelf_ && parentActive && !IsDestroyed();
  for (auto& child : children_) child->RefreshHierarchyActive();
}

GameObject* GameObject::Parent() const { return parent_ != nullptr && !parent_->isSceneRoot_ ? parent_ : nullptr; }

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
  if (isSceneRoot_ || IsDestroyed()) return;
  GameObject* holder = parent != nullptr ? parent : &scene_->Root();
  // IsChildOf does not count the object itself, hence the separate test; a holder inside this
  // subtree would make a cycle of owners.
  if (holder == parent_ || holder == this || holder->IsChildOf(*this)) return;

  // Must be read before parent_ changes, so that it can be put back under the new parent.
  Vec3 worldPosition = transform_.Position();
  auto& siblings = parent_->children_;
  auto it = std::find_if(siblings.begin(), siblings.end(), [&](const auto& c) { return c.get() == this; });
  // Ownership is taken out of the slot first; erasing a slot that still owned this object would
  // destroy it in the middle of the call.
  std::unique_ptr<GameObject> self = std::move(*it);
  siblings.erase(it);
  parent_ = holder;
  holder->children_.push_back(std::move(self));

  if (holder->scene_ != scene_) {
    std::vector<Ref<GameObject>> nodes;
    CollectSubtree(nodes);
    for (Ref<GameObject>& node : nodes) node->scene_ = holder->scene_;
  }
  if (worldPositionStays) transform_.SetPosition(worldPosition);

  bool wasActive = activeInHierarchy_;
  RefreshHierarchyActive();
  if (wasActive != activeInHierarchy_) {
    Engine& engine = GetEngine();
    if (engine.IsBuilding())
      engine.DeferRefresh(*this);
    else
      engine.RefreshLife(*this);
  }
}

GameObject* GameObject::GetChild(int index) const {
  if (index < 0 || index >= ChildCount()) return nullptr;
  return children_[index].get();
}

int GameObject::SiblingIndex() const {
  if (parent_ == nullptr) return 0;
  const auto& siblings = parent_->children_;
  for (size_t i = 0; i < siblings.size(); ++i)
    if (siblings[i].get() == this) return static_cast<int>(i);
  return 0;
}

GameObject* GameObject::FindChild(std::string_view path) const {
  const GameObject* current = this;
  while (!path.empty() && current != nullptr) {
    // Each step takes the first child of that name and never backtracks: for "a/b" with two
    // children "a", only the first is searched for "b". An empty path gives null.
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const GameObject* next = nullptr;
    for (const auto& child : current->children_)
      if (child->name_ == part) {
        next = child.get();
        break;
      }
    current = next;
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return const_cast<GameObject*>(current == this ? nullptr : current);
}

bool GameObject::IsChildOf(const GameObject& ancestor) const {
  for (const GameObject* p = parent_; p != nullptr; p = p->parent_)
    if (p == &ancestor) return true;
  return false;
}

bool GameObject::SendMessage(const std::string& method, const std::string& argument) {
  bool handled = false;
  // Holds the components present at the start, since a handler may add or destroy some; each is
  // tested again before its call. A handled message still goes to the rest.
  std::vector<Ref<Component>> components;
  for (const auto& component : components_) components.emplace_back(component.get());
  for (Ref<Component>& component : components)
    if (component)
      CallGuarded("ReceiveMessage", *component, [&] {
        if (component->ReceiveMessage(method, argument)) handled = true;
      });
  return handled;
}

void GameObject::AttachComponent(std::unique_ptr<Component> component) {
  // Stays valid after the move below, which transfers the pointer and not the component.
  Component& attached = *component;
  attached.owner_ = this;
  components_.push_back(std::move(component));
  Engine& engine = GetEngine();
  if (engine.IsBuilding())
    engine.DeferRefresh(*this);
  else
    engine.RefreshComponent(*this, attached);
}

void GameObject::CollectSubtree(std::vector<Ref<GameObject>>& out) {
  out.emplace_back(this);
  for (auto& child : children_) child->CollectSubtree(out);
}

}  // namespace hb
