// A scene's button sound: every button pressed in the engine (clicked, pressed by a key or by a
// driver) plays the click on `source`, one of the scene's effect sources, unless it is one of the
// `quiet` buttons (a tap pad whose presses are taps in time with a metronome, not choices).
#pragma once

#include <memory>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Event.h"
#include "platform/scene/Object.h"

namespace hb {
class AudioSource;
class Button;
}  // namespace hb

class ClickSound : public hb::Component {
 public:
  hb::Ref<hb::AudioSource> source;
  std::vector<hb::Ref<hb::Button>> quiet;

  void OnEnable() override;
  void OnDisable() override;

 private:
  void Pressed(hb::Button& button);

  hb::EventToken pressed_;
};
