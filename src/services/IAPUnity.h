// The component that marks the object of the store connection; it has no fields and no behaviour.
#pragma once

#include "platform/scene/Component.h"

namespace com::velvora::iap {

class IAPUnity : public hb::Component {};

}  // namespace com::velvora::iap
