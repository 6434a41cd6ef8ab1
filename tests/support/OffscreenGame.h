// The game's own scenes on an offscreen backend, for the checks that look at what is drawn: the
// build's songs, a data folder of the test's, a 540x960 portrait frame that is drawn only when the
// test asks for one.
//
//   engine_ = hb::test::OffscreenGameEngine(data_, offscreen_);
//   engine_->LoadScene("Boot");
#pragma once

#include <memory>
#include <string>

#include "TempDataFolder.h"
#include "platform/scene/Engine.h"
#include "platform/sdl/OffscreenBackend.h"
#include "scenes/GameScenes.h"

namespace hb::test {

// `offscreen` is set to the engine's backend, which the engine owns.
inline std::unique_ptr<hb::Engine> OffscreenGameEngine(const TempDataFolder& data, hb::OffscreenBackend*& offscreen) {
  auto backend = std::make_unique<hb::OffscreenBackend>(hb::OffscreenSettings{.width = 540, .height = 960});
  offscreen = backend.get();
  offscreen->SetDrawing(false);
  auto engine = std::make_unique<hb::Engine>(
      hb::EngineConfig{.streamingAssetsPath = std::string(HB_BUILD_DIR) + "/assets/StreamingAssets",
                       .persistentDataPath = data.Str(),
                       .backend = std::move(backend)});
  hb::scenes::RegisterAll(engine->Scenes());
  return engine;
}

}  // namespace hb::test
