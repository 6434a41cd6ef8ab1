// A picture in memory: 8-bit RGBA pixels, rows from the top. Decoded images, procedural
// textures and screenshots all use it; renderers upload it on first use and keep their copy
// until the texture changes (Revision()).
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/scene/Math.h"

namespace hb {

class Texture2D {
 public:
  Texture2D() = default;
  Texture2D(int width, int height, std::string name = {})
      : width_(width > 0 ? width : 0),
        height_(height > 0 ? height : 0),
        name_(std::move(name)),
        pixels_(static_cast<std::size_t>(width_) * height_ * 4, 0) {}

  int width() const { return width_; }
  int height() const { return height_; }
  const std::string& name() const { return name_; }
  void name(std::string value) { name_ = std::move(value); }

  // RGBA bytes, width*height*4, top row first.
  const std::vector<std::uint8_t>& Pixels() const { return pixels_; }
  // Replaces the pixels; false (and nothing changes) when the size does not match.
  bool SetPixels(int width, int height, std::vector<std::uint8_t> rgba) {
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<std::size_t>(width) * height * 4) return false;
    width_ = width;
    height_ = height;
    pixels_ = std::move(rgba);
    ++revision_;
    return true;
  }

  Color GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
    const std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
  }
  void SetPixel(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
    auto byte = [](float v) { return static_cast<std::uint8_t>(v <= 0 ? 0 : v >= 1 ? 255 : v * 255.0f + 0.5f); };
    p[0] = byte(c.r), p[1] = byte(c.g), p[2] = byte(c.b), p[3] = byte(c.a);
    ++revision_;
  }

  std::uint64_t Revision() const { return revision_; }

 private:
  int width_ = 0;
  int height_ = 0;
  std::string name_;
  std::vector<std::uint8_t> pixels_;
  std::uint64_t revision_ = 0;
};

}  // namespace hb
