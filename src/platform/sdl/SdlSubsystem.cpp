/*
 * Failure to open is kept as a flag and a text, not thrown.
 */
#include "platform/sdl/SdlSubsystem.h"

#include <SDL.h>
#include <SDL_ttf.h>

namespace hb {

SdlSubsystem::SdlSubsystem(Kind kind, std::uint32_t flags) : kind_(kind), flags_(flags) {
  if (kind_ == Kind::Sdl) {
    ok_ = SDL_InitSubSystem(flags_) == 0;
    if (!ok_) error_ = SDL_GetError();
  } else {
    ok_ = TTF_Init() == 0;
    if (!ok_) error_ = TTF_GetError();
  }
}

SdlSubsystem::~SdlSubsystem() {
  // After a failed open, quitting could release a count that another owner holds.
  if (!ok_) return;
  if (kind_ == Kind::Sdl)
    SDL_QuitSubSystem(flags_);
  else
    TTF_Quit();
}

}  // namespace hb
