// The faces the game's text is set in, best first: Lato (Debian's fonts-lato), the UI face, then
// DejaVu Sans (fonts-dejavu-core) for the glyphs Lato lacks (symbols such as ♪ ⚙ ♡, and most
// scripts beyond Latin, Greek and Cyrillic). Only faces whose files exist are listed; the last
// one listed is the fallback. The text rasterizer takes, for each piece of text, the first face
// that has every glyph in it.
#pragma once

#include <string>
#include <vector>

namespace hb {

struct FontFace {
  std::string regular;  // file of the upright face
  std::string bold;     // file of the bold face
};

std::vector<FontFace> UiFontFaces();

}  // namespace hb
