// The root of a column: draws the column colour and, for a double column, spreads its two halves
// (child 0 to the left, child 1 to the right) by a random extra distance.
#pragma once

#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Math.h"

class ColumnControler : public hb::Component {
 public:
  std::vector<hb::Color> listColorsOp3;  // authored palette; never empty in the authored templates
  hb::Color Columncolor;
  bool single = false;  // authored: one landing spot in the middle
  float speed = 0;
  int distanceCol = 0;  // extra spread drawn at start, 0 to 6
  bool isMove = false;
  float timePos = 0;  // song time of this column, written by the level builder

  // Colour and spread are taken when the column wakes, so that they are in place before any part
  // of it starts and reads them.
  void Awake() override;
};
