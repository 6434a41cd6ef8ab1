// The General MIDI SoundFont the tests and the benchmarks synthesise with (Debian's
// timgm6mb-soundfont, installed by the setup step). Tests that need it skip when it is missing.
#pragma once

#include <filesystem>

namespace hb::test {

inline constexpr const char* kSoundFont = "/usr/share/sounds/sf2/TimGM6mb.sf2";

inline bool HaveSoundFont() { return std::filesystem::is_regular_file(kSoundFont); }

}  // namespace hb::test
