/*
 * Adds up a frame's wheel, key and pad input into a single scroll, with Home and End taking
 * precedence.
 */
#include "menu/ListScrollKeys.h"

#include <algorithm>

#include "platform/scene/Engine.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"

void ListScrollKeys::Update() {
  if (!scroll || (blocked && blocked())) return;
  const hb::InputState& input = GetEngine().Input();
  // A normalized y of 1 is the top of the list and 0 the bottom.
  if (input.KeyDown("home")) return scroll->SetNormalizedPosition({0, 1});
  if (input.KeyDown("end")) return scroll->SetNormalizedPosition({0, 0});
  // Rows further down the list lie at higher content positions: down is positive.
  float rows = -input.WheelNotches();
  if (input.KeyDown("down") || input.PadDown("dpdown")) rows += 1;
  if (input.KeyDown("up") || input.PadDown("dpup")) rows -= 1;
  // A view of 900 with rows of 180 pages by 720; a view under two rows high still moves one full
  // row.
  const float page = std::max(rowStep, scroll->ViewSize().y - rowStep);
  float delta = rows * rowStep;
  if (input.KeyDown("pagedown")) delta += page;
  if (input.KeyDown("pageup")) delta -= page;
  if (delta != 0) scroll->ScrollBy({0, delta});
}
