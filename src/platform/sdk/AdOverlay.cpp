/*
 * Runs a full-screen ad from its first frame to its close. Awake builds the widgets, then Update
 * counts down on unscaled time and lets Refresh copy the state to them. The close button, or the
 * simulated user, ends the ad through PressClose, which reports back through the handlers.
 */
#include "platform/sdk/AdOverlay.h"

#include <algorithm>
#include <cmath>

#include "platform/io/Text.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Time.h"
#include "platform/sdk/AdLayout.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiKit.h"

namespace hb::sdk {

AdOverlay::AdOverlay(AdOverlayKind kind, float countdownSeconds, float userClosesAfter, Handlers handlers)
    : kind_(kind),
      secondsLeft_(countdownSeconds),
      userClosesAfter_(userClosesAfter),
      handlers_(std::move(handlers)),
      length_(countdownSeconds) {}

void AdOverlay::Awake() {
  GameObject& root = GetGameObject();
  root.AddComponent<Canvas>().SetSortingOrder(AdLayout::kOverlaySortingOrder);
  root.AddComponent<RectTransform>();
  const bool video = kind_ == AdOverlayKind::RewardedVideo;
  root.AddComponent<Image>().SetColor(video ? kRewardedColor : kInterstitialColor);  // takes every click on the ad

  GameObject& title = kit::Widget(root, {"Title", {0.5f, 0.5f}, {0, 200}, {1000, 160}});
  kit::FillLabel(title, "Text", video ? "Rewarded video" : "Advertisement", 80);
  GameObject& note = kit::Widget(root, {"Note", {0.5f, 0.5f}, {0, 40}, {1000, 80}});
  kit::FillLabel(note, "Text", "Local ad network", 40).SetColor({0.7f, 0.7f, 0.8f, 1});
  if (video) {
    GameObject& bar = kit::Widget(root, {"Progress", {0.5f, 0.5f}, {0, -200}, {800, 30}});
    bar.AddComponent<Image>().SetColor({0.3f, 0.3f, 0.35f, 1});
    GameObject& fill = kit::Widget(bar, {"Fill", {0.5f, 0.5f}, {0, 0}, {800, 30}});
    auto& image = fill.AddComponent<Image>();
    image.SetColor({0.95f, 0.75f, 0.2f, 1});
    image.SetType(ImageType::Filled);
    image.SetRaycastTarget(false);
    progress_ = &image;
  }

  GameObject& countdown = kit::Widget(root, {"Countdown", {1, 1}, {-110, -110}, {140, 140}});
  countdown.AddComponent<Image>().SetColor({0, 0, 0, 0.6f});
  countdownText_ = &kit::FillLabel(countdown, "Text", CountdownLabel(), 72);
  countdown_ = &countdown;

  GameObject& close = kit::Widget(root, {"Close", {1, 1}, {-170, -110}, {260, 120}});
  close.AddComponent<Image>().SetColor({0.9f, 0.9f, 0.95f, 1});
  kit::FillLabel(close, "Text", "Close", 48).SetColor({0.1f, 0.1f, 0.15f, 1});
  // The listener holds a Ref instead of a bare this, so a press after the overlay is destroyed
  // does nothing.
  Ref<AdOverlay> self = this;
  close.AddComponent<Button>().AddListener([self](GameObject&) {
    if (self) self->PressClose();
  });
  close_ = &close;
  // Sets the first visible state at once; otherwise the close button would show until the first
  // Update.
  Refresh();
}

void AdOverlay::Refresh() {
  const std::string label = CountdownLabel();
  if (countdown_) countdown_->SetActive(!closeAvailable_ && !label.empty());
  if (countdownText_) countdownText_->SetText(label);
  if (close_) close_->SetActive(closeAvailable_ && !closed_);
  // With a length of 5 and 2 seconds left the bar is 1 - 2/5 = 0.6 full. A zero length counts as
  // full, which avoids the division.
  if (progress_) progress_->SetFillAmount(length_ > 0 ? 1 - secondsLeft_ / length_ : 1);
}

void AdOverlay::OnPointerClick(const PointerEventData&) { PressAd(); }

std::string AdOverlay::CountdownLabel() const {
  if (secondsLeft_ <= 0) return {};
  // Rounds up, so 2.3 shows 3. The small subtraction absorbs float error: 2.00005 shows 2, not 3.
  return ToText(static_cast<int>(std::ceil(secondsLeft_ - 1e-4f)));
}

bool AdOverlay::PressClose() {
  if (!closeAvailable_ || closed_) return false;
  // Set before the handler runs, because the object lives on until the end of the frame: a second
  // press returns false, and PressAd and Update do nothing more.
  closed_ = true;
  // A local copy keeps the callable alive during the call, whatever happens to this component
  // meanwhile.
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
  // Checked before the countdown moves, so a simulated close at 2 seconds of a 5 second video
  // never calls countdownEnded. The close button must be marked available first, or PressClose
  // would refuse.
  if (userClosesAfter_ >= 0 && elapsed_ >= userClosesAfter_ - 1e-4f) {
    closeAvailable_ = true;
    PressClose();
    return;
  }
  if (secondsLeft_ > 0) secondsLeft_ = std::max(0.0f, secondsLeft_ - delta);
  // A countdown scripted as zero (or less) offers the close button at once: an ad the player
  // cannot close would cover the game for good.
  if (!closeAvailable_ && secondsLeft_ <= 1e-4f) {
    // A leftover below the tolerance becomes exactly 0, which empties the label. The
    // closeAvailable_ flag then keeps countdownEnded to a single call.
    secondsLeft_ = 0;
    closeAvailable_ = true;
    if (handlers_.countdownEnded) handlers_.countdownEnded();
  }
  Refresh();
}

}  // namespace hb::sdk
