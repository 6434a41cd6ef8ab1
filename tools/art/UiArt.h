// The pictures of the menus and panels: panels and buttons (nine-slice), the menu's icons, the
// record discs, the countdown ring, the shoe picker's four shoes and the backdrop.
#pragma once

#include "ArtWriter.h"

namespace hb::art {

void DrawUiArt(ArtWriter& out);

}  // namespace hb::art
