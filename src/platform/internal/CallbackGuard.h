// Exceptions thrown by game code stop at the engine. A callback that throws (Update, Start, a
// trigger, a message...) is logged as an exception naming the hook and the component's object, and
// the frame goes on with the next component: one faulty behaviour must not end the game.
#pragma once

#include <exception>
#include <string>
#include <utility>

#include "platform/io/Log.h"
#include "platform/io/Text.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

namespace hb {

template <typename Call>
void CallGuarded(const char* hook, Component& component, Call&& call) noexcept {
  // The object's name is read first: the callback may destroy its own object before it throws.
  std::string where;
  try {
    where = component.GetGameObject().Name();
    std::forward<Call>(call)();
  } catch (const std::exception& error) {
    Log::Exception(std::string("Exception in ") + hook + " of '" + where + "': " + DescribeError(error));
  } catch (...) {
    Log::Exception(std::string("Exception in ") + hook + " of '" + where + "'");
  }
}

}  // namespace hb
