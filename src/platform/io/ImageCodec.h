// Pictures to and from file bytes, for downloaded images, the image cache and screenshots.
//
//   ImageCodec::DecodeImage(bytes) -> Texture2D, or nothing when the bytes are not a PNG or JPEG
//   ImageCodec::EncodePng(texture) -> PNG file bytes (empty for an empty texture)
//
// Stateless; safe on any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/scene/Texture2D.h"

namespace hb {

class ImageCodec {
 public:
  // Larger images are refused rather than allocated; no picture the game shows comes close.
  static constexpr int kMaxSide = 8192;
  // Pixel count cap, read from the header before anything is allocated: a few hundred bytes of
  // JPEG can claim 8192 x 8192 and cost 256 MB and seconds of decoding.
  static constexpr long kMaxPixels = 2048L * 1024L;

  static std::optional<Texture2D> DecodeImage(std::span<const std::uint8_t> bytes, std::string name = {});
  static std::vector<std::uint8_t> EncodePng(const Texture2D& texture);
};

}  // namespace hb
