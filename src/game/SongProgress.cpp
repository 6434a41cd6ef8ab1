/*
 * Measures the remaining z distance between the shoes and the last column each frame and shows the
 * covered share on the bar.
 */
#include "game/SongProgress.h"

#include <algorithm>

#include "game/GameManager.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"

void SongProgress::Update() {
  GameManager* game = GameManager::Instance();
  if (!game || game->listColumns.empty() || !game->Shoe) return;
  hb::GameObject* finish = game->listColumns.back().Get();
  if (!finish) return;
  const float distance = finish->GetTransform().Position().z - game->Shoe->GetTransform().Position().z;
  if (finish_.Get() != finish) {  // the level was just set up: the map has not moved yet
    finish_ = finish;
    startDistance_ = distance;
  }
  // With 200 units at the start and 150 left, progress is 0.25; a start distance of 0 or less
  // gives 0 and avoids the division.
  progress_ = startDistance_ > 0 ? std::clamp(1 - distance / startDistance_, 0.0f, 1.0f) : 0.0f;
  if (fill) fill->SetFillAmount(progress_);
}
