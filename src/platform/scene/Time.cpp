/*
 * Looks up the current engine's clock afresh on each call.
 */
#include "platform/scene/Time.h"

#include "platform/scene/Engine.h"

namespace hb {

FrameClock& Time::Clock() { return Engine::Current().Clock(); }

}  // namespace hb
