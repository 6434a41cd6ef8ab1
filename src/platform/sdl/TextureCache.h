// The renderer's copies of engine textures: a Texture2D is uploaded on first use and again when
// its pixels change (its revision moves); copies of textures nobody holds any more are dropped
// at the end of the frame.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "platform/scene/Texture2D.h"
#include "platform/sdl/SdlHandles.h"

namespace hb {

struct CachedTexture {
  SDL_Texture* texture = nullptr;
  bool opaque = false;  // every pixel fully opaque
};

class TextureCache {
 public:
  explicit TextureCache(SDL_Renderer* renderer) : renderer_(renderer) {}

  // The renderer's texture for `texture`; null when it is empty or cannot be uploaded.
  CachedTexture Get(const std::shared_ptr<const Texture2D>& texture);
  void EndFrame();  // forgets the copies of textures that are gone
  std::size_t Size() const { return entries_.size(); }

 private:
  struct Entry {
    std::weak_ptr<const Texture2D> source;
    std::uint64_t revision = 0;
    TextureHandle texture;
    bool opaque = false;
  };
  SDL_Renderer* renderer_;
  std::unordered_map<const Texture2D*, Entry> entries_;
};

}  // namespace hb
