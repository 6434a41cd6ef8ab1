// Clips its object's descendants to its RectTransform's rectangle: they are drawn only inside it
// and take pointer hits only inside it. A scroll view's viewport carries one, so rows scrolled
// out of view neither show nor catch clicks. Nested masks clip to their intersection.
#pragma once

#include "platform/scene/Component.h"

namespace hb {

class RectMask2D : public Component {};

}  // namespace hb
