#include "platform/sdl/FrameCapture.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

// Private to this file, so another user of stb in the same program cannot clash with it.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb_image_write.h>
#pragma GCC diagnostic pop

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
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return fail(std::strerror(errno));
  auto write = [](void* context, void* data, int size) {
    std::fwrite(data, 1, static_cast<std::size_t>(size), static_cast<std::FILE*>(context));
  };
  int ok = stbi_write_png_to_func(write, file, image.width(), image.height(), 4, image.Pixels().data(),
                                  image.width() * 4);
  bool flushed = std::fflush(file) == 0 && !std::ferror(file);
  bool closed = std::fclose(file) == 0;
  if (!ok || !flushed || !closed) return fail("writing the file failed");
  return true;
}

}  // namespace hb
