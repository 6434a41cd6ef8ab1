// The pictures of the columns: the patterns of graphics option 2 (tileable), the 13 symbols of
// option 3 (white, tinted by the column's colour) and the ring of the landing effect.
#pragma once

#include "ArtWriter.h"

namespace hb::art {

void DrawColumnArt(ArtWriter& out);

}  // namespace hb::art
