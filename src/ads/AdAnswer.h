// The answer owed to the caller of one ad request: its success and failure callbacks, each called
// at most once. A failure is told only while no success was; a success is told even after a
// failure, because an ad that shows late (the network's own retry, the time-out chain's re-show)
// was still watched. A rewarded video and the interstitials that stand in for it share one
// answer, so the caller hears of one watch once, whichever of them it came through.
//
//   auto answer = std::make_shared<AdAnswer>(onWatched, onFailed);
//   answer->Failed();   // calls onFailed (true), or nothing (false) when it was told already
//   answer->Watched();  // calls onWatched, once
#pragma once

#include <functional>
#include <utility>

namespace Velvora::Utils {

class AdAnswer {
 public:
  using Callback = std::function<void()>;

  AdAnswer(Callback onWatched, Callback onFailed) : onWatched_(std::move(onWatched)), onFailed_(std::move(onFailed)) {}

  // True when this call ran the success callback.
  bool Watched() {
    if (watchedTold_) return false;
    watchedTold_ = true;
    if (!onWatched_) return false;
    Callback call = std::move(onWatched_);  // the callback may drop the last reference to this answer
    call();
    return true;
  }
  // True when this call ran the failure callback.
  bool Failed() {
    if (watchedTold_ || failedTold_) return false;
    failedTold_ = true;
    if (!onFailed_) return false;
    Callback call = onFailed_;
    call();
    return true;
  }

  bool IsWatched() const { return watchedTold_; }
  bool HasFailureCallback() const { return static_cast<bool>(onFailed_); }

 private:
  Callback onWatched_;
  Callback onFailed_;
  bool watchedTold_ = false;
  bool failedTold_ = false;
};

}  // namespace Velvora::Utils
