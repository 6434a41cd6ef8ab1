// A scenery segment that dresses itself at start: one of its templates, and one time in ten a
// model on the left or on the right of the track, turned at random.
#pragma once

#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Engine.h"

class GenerateColumn : public hb::Component {
 public:
  std::vector<hb::Template> columnObjs;
  hb::Template ModelPreb;

  void Start() override;
  int Index() const { return index; }

 private:
  int index = 0;
};
