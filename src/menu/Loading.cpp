/*
 * Runs the wait as a coroutine, so frames continue during the delay.
 */
#include "menu/Loading.h"

#include "platform/scene/SceneManager.h"

void Loading::Start() { StartCoroutine(LoadMenu()); }

hb::Routine Loading::LoadMenu() {
  co_await hb::WaitForSeconds{delay};
  hb::SceneManager::LoadScene("Menu");
}
