// The image decoder on untrusted bytes (downloads and the image cache). A picture it accepts has
// sides within the limit and exactly width x height pixels, and survives a PNG round trip.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "FuzzBudget.h"
#include "platform/io/ImageCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzBudget budget(size);
  const auto texture = hb::ImageCodec::DecodeImage(std::span<const std::uint8_t>(data, size));
  if (!texture) return 0;
  const int w = texture->width(), h = texture->height();
  if (w <= 0 || h <= 0 || w > hb::ImageCodec::kMaxSide || h > hb::ImageCodec::kMaxSide) std::abort();
  if (texture->Pixels().size() != static_cast<std::size_t>(w) * h * 4) std::abort();
  // The cache stores what it downloads as PNG; the copy must read back pixel for pixel. Small
  // pictures only, so the fuzzer stays fast.
  if (static_cast<long>(w) * h <= 64 * 64) {
    const auto copy = hb::ImageCodec::DecodeImage(hb::ImageCodec::EncodePng(*texture));
    if (!copy || copy->width() != w || copy->height() != h || copy->Pixels() != texture->Pixels()) std::abort();
  }
  return 0;
}
