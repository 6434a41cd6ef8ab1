#include "platform/sdk/AdOverlay.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/Text.h"
#include "platform/Time.h"

namespace hb::sdk {

AdOverlay::AdOverlay(AdOverlayKind kind, float countdownSeconds, float userClosesAfter, Handlers handlers)
    : kind_(kind), secondsLeft_(countdownSeconds), userClosesAfter_(userClosesAfter), handlers_(std::move(handlers)) {}

std::string AdOverlay::CountdownLabel() const {
  if (secondsLeft_ <= 0) return {};
  return ToText(static_cast<int>(std::ceil(secondsLeft_ - 1e-4f)));
}

bool AdOverlay::PressClose() {
  if (!closeAvailable_ || closed_) return false;
  closed_ = true;
  auto closed = handlers_.closed;
  Destroy(GetGameObject());  // gone at the end of this frame
  if (closed) closed();
  return true;
}

void AdOverlay::PressAd() {
  if (!closed_ && handlers_.clicked) handlers_.clicked();
}

void AdOverlay::Update() {
  if (closed_) return;
  // Ads play on the device's clock, whatever the game's time scale.
  float delta = Time::UnscaledDeltaTime();
  elapsed_ += delta;
  if (userClosesAfter_ >= 0 && elapsed_ >= userClosesAfter_ - 1e-4f) {
    closeAvailable_ = true;
    PressClose();
    return;
  }
  if (secondsLeft_ > 0) {
    secondsLeft_ = std::max(0.0f, secondsLeft_ - delta);
    if (secondsLeft_ <= 1e-4f) {
      secondsLeft_ = 0;
      closeAvailable_ = true;
      if (handlers_.countdownEnded) handlers_.countdownEnded();
    }
  }
}

}  // namespace hb::sdk
