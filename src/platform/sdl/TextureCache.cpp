#include "platform/sdl/TextureCache.h"

#include <iterator>
#include <vector>

namespace hb {

CachedTexture TextureCache::Get(const std::shared_ptr<const Texture2D>& texture) {
  if (!texture || texture->width() <= 0 || texture->height() <= 0) return {};
  Entry& entry = entries_[texture.get()];
  // The same address may come back for a new texture after the old one died.
  bool stale = entry.source.owner_before(texture) || texture.owner_before(entry.source) ||
               entry.revision != texture->Revision() || !entry.texture;
  if (!stale) return {entry.texture.get(), entry.opaque};

  int w = texture->width(), h = texture->height();
  entry.source = texture;
  entry.revision = texture->Revision();
  entry.texture.reset(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h));
  if (!entry.texture) return {};
  SDL_UpdateTexture(entry.texture.get(), nullptr, texture->Pixels().data(), w * 4);
  SDL_SetTextureBlendMode(entry.texture.get(), SDL_BLENDMODE_BLEND);
  const std::vector<std::uint8_t>& pixels = texture->Pixels();
  entry.opaque = true;
  for (std::size_t i = 3; i < pixels.size() && entry.opaque; i += 4) entry.opaque = pixels[i] == 255;
  return {entry.texture.get(), entry.opaque};
}

void TextureCache::EndFrame() {
  for (auto it = entries_.begin(); it != entries_.end();)
    it = it->second.source.expired() ? entries_.erase(it) : std::next(it);
}

}  // namespace hb
