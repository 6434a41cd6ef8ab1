// Scrolls the song list without a drag: the mouse wheel and the up and down arrow keys (and a game
// pad's d-pad) by one row per notch or press, Page Up and Page Down by a page less one row (so the
// row at the edge stays in sight), Home and End to the first and the last row. A screen open over
// the list (`blocked`) keeps the keys.
#pragma once

#include <functional>

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace hb {
class ScrollRect;
}

class ListScrollKeys : public hb::Component {
 public:
  hb::Ref<hb::ScrollRect> scroll;
  float rowStep = 180;            // content units from one row to the next
  std::function<bool()> blocked;  // true while something covers the list

  void Update() override;
};
