#include "platform/sdl/UiFont.h"

#include <filesystem>

namespace hb {

std::vector<FontFace> UiFontFaces() {
  // Lato's Bold reads as the game's normal weight (a heavier face holds up on bright art at phone
  // size), and its Black as bold.
  const FontFace candidates[] = {
      {"/usr/share/fonts/truetype/lato/Lato-Bold.ttf", "/usr/share/fonts/truetype/lato/Lato-Black.ttf"},
      {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"},
  };
  std::vector<FontFace> faces;
  std::error_code error;
  for (const FontFace& face : candidates)
    if (std::filesystem::exists(face.regular, error) && std::filesystem::exists(face.bold, error))
      faces.push_back(face);
  return faces;
}

}  // namespace hb
