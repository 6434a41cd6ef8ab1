/*
 * Encodes the whole image in memory before opening the path, so an empty or unencodable frame
 * leaves an existing file untouched.
 */
#include "platform/sdl/FrameCapture.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/io/ImageCodec.h"

namespace hb {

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
  // Buffered output can fail as late as the flush or the close, so success needs all three; the
  // close runs even after a failed write.
  bool written = std::fwrite(png.data(), 1, png.size(), file) == png.size() && std::fflush(file) == 0;
  bool closed = std::fclose(file) == 0;
  if (!written || !closed) return fail("writing the file failed");
  return true;
}

}  // namespace hb
