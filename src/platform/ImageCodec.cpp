#include "platform/ImageCodec.h"

#include <algorithm>
#include <climits>
#include <cstddef>

// The one translation unit that holds stb's implementations. Downloaded bytes are outside input,
// so only the two formats the game loads are compiled in, with a size cap.
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#define STBI_MAX_DIMENSIONS 8192
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wsign-compare"
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace hb {

namespace {

// stb_image 2.27 builds a JPEG Huffman table without checking that the table's sixteen code
// counts add up to at most 256, and then writes past the table. Such a file is corrupt; it is
// refused before stb reads it. The walk reads each DHT segment the way stb does (tables back to
// back until the segment length is used up, bytes past the end read as 0).
bool HasOversizedHuffmanTable(std::span<const std::uint8_t> bytes) {
  // stb takes anything that is not a PNG for a possible JPEG, with fill bytes before the start.
  static constexpr std::uint8_t kPng[] = {0x89, 'P', 'N', 'G'};
  if (bytes.size() >= 4 && std::equal(kPng, kPng + 4, bytes.begin())) return false;
  auto at = [&](std::size_t i) -> std::size_t { return i < bytes.size() ? bytes[i] : 0; };
  std::size_t i = 0;
  while (i + 1 < bytes.size()) {
    const std::uint8_t marker = bytes[i + 1];
    if (bytes[i] != 0xFF || marker == 0xFF) {  // entropy-coded data, or a fill byte
      ++i;
      continue;
    }
    if (marker == 0x00 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) {  // no length field
      i += 2;
      continue;
    }
    if (marker == 0xD9) return false;  // end of image
    const std::size_t length = at(i + 2) << 8 | at(i + 3);
    if (marker == 0xC4) {
      long left = static_cast<long>(length) - 2;
      for (std::size_t p = i + 4; left > 0;) {
        std::size_t codes = 0;
        for (std::size_t k = 1; k <= 16; ++k) codes += at(p + k);
        if (codes > 256) return true;
        p += 17 + codes;
        left -= static_cast<long>(17 + codes);
      }
    }
    i += 2 + length;
  }
  return false;
}

}  // namespace

static_assert(ImageCodec::kMaxSide == STBI_MAX_DIMENSIONS);

std::optional<Texture2D> ImageCodec::DecodeImage(std::span<const std::uint8_t> bytes, std::string name) {
  if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT_MAX)) return std::nullopt;
  int width = 0, height = 0, channels = 0;
  if (HasOversizedHuffmanTable(bytes)) return std::nullopt;  // before stb reads any table, its header reader too
  if (!stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height, &channels)) return std::nullopt;
  if (static_cast<long>(width) * height > kMaxPixels) return std::nullopt;
  stbi_uc* pixels = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height, &channels, 4);
  if (pixels == nullptr) return std::nullopt;
  std::vector<std::uint8_t> rgba(pixels, pixels + static_cast<std::size_t>(width) * height * 4);
  stbi_image_free(pixels);
  Texture2D texture(0, 0, std::move(name));
  if (!texture.SetPixels(width, height, std::move(rgba))) return std::nullopt;
  return texture;
}

std::vector<std::uint8_t> ImageCodec::EncodePng(const Texture2D& texture) {
  std::vector<std::uint8_t> out;
  if (texture.width() <= 0 || texture.height() <= 0) return out;
  auto append = [](void* context, void* data, int size) {
    auto* target = static_cast<std::vector<std::uint8_t>*>(context);
    const auto* begin = static_cast<const std::uint8_t*>(data);
    target->insert(target->end(), begin, begin + size);
  };
  if (stbi_write_png_to_func(append, &out, texture.width(), texture.height(), 4, texture.Pixels().data(),
                             texture.width() * 4) == 0)
    out.clear();
  return out;
}

}  // namespace hb
