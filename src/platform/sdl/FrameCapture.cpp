#include "platform/sdl/FrameCapture.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/io/ImageCodec.h"

namespace hb {

Texture2D FrameCapture::Read(SDL_Renderer* renderer) {
  int width = 0, height = 0;
  if (SDL_GetRendererOutputSize(renderer, &width, &height) != 0 || width <= 0 || height <= 0) return {};
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4);
  // Reading the whole output, bars included: a screenshot shows what the player sees.
  SDL_RenderSetClipRect(renderer, nullptr);
  if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(), width * 4) != 0) return {};
  Texture2D image;
  image.SetPixels(width, height, std::move(pixels));
  return image;
}

bool FrameCapture::WritePng(const Texture2D& image, const std::string& path, std::string* error) {
  auto fail = [&](std::string why) {
    if (error != nullptr) *error = std::move(why);
    return false;
  };
  if (image.width() <= 0 || image.height() <= 0) return fail("there is no frame to write");
  std::vector<std::uint8_t> png = ImageCodec::EncodePng(image);
  if (png.empty()) return fail("the frame could not be encoded");
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return fail(std::strerror(errno));
  bool written = std::fwrite(png.data(), 1, png.size(), file) == png.size() && std::fflush(file) == 0;
  bool closed = std::fclose(file) == 0;
  if (!written || !closed) return fail("writing the file failed");
  return true;
}

}  // namespace hb
