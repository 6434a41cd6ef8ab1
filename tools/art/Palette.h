// The colours the game's pictures share, so that panels, buttons and icons read as one set.
#pragma once

#include "Painting.h"

namespace hb::art::palette {

inline const Colour kPanelTop = Rgb(0x232844);
inline const Colour kPanelBottom = Rgb(0x161a2c);
inline const Colour kPanelRim = Rgb(0x48548a);
inline const Colour kInk = Rgb(0xf4f6ff);  // icons drawn in white-ish ink
inline const Colour kInkDim = Rgb(0x8c95bf);
inline const Colour kGold = Rgb(0xffc93c);
inline const Colour kGoldDark = Rgb(0xd9861a);
inline const Colour kRed = Rgb(0xff4d6d);
inline const Colour kRedDark = Rgb(0xb3173f);
inline const Colour kRuby = Rgb(0xe0245e);
inline const Colour kVinyl = Rgb(0x14151c);
inline const Colour kSkyTop = Rgb(0x3b2a6b);
inline const Colour kSkyBottom = Rgb(0x101427);

}  // namespace hb::art::palette
