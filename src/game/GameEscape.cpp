#include "game/GameEscape.h"

#include "game/GameManager.h"
#include "platform/GameObject.h"
#include "platform/SceneManager.h"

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
  if (game.isStart) {
    PauseRun(game);
    return true;
  }
  return false;
}

// PAUSE HOOK — the one place where Esc during a running run (no panel shown) pauses it. The level
// has no pause of its own yet, so for now the run goes on.
void GameEscape::PauseRun(GameManager& /*game*/) {}
