// Owning handles for SDL objects: each frees its object with the matching SDL call. SDL's types are
// declared here as SDL declares them, so a header that holds a handle needs no SDL header.
#pragma once

#include <memory>

typedef struct SDL_Window SDL_Window;
typedef struct SDL_Surface SDL_Surface;
typedef struct _TTF_Font TTF_Font;  // NOLINT(bugprone-reserved-identifier): as SDL_ttf declares it

namespace hb {

struct SdlDeleter {
  void operator()(SDL_Window* p) const;
  void operator()(SDL_Surface* p) const;
  void operator()(TTF_Font* p) const;
};

using WindowHandle = std::unique_ptr<SDL_Window, SdlDeleter>;
using SurfaceHandle = std::unique_ptr<SDL_Surface, SdlDeleter>;
using FontHandle = std::unique_ptr<TTF_Font, SdlDeleter>;

}  // namespace hb
