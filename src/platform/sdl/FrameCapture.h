// Writing a frame read back from the renderer out as a PNG file (screenshots).
#pragma once

#include <string>

#include "platform/scene/Texture2D.h"

namespace hb {

class FrameCapture {
 public:
  // Writes `image` as a PNG file; false (with the reason in `error`) when it cannot.
  static bool WritePng(const Texture2D& image, const std::string& path, std::string* error = nullptr);
};

}  // namespace hb
