#include "game/GameEscape.h"

#include "game/GameManager.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"

namespace {

bool Shown(const hb::Ref<hb::GameObject>& panel) { return panel && panel->ActiveInHierarchy(); }

}  // namespace

bool GameEscape::Back(GameManager& game) {
  const bool onPanel = Shown(game.panStart) || Shown(game.panWIN) || Shown(game.panLose) || Shown(game.ContinuePanel) ||
                       Shown(game.SettingPanel) || game.LoadFailed();
  if (onPanel) {
    hb::SceneManager::LoadScene("Menu");
    return true;
  }
  // During a run: the level's pause, as on focus loss, behind the resume button.
  if (game.isStart) {
    game.PauseRun();
    return true;
  }
  return false;
}
