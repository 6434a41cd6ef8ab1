// A multicast event ("subscribe", `+=`): handlers run in subscription order. Subscribe returns a
// token; dropping or resetting the token unsubscribes. A handler may subscribe or unsubscribe
// (itself or others) while the event is being invoked: handlers added during a call first run on
// the next call, handlers removed during a call are skipped from then on.
//
//   hb::Event<int> changed;
//   hb::EventToken token = changed.Subscribe([](int v) { ... });
//   changed.Invoke(3);
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace hb {

// Unsubscribes when destroyed or reset. Outliving the event is safe.
class EventToken {
 public:
  EventToken() = default;
  explicit EventToken(std::function<void()> unsubscribe) : unsubscribe_(std::move(unsubscribe)) {}
  EventToken(EventToken&& other) noexcept : unsubscribe_(std::exchange(other.unsubscribe_, {})) {}
  EventToken& operator=(EventToken&& other) noexcept {
    if (this != &other) {
      Reset();
      unsubscribe_ = std::exchange(other.unsubscribe_, {});
    }
    return *this;
  }
  EventToken(const EventToken&) = delete;
  EventToken& operator=(const EventToken&) = delete;
  ~EventToken() { Reset(); }

  void Reset() {
    if (auto unsubscribe = std::exchange(unsubscribe_, {})) unsubscribe();
  }
  // Keeps the subscription for the event's whole life.
  void Release() { unsubscribe_ = {}; }
  explicit operator bool() const { return static_cast<bool>(unsubscribe_); }

 private:
  std::function<void()> unsubscribe_;
};

template <typename... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  Event() = default;
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  [[nodiscard]] EventToken Subscribe(Handler handler) {
    const std::size_t id = ++lastId_;
    state_->slots.push_back({id, std::make_shared<Handler>(std::move(handler))});
    std::weak_ptr<State> weak = state_;
    return EventToken([weak, id] {
      if (auto state = weak.lock()) state->Remove(id);
    });
  }

  void Invoke(Args... args) const {
    // Walk a snapshot so handlers can change the subscriptions; check each is still subscribed.
    std::shared_ptr<State> state = state_;
    const std::vector<Slot> snapshot = state->slots;
    for (const Slot& slot : snapshot) {
      if (!state->Contains(slot.id)) continue;
      if (*slot.handler) (*slot.handler)(args...);
    }
  }

  std::size_t HandlerCount() const { return state_->slots.size(); }
  void Clear() { state_->slots.clear(); }

 private:
  struct Slot {
    std::size_t id;
    std::shared_ptr<Handler> handler;
  };
  struct State {
    std::vector<Slot> slots;
    void Remove(std::size_t id) {
      std::erase_if(slots, [id](const Slot& s) { return s.id == id; });
    }
    bool Contains(std::size_t id) const {
      for (const Slot& s : slots)
        if (s.id == id) return true;
      return false;
    }
  };

  std::shared_ptr<State> state_ = std::make_shared<State>();
  std::size_t lastId_ = 0;
};

}  // namespace hb
