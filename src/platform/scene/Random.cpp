/*
 * Looks up the current engine's random stream afresh on each call.
 */
#include "platform/scene/Random.h"

#include "platform/scene/Engine.h"

namespace hb {

RandomStream& Random::Stream() { return Engine::Current().Random(); }

}  // namespace hb
