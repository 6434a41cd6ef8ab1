/*
 * Stores scenes in one list in order of registration and finds them by linear search. Returned
 * entry pointers refer into that list, so a later addition may invalidate them.
 */
#include "platform/scene/SceneRegistry.h"

namespace hb {

void SceneRegistry::AddToBuild(std::string name, SceneBuilder build) {
  entries_.push_back({std::move(name), std::move(build), buildCount_++});
}

void SceneRegistry::AddDeveloperScene(std::string name, SceneBuilder build) {
  entries_.push_back({std::move(name), std::move(build), -1});
}

// With duplicate names, the one registered first wins.
const SceneRegistry::Entry* SceneRegistry::Find(std::string_view name) const {
  for (const Entry& entry : entries_)
    if (entry.name == name) return &entry;
  return nullptr;
}

const SceneRegistry::Entry* SceneRegistry::Find(int buildIndex) const {
  // Developer scenes all carry -1, so a negative index must not reach the search.
  if (buildIndex < 0) return nullptr;
  for (const Entry& entry : entries_)
    if (entry.buildIndex == buildIndex) return &entry;
  return nullptr;
}

std::vector<std::string> SceneRegistry::Names() const {
  std::vector<std::string> names;
  for (const Entry& entry : entries_) names.push_back(entry.name);
  return names;
}

}  // namespace hb
