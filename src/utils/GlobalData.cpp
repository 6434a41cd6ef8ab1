#include "utils/GlobalData.h"

#include <map>
#include <string>

#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"

namespace Velvora::Utils {
namespace {

// Scene-object name -> object, for one run. Held by the engine so that each run (each test's
// engine) starts with an empty record.
struct GlobalDataCache {
  std::map<std::string, hb::Ref<hb::GameObject>, std::less<>> cache;
};

}  // namespace

void GlobalData::Awake() {
  hb::Engine& engine = GetEngine();
  hb::GameObject& object = GetGameObject();
  engine.DontDestroyOnLoad(object);
  auto& cache = engine.Facility<GlobalDataCache>().cache;
  if (cache.contains(object.Name())) {
    engine.DestroyImmediate(object);
    return;
  }
  cache.emplace(object.Name(), &object);
}

void GlobalData::Start() { GetEngine().Input().SetMultiTouchEnabled(false); }

}  // namespace Velvora::Utils
