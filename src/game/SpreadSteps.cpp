/*
 * Works out which carrier offsets land columns and moves a spread along multiples of such an
 * offset. StepSize picks the column that sets the step, and Next applies it without keeping any
 * state.
 */
#include "game/SpreadSteps.h"

#include <algorithm>
#include <cmath>

#include "game/ColumnControler.h"
#include "platform/scene/GameObject.h"

namespace {

// A landing counts as accurate with the carrier 0 to 1 unit outside its half's centre (see
// ColumnEvent::ShowEffect): the middle of that band.
constexpr float kBandMiddle = 0.5f;

bool IsDouble(const hb::GameObject& column) {
  const auto* controller = column.GetComponent<ColumnControler>();
  return controller != nullptr && !controller->single;
}

}  // namespace

float SpreadSteps::LandingSpread(const hb::GameObject& column) {
  if (!IsDouble(column)) return 0;
  const hb::GameObject* half = column.GetChild(0);
  // The left half lies at negative x, so one at -3 gives 3 - 0.5 = 2.5.
  return half ? std::max(0.0f, -half->GetTransform().LocalPosition().x - kBandMiddle) : 0.0f;
}

float SpreadSteps::StepSize(const hb::GameObject* target, const std::vector<hb::Ref<hb::GameObject>>& columns) {
  if (!target) return 0;
  if (IsDouble(*target)) return LandingSpread(*target);
  // A target absent from the list leaves the search at the end, and the step is 0.
  auto at = std::find_if(columns.begin(), columns.end(),
                         [target](const hb::Ref<hb::GameObject>& c) { return c.Get() == target; });
  for (; at != columns.end(); ++at)
    if (*at && IsDouble(**at)) return LandingSpread(**at);
  return 0;
}

float SpreadSteps::Next(float current, float step, int direction, float widest) {
  if (step <= kTolerance) return direction > 0 ? current : 0.0f;  // nothing to step to: only closing
  const float steps = current / step;
  // The tolerance stops a near miss from wasting a press: with step 2.5 and spread 2.48, right
  // goes to 5 rather than 2.5, and left goes to 0.
  const float k = direction > 0 ? std::floor(steps + kTolerance / step) + 1 : std::ceil(steps - kTolerance / step) - 1;
  return std::clamp(k * step, 0.0f, widest);
}
