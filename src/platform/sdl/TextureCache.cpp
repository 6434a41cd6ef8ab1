/*
 * Keeps one GL texture for each engine texture that has been drawn. Get compares the entry's owner
 * and revision with the texture it is given and calls Upload only when they differ; EndFrame
 * deletes the entries whose source has expired. Entries hold weak references, so the cache never
 * keeps an engine texture alive.
 */
#include "platform/sdl/TextureCache.h"

#include <iterator>
#include <vector>

#include <epoxy/gl.h>

namespace hb {

unsigned TextureCache::Upload(int width, int height, const std::uint8_t* rgba) {
  GLuint texture = 0;
  glGenTextures(1, &texture);
  // The new texture stays bound to the active unit on return, so a caller that relies on its own
  // binding must bind again.
  glBindTexture(GL_TEXTURE_2D, texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  // Rows go up top row first, so v = 0 is the picture's top, as the engine's uv are.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  // GL's default minifying filter needs mipmaps; with level 0 alone the texture would be
  // incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return texture;
}

TextureCache::TextureCache() {
  const std::uint8_t white[4] = {255, 255, 255, 255};
  white_ = Upload(1, 1, white);
}

TextureCache::~TextureCache() {
  for (auto& [key, entry] : entries_) glDeleteTextures(1, &entry.texture);
  glDeleteTextures(1, &white_);
}

CachedTexture TextureCache::Get(const std::shared_ptr<const Texture2D>& texture) {
  if (!texture || texture->width() <= 0 || texture->height() <= 0) return {white_, true};
  // A first lookup creates an entry with texture 0, which counts as stale and so leads to the
  // upload below.
  Entry& entry = entries_[texture.get()];
  // The same address may come back for a new texture after the old one died.
  bool stale = entry.source.owner_before(texture) || texture.owner_before(entry.source) ||
               entry.revision != texture->Revision() || entry.texture == 0;
  if (!stale) return {entry.texture, entry.opaque};
  if (entry.texture != 0) glDeleteTextures(1, &entry.texture);
  entry.source = texture;
  entry.revision = texture->Revision();
  entry.texture = Upload(texture->width(), texture->height(), texture->Pixels().data());
  const std::vector<std::uint8_t>& pixels = texture->Pixels();
  entry.opaque = true;
  // Looks at the alpha bytes only (3, 7, 11, ...) and stops at the first one below 255.
  for (std::size_t i = 3; i < pixels.size() && entry.opaque; i += 4) entry.opaque = pixels[i] == 255;
  return {entry.texture, entry.opaque};
}

void TextureCache::EndFrame() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (!it->second.source.expired()) {
      ++it;
      continue;
    }
    glDeleteTextures(1, &it->second.texture);
    it = entries_.erase(it);
  }
}

}  // namespace hb
