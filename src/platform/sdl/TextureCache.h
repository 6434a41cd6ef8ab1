// The renderer's GL copies of engine textures: a Texture2D is uploaded on first use and again when
// its pixels change (its revision moves); copies of textures nobody holds any more are deleted at
// the end of the frame. Texture 0 never comes back: an empty texture reads as the white texture.
// Lives with its GL context (the context must be current when it is used or destroyed).
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "platform/scene/Texture2D.h"

namespace hb {

struct CachedTexture {
  unsigned texture = 0;  // GL name
  bool opaque = false;   // every pixel fully opaque
};

class TextureCache {
 public:
  TextureCache();
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  // The GL texture for `texture`; the 1x1 white texture when it is empty.
  CachedTexture Get(const std::shared_ptr<const Texture2D>& texture);
  unsigned White() const { return white_; }
  void EndFrame();  // deletes the copies of textures that are gone
  std::size_t Size() const { return entries_.size(); }

  // A GL texture made from RGBA rows (top row first), linear filtering, clamped edges.
  static unsigned Upload(int width, int height, const std::uint8_t* rgba);

 private:
  struct Entry {
    std::weak_ptr<const Texture2D> source;
    std::uint64_t revision = 0;
    unsigned texture = 0;
    bool opaque = false;
  };
  std::unordered_map<const Texture2D*, Entry> entries_;
  unsigned white_ = 0;
};

}  // namespace hb
