// A loaded scene: a name, its build index (-1 for scenes outside the build order) and the tree of
// its top-level objects. The engine owns the active scene and the persistent one, whose objects
// survive scene loads.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace hb {

class Engine;
class GameObject;
class Scene;

// Authors a scene: creates its objects, components and authored values.
using SceneBuilder = std::function<void(Scene&)>;

class Scene {
 public:
  Scene(Engine& engine, std::string name, int buildIndex);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& Name() const { return name_; }
  int BuildIndex() const { return buildIndex_; }
  Engine& GetEngine() const { return engine_; }

  GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
  std::vector<GameObject*> RootObjects() const;

 private:
  friend class Engine;
  friend class GameObject;
  GameObject& Root() const { return *root_; }

  Engine& engine_;
  std::string name_;
  int buildIndex_;
  std::unique_ptr<GameObject> root_;
};

}  // namespace hb
