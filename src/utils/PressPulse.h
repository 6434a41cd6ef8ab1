// The press pulse of the game's own buttons: the pressed object grows to `peak` and shrinks back,
// each half taking `halfSeconds`, and the button's action runs when the pulse completes. A pressed
// object destroyed meanwhile kills the pulse, and the action never runs.
#pragma once

#include <functional>

#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"

inline void PressPulse(hb::GameObject& pressed, std::function<void()> action, float peak = 1.1f,
                       float halfSeconds = 0.2f) {
  pressed.GetEngine().Tweens().Pulse(pressed.GetTransform(), peak, halfSeconds, std::move(action));
}
