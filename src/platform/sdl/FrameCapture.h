// Reading back what a renderer drew, and writing it out as a PNG file (screenshots).
#pragma once

#include <SDL.h>

#include <string>

#include "platform/scene/Texture2D.h"

namespace hb {

class FrameCapture {
 public:
  // The renderer's current output as RGBA pixels; an empty texture when it cannot be read.
  static Texture2D Read(SDL_Renderer* renderer);
  // Writes `image` as a PNG file; false (with the reason in `error`) when it cannot.
  static bool WritePng(const Texture2D& image, const std::string& path, std::string* error = nullptr);
};

}  // namespace hb
