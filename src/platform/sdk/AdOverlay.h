// A full-screen ad of the local network as a scene object: an interstitial with a countdown before
// its close button, or a rewarded video that plays for its length and then offers the close button.
// The window draws it from this state; headless drivers and tests read it and press its buttons.
//
//   overlay->Kind()              what is being shown
//   overlay->SecondsLeft()       countdown, in seconds (0 once it has run out)
//   overlay->CountdownLabel()    the countdown as shown: whole seconds rounded up, empty at 0
//   overlay->CloseAvailable()    whether the close button is on screen
//   overlay->PressClose()        the user taps close; false (and nothing happens) while it is hidden
//   overlay->PressAd()           the user taps the ad itself
#pragma once

#include <functional>
#include <string>

#include "platform/Component.h"

namespace hb::sdk {

enum class AdOverlayKind { Interstitial, RewardedVideo };

class AdOverlay final : public Component {
 public:
  struct Handlers {
    std::function<void()> countdownEnded;
    std::function<void()> closed;   // after the overlay has taken itself down
    std::function<void()> clicked;
  };

  // `userClosesAfter` >= 0 makes the simulated user close the overlay that many seconds in.
  AdOverlay(AdOverlayKind kind, float countdownSeconds, float userClosesAfter, Handlers handlers);

  AdOverlayKind Kind() const { return kind_; }
  float SecondsLeft() const { return secondsLeft_; }
  std::string CountdownLabel() const;
  bool CloseAvailable() const { return closeAvailable_; }
  bool PressClose();
  void PressAd();

  void Update() override;

 private:
  AdOverlayKind kind_;
  float secondsLeft_;
  float userClosesAfter_;
  float elapsed_ = 0;
  bool closeAvailable_ = false;
  bool closed_ = false;
  Handlers handlers_;
};

}  // namespace hb::sdk
