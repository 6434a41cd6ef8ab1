// Typed messages to subscribed handlers, delivered at once or from a queue that is worked off
// within a real-time budget per frame.
//
//   MessageHandler h([](const Message& m) { ... });   a handler; copies share its identity
//   MessageBus::Instance()->Subscribe(MessageBusType::SongBought, h);
//   MessageBus::Instance()->Unsubscribe(MessageBusType::SongBought, h);   removes the first occurrence
//   MessageBus::Annouce(message)                      queued; delivered from the next frame on
//   MessageBus::AnnouceHighPriorityMessage(message)   delivered before the call returns
//
// Handlers run in subscription order; one subscribed during a delivery is called in that same
// delivery, and the same handler subscribed twice is called twice. The queue is worked off in
// Update once the bus has started (Start runs Initialize, which drops anything queued before):
// before each message it checks the real time spent since the frame's delivery began, and stops
// at MAX_FRAME_TIME, so at least one message goes out in every frame that has some waiting. A
// handler that throws ends that message's delivery (logged when it came from the queue; raised to
// the caller of an immediate send). Main thread only.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "utils/Message.h"
#include "utils/SingletonMono.h"

namespace Velvora::Utils {

// A handler with an identity, so that it can be unsubscribed again (std::function has no equality).
class MessageHandler {
 public:
  MessageHandler() = default;
  MessageHandler(std::function<void(const Message&)> fn)  // NOLINT: implicit, like the function itself
      : fn_(std::make_shared<std::function<void(const Message&)>>(std::move(fn))) {}
  void operator()(const Message& message) const { (*fn_)(message); }
  explicit operator bool() const { return fn_ && *fn_; }
  friend bool operator==(const MessageHandler& a, const MessageHandler& b) { return a.fn_ == b.fn_; }

 private:
  std::shared_ptr<std::function<void(const Message&)>> fn_;
};

class MessageBus : public SingletonMono<MessageBus> {
 public:
  static constexpr float MAX_FRAME_TIME = 1.0f / 60.0f;  // delivery budget per frame, real seconds

  MessageBus();

  void Initialize();
  void Subscribe(MessageBusType type, MessageHandler handler);
  void Unsubscribe(MessageBusType type, const MessageHandler& handler);
  void SendMessage(const Message& message, bool immidiately);
  static void Annouce(const Message& message);
  static void AnnouceHighPriorityMessage(const Message& message);

  std::size_t QueuedCount() const { return normalMSGs.size(); }

  void Start() override;
  void Update() override;

 private:
  void DispatchMessage(const Message& message);

  std::unordered_map<MessageBusType, std::vector<MessageHandler>> listeners;
  std::deque<Message> normalMSGs;
  double lastBreakTime = 0;
  bool isInit = false;
};

}  // namespace Velvora::Utils
