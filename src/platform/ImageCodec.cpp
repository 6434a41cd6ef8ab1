#include "platform/ImageCodec.h"

#include <climits>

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

static_assert(ImageCodec::kMaxSide == STBI_MAX_DIMENSIONS);

std::optional<Texture2D> ImageCodec::DecodeImage(std::span<const std::uint8_t> bytes, std::string name) {
  if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT_MAX)) return std::nullopt;
  int width = 0, height = 0, channels = 0;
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
