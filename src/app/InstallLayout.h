// Where the program finds what it reads. A build folder keeps the streaming assets beside the
// executable (<build>/assets/StreamingAssets); an installed prefix keeps them under
// <prefix>/share/hopbeat/StreamingAssets, the executable being <prefix>/bin/hopbeat. Either way
// the SoundFont link lies next to the StreamingAssets folder. Nothing is ever written there.
#pragma once

#include <filesystem>
#include <string>

namespace hb::app {

// The streaming-assets folder for a program at `executable`: the build folder's when it exists,
// else the installed prefix's.
std::filesystem::path AssetsFor(const std::filesystem::path& executable);
// The SoundFont beside `assetsDir` when there is one, else Debian's General MIDI SoundFont.
std::string SoundFontFor(const std::filesystem::path& assetsDir);

}  // namespace hb::app
