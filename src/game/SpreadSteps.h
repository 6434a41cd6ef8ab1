// The spreads that land columns, for steering in steps: a single column is landed with the shoes
// together (spread 0), a double one with the left shoe in the middle of the accurate band of its
// left half. Stepping moves the spread along multiples of the next double column's landing
// spread, so from closed one step right lands that column and one step left closes again.
//
//   float s = SpreadSteps::LandingSpread(column);     // 0 for a single column
//   float next = SpreadSteps::Next(current, step, +1, widest);
#pragma once

#include <vector>

#include "platform/scene/Object.h"

namespace hb {
class GameObject;
}

class SpreadSteps {
 public:
  // Within this of a multiple of the step, a spread counts as standing on it.
  static constexpr float kTolerance = 0.05f;

  // The right carrier's offset that lands `column` (a column's root; its child 0 is the left half).
  static float LandingSpread(const hb::GameObject& column);
  // The step for a press now: the landing spread of `target`, or of the first double column after
  // it in `columns` when it is single; 0 when no double column is left.
  static float StepSize(const hb::GameObject* target, const std::vector<hb::Ref<hb::GameObject>>& columns);
  // The spread one step from `current` in `direction` (+1 wider, -1 narrower), within 0..widest.
  static float Next(float current, float step, int direction, float widest);
};
