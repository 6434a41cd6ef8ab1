/*
 * The pointer's type picks the overload, and unique_ptr calls it only for a non-null pointer.
 */
#include "platform/sdl/SdlHandles.h"

#include <SDL.h>
#include <SDL_ttf.h>

namespace hb {

void SdlDeleter::operator()(SDL_Window* p) const { SDL_DestroyWindow(p); }
void SdlDeleter::operator()(SDL_Surface* p) const { SDL_FreeSurface(p); }
void SdlDeleter::operator()(TTF_Font* p) const { TTF_CloseFont(p); }

}  // namespace hb
