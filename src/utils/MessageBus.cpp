#include "utils/MessageBus.h"

#include <algorithm>
#include <exception>
#include <string>

#include "platform/io/Log.h"
#include "platform/scene/Time.h"

namespace Velvora::Utils {

MessageBus::MessageBus() { listeners.reserve(50); }

void MessageBus::Initialize() {
  normalMSGs.clear();
  isInit = true;
}

void MessageBus::Subscribe(MessageBusType type, MessageHandler handler) {
  std::vector<MessageHandler>& list = listeners[type];
  if (list.capacity() == 0) list.reserve(20);
  list.push_back(std::move(handler));
}

void MessageBus::Unsubscribe(MessageBusType type, const MessageHandler& handler) {
  auto found = listeners.find(type);
  if (found == listeners.end()) return;
  auto& list = found->second;
  auto it = std::find(list.begin(), list.end(), handler);
  if (it != list.end()) list.erase(it);
}

void MessageBus::SendMessage(const Message& message, bool immidiately) {
  if (immidiately)
    DispatchMessage(message);
  else
    normalMSGs.push_back(message);
}

void MessageBus::Annouce(const Message& message) { Instance()->SendMessage(message, false); }

void MessageBus::AnnouceHighPriorityMessage(const Message& message) { Instance()->DispatchMessage(message); }

void MessageBus::DispatchMessage(const Message& message) {
  // By index against the current length: handlers subscribed meanwhile are called too. The list
  // is looked up afresh and each handler copied out, since a handler may change the subscriptions.
  for (std::size_t i = 0;; ++i) {
    auto found = listeners.find(message.messageType);
    if (found == listeners.end() || i >= found->second.size()) return;
    MessageHandler handler = found->second[i];
    if (handler) handler(message);
  }
}

void MessageBus::Start() { Initialize(); }

void MessageBus::Update() {
  if (!isInit || normalMSGs.empty()) return;
  lastBreakTime = hb::Time::RealtimeSinceStartup();
  while (!normalMSGs.empty()) {
    if (hb::Time::RealtimeSinceStartup() - lastBreakTime >= MAX_FRAME_TIME) return;
    Message message = std::move(normalMSGs.front());
    normalMSGs.pop_front();
    try {
      DispatchMessage(message);
    } catch (const std::exception& e) {
      // As an exception escaping a frame's update would: logged, and the rest waits a frame.
      hb::Log::Exception(std::string("MessageBus handler failed: ") + e.what());
      return;
    }
  }
}

}  // namespace Velvora::Utils
