/*
 * Finds the read-only data by probing the disk relative to the paths given; the probes take an
 * error code, so a failed look counts as "not there" instead of throwing.
 */
#include "app/InstallLayout.h"

#include <system_error>

#include "platform/audio/AudioSystem.h"

namespace hb::app {

std::filesystem::path AssetsFor(const std::filesystem::path& executable) {
  std::filesystem::path beside = executable.parent_path() / "assets" / "StreamingAssets";
  std::filesystem::path installed = executable.parent_path().parent_path() / "share" / "hopbeat" / "StreamingAssets";
  std::error_code ec;
  // With neither folder present the build path comes back, so the result may not exist.
  if (!std::filesystem::is_directory(beside, ec) && std::filesystem::is_directory(installed, ec)) return installed;
  return beside;
}

std::string SoundFontFor(const std::filesystem::path& assetsDir) {
  // Without this, "dir/" would have "dir" as its parent and the link would be sought inside the
  // folder.
  const std::filesystem::path folder = assetsDir.has_filename() ? assetsDir : assetsDir.parent_path();  // "dir/" too
  const std::filesystem::path link = folder.parent_path() / "TimGM6mb.sf2";
  std::error_code ec;
  if (std::filesystem::exists(link, ec)) return link.string();  // follows the link to its file
  return hb::AudioSettings{}.soundFontPath;
}

}  // namespace hb::app
