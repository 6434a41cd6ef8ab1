#include "platform/io/ImageCodec.h"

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

// Two faults of stb_image 2.27 (the packaged version) with corrupt JPEG Huffman tables, refused
// here before stb reads the file:
// - a table whose sixteen code counts add up to more than 256: stb writes past the table;
// - a scan that decodes with a table no DHT segment defined: stb reads an uninitialised table
//   and indexes far outside it.
// The walk reads DHT segments the way stb does (tables back to back until the segment length is
// used up, bytes past the end read as 0). A progressive DC scan needs only DC tables, the other
// progressive scans only AC tables.
bool HasHuffmanTableFault(std::span<const std::uint8_t> bytes) {
  // stb takes anything that is not a PNG for a possible JPEG, with fill bytes before the start.
  static constexpr std::uint8_t kPng[] = {0x89, 'P', 'N', 'G'};
  if (bytes.size() >= 4 && std::equal(kPng, kPng + 4, bytes.begin())) return false;
  auto at = [&](std::size_t i) -> std::size_t { return i < bytes.size() ? bytes[i] : 0; };
  bool dcDefined[4] = {}, acDefined[4] = {};
  bool progressive = false;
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
    if (marker == 0xC2) progressive = true;
    if (marker == 0xC4) {
      long left = static_cast<long>(length) - 2;
      for (std::size_t p = i + 4; left > 0;) {
        const std::size_t kind = at(p) >> 4, slot = at(p) & 15;
        std::size_t codes = 0;
        for (std::size_t k = 1; k <= 16; ++k) codes += at(p + k);
        if (codes > 256) return true;
        if (kind <= 1 && slot <= 3) (kind == 0 ? dcDefined : acDefined)[slot] = true;
        p += 17 + codes;
        left -= static_cast<long>(17 + codes);
      }
    }
    if (marker == 0xDA) {
      const std::size_t components = at(i + 4);
      const std::size_t spectralStart = at(i + 5 + 2 * components);
      const bool usesDc = !progressive || spectralStart == 0, usesAc = !progressive || spectralStart != 0;
      for (std::size_t c = 0; c < components; ++c) {
        const std::size_t tables = at(i + 6 + 2 * c), dc = tables >> 4, ac = tables & 15;
        if (usesDc && dc <= 3 && !dcDefined[dc]) return true;
        if (usesAc && ac <= 3 && !acDefined[ac]) return true;
      }
    }
    i += 2 + length;
  }
  return false;
}

// stb grows its buffer for a PNG data chunk to the length the chunk claims before it checks that
// the bytes are there, so a length field can make it allocate up to 2 GB. A chunk (length, type,
// data, checksum) that runs past the end of the bytes is refused before stb sees the file.
bool HasPngChunkPastTheEnd(std::span<const std::uint8_t> bytes) {
  static constexpr std::uint8_t kSignature[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  if (bytes.size() < 8 || !std::equal(kSignature, kSignature + 8, bytes.begin())) return false;
  std::size_t at = 8;
  while (at + 8 <= bytes.size()) {
    const std::size_t length = std::size_t{bytes[at]} << 24 | std::size_t{bytes[at + 1]} << 16 |
                               std::size_t{bytes[at + 2]} << 8 | bytes[at + 3];
    const bool end = std::equal(bytes.begin() + static_cast<std::ptrdiff_t>(at + 4),
                                bytes.begin() + static_cast<std::ptrdiff_t>(at + 8), "IEND");
    if (length > bytes.size() - at - 8) return true;
    if (end) return false;
    at += 12 + length;  // may step past the end by the checksum; the loop then stops
  }
  return false;
}

}  // namespace

static_assert(ImageCodec::kMaxSide == STBI_MAX_DIMENSIONS);

std::optional<Texture2D> ImageCodec::DecodeImage(std::span<const std::uint8_t> bytes, std::string name) {
  if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT_MAX)) return std::nullopt;
  int width = 0, height = 0, channels = 0;
  if (HasHuffmanTableFault(bytes)) return std::nullopt;  // before stb reads any table, its header reader too
  if (HasPngChunkPastTheEnd(bytes)) return std::nullopt;
  if (!stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height, &channels))
    return std::nullopt;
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
