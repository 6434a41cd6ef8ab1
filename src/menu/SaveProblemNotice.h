// Tells the player on the menu when their progress cannot be kept: the preference store runs from
// memory because the data folder or the store in it cannot be written. The line reads
// "Progress can't be saved: REASON" and shows for as long as the store stays in that state.
#pragma once

#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace hb {
class TextLabel;
}

class SaveProblemNotice : public hb::Component {
 public:
  hb::Ref<hb::TextLabel> label;  // its object is hidden while progress is saved

  // The line for a store's problem; empty when there is none.
  static std::string Message(const std::string& problem);

  void Start() override { Refresh(); }
  void Update() override { Refresh(); }

 private:
  void Refresh();
};
