// Every scene of the game, authored in code: the build order first, then the developer scenes
// that load by name only (--scene NAME).
#pragma once

#include <string>

#include "platform/scene/SceneRegistry.h"

namespace hb::scenes {

void RegisterAll(hb::SceneRegistry& registry);

// The content sample: one object carrying SampleReadContents.
void BuildSample(hb::Scene& scene);
// The song menu: the menu controller, the song list and the play button (MenuScene.cpp).
void BuildMenu(hb::Scene& scene);
// The main game: the level controller, the track, the shoes and the panels (MainGameScene.cpp).
void BuildMainGame(hb::Scene& scene);
// A message on a screen of its own, for a game that cannot start: the text and an OK button that
// ends the run with status 1 (NoticeScene.cpp). Not one of the game's scenes.
void BuildNotice(hb::Scene& scene, const std::string& message);

}  // namespace hb::scenes
