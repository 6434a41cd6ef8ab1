// Holds one SDL subsystem (video, events, ...) or the font library open for as long as it lives.
// SDL counts initialisations, so several owners may hold the same subsystem.
#pragma once

#include <cstdint>
#include <string>

namespace hb {

class SdlSubsystem {
 public:
  enum class Kind { Sdl, Fonts };
  // `flags` are SDL_INIT_* flags for Kind::Sdl and ignored for Kind::Fonts.
  SdlSubsystem(Kind kind, std::uint32_t flags);
  ~SdlSubsystem();
  SdlSubsystem(const SdlSubsystem&) = delete;
  SdlSubsystem& operator=(const SdlSubsystem&) = delete;

  bool Ok() const { return ok_; }
  const std::string& Error() const { return error_; }  // why it failed to open

 private:
  Kind kind_;
  std::uint32_t flags_;
  bool ok_ = false;
  std::string error_;
};

}  // namespace hb
