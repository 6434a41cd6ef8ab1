#include "game/Continues.h"

#include <string>

#include "game/GameManager.h"
#include "platform/anim/Animator.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/TextLabel.h"
#include "utils/PressPulse.h"

void Continues::Start() { StartCoroutine(CountDown(1)); }

hb::Routine Continues::CountDown(float firstWait) {
  // One step per routine run, restarted with no first wait; a loop would do the same, but the
  // restart keeps each second's work in one place.
  if (firstWait > 0) co_await hb::WaitForSeconds{firstWait};
  if (coundown)
    if (auto* animator = coundown->GetComponent<hb::Animator>()) animator->Play("count_down");
  co_await hb::WaitForSeconds{1};
  --count;
  if (count <= 0) {
    if (GameManager* game = GameManager::Instance()) game->ShowFail();
    GetGameObject().SetActive(false);
    co_return;
  }
  SetText(coundown, std::to_string(count));
  StartCoroutine(CountDown(0));
}

void Continues::RewardClick(hb::GameObject& pressed) {
  // The press stops the countdown at once: one that ran out during the press pulse would lose the
  // run the player has just chosen to continue.
  StopAllCoroutines();
  PressPulse(pressed, [this] {
    if (GameManager* game = GameManager::Instance()) game->ShowRewardToContinues();
    GetGameObject().SetActive(false);
  });
}
