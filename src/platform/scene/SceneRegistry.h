// The scenes the game can load: the build order (loadable by index and name) and developer scenes
// that are loadable by name only. Loads requested during a frame happen at the start of the next.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Scene.h"

namespace hb {

class SceneRegistry {
 public:
  struct Entry {
    std::string name;
    SceneBuilder build;
    int buildIndex = -1;  // -1: not in the build order
  };

  void AddToBuild(std::string name, SceneBuilder build);  // next build index
  void AddDeveloperScene(std::string name, SceneBuilder build);

  const Entry* Find(std::string_view name) const;
  const Entry* Find(int buildIndex) const;
  int SceneCountInBuildSettings() const { return buildCount_; }
  std::vector<std::string> Names() const;

 private:
  std::vector<Entry> entries_;
  int buildCount_ = 0;
};

}  // namespace hb
