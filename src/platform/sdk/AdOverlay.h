// A full-screen ad of the local network as a scene object: an interstitial with a countdown before
// its close button, or a rewarded video that plays for its length and then offers the close button.
// It is a canvas of its own above the game's: an opaque screen with the ad's title, the countdown
// in the top-right corner and, once it has run out, a close button in its place (a rewarded video
// also shows how far it has played). A click on the close button closes it, a click anywhere else
// is a click on the ad; Return presses the close button once it shows. Headless drivers and tests
// read the same state and press the same buttons.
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

#include "platform/scene/Component.h"
#include "platform/scene/Math.h"
#include "platform/scene/Object.h"
#include "platform/ui/PointerHandlers.h"

namespace hb {
class Image;
class TextLabel;
}  // namespace hb

namespace hb::sdk {

enum class AdOverlayKind { Interstitial, RewardedVideo };

class AdOverlay final : public Component, public PointerClickHandler {
 public:
  static constexpr Color kInterstitialColor{0.07f, 0.08f, 0.12f, 1};
  static constexpr Color kRewardedColor{0.12f, 0.06f, 0.18f, 1};
  struct Handlers {
    std::function<void()> countdownEnded;
    std::function<void()> closed;  // after the overlay has taken itself down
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

  void Awake() override;
  void Update() override;
  void OnPointerClick(const PointerEventData& data) override;

  // The widgets (for drawing checks): the countdown's label and the close button.
  GameObject* CountdownWidget() const { return countdown_.Get(); }
  GameObject* CloseButton() const { return close_.Get(); }

 private:
  AdOverlayKind kind_;
  float secondsLeft_;
  float userClosesAfter_;
  float elapsed_ = 0;
  bool closeAvailable_ = false;
  bool closed_ = false;
  Handlers handlers_;
  float length_;  // the countdown's full length, for the rewarded video's progress bar
  Ref<GameObject> countdown_, close_;
  Ref<TextLabel> countdownText_;
  Ref<Image> progress_;
  void Refresh();  // the widgets from the state
};

}  // namespace hb::sdk
