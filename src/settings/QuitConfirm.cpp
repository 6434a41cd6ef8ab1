/*
 * The question's visibility is its game object's active state, which the methods switch and read,
 * so no separate flag can disagree with it.
 */
#include "settings/QuitConfirm.h"

#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"

void QuitConfirm::Show() { GetGameObject().SetActive(true); }

bool QuitConfirm::IsShown() const { return GetGameObject().ActiveInHierarchy(); }

void QuitConfirm::Yes() { GetEngine().Quit(0); }

void QuitConfirm::No() { GetGameObject().SetActive(false); }

bool QuitConfirm::Back() {
  if (IsShown())
    No();
  else
    Show();
  return true;
}
