// How the arrow keys steer the game: the virtual pointer they drag (see KeyboardPointer).
#pragma once

#include "platform/ui/KeyboardPointer.h"

// A quarter of the screen's width spreads the shoes fully at the default sensitivity, so at 0.75
// widths a second a full spread takes a third of a second: quicker than one hop. The pointer
// presses at 0.3 of the height from the bottom: over the track in front of the shoes, clear of a
// banner strip at the bottom edge and of the top bar's buttons.
inline constexpr hb::KeyboardPointerTuning kKeyboardSteering{.speed = 0.75f, .height = 0.3f};
