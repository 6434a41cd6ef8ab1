/*
 * Keeps a scene's objects as a tree under one internal root, which is marked active directly.
 * Objects created without a parent hang from that root, and each parent's child list owns its
 * children.
 */
#include "platform/scene/Scene.h"

#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"

namespace hb {

Scene::Scene(Engine& engine, std::string name, int buildIndex)
    : engine_(engine), name_(std::move(name)), buildIndex_(buildIndex) {
  root_.reset(new GameObject(*this, "[" + name_ + "]"));
  root_->isSceneRoot_ = true;
  root_->activeInHierarchy_ = true;
}

// Defined here because deleting the root needs the complete GameObject type.
Scene::~Scene() = default;

GameObject& Scene::CreateObject(std::string name, GameObject* parent) {
  GameObject* holder = parent != nullptr ? parent : root_.get();
  // The object joins its parent's scene, even when that is not this one.
  auto object = std::unique_ptr<GameObject>(new GameObject(holder->GetScene(), std::move(name)));
  GameObject& created = *object;
  created.parent_ = holder;
  holder->children_.push_back(std::move(object));
  created.RefreshHierarchyActive();
  return created;
}

std::vector<GameObject*> Scene::RootObjects() const {
  std::vector<GameObject*> roots;
  for (const auto& child : root_->children_) roots.push_back(child.get());
  return roots;
}

}  // namespace hb
