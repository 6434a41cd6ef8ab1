// How loud a piece of music is as the synthesiser plays it, and the gain that brings it to the
// level every song is played at. The build measures each song's music (tools/songs,
// hopbeat-loudness) and writes the figures beside it, "<name>.loudness.json" next to
// "<name>.mid"; loading the music (AudioSystem::LoadMidiClipFile) applies the gain, so every song
// is heard at the same loudness and the player's music volume works on top of it.
//
//   MusicLoudness::For(gainDb, measured, truePeak)   the figures and the gain that meets the target
//   MusicLoudness::FileBeside(music)                 the path of a music file's figures
//   MusicLoudness::Read(path) / ToJson()             the file, or nothing when it is absent or unreadable
//   Gain()                                           the linear factor of gainDb
//
// Levels follow EBU R128: loudness in LUFS (integrated, gated), peaks in dBTP (true peak, 4x
// oversampled). The target leaves headroom for the effects mixed on top of the music.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace hb {

struct MusicLoudness {
  static constexpr double kTargetLufs = -16.0;
  static constexpr double kPeakCeilingDbtp = -1.0;
  static constexpr std::uint64_t kMaxFileBytes = 64 * 1024;  // the figures file is a few numbers

  double loudnessLufs = 0;  // as rendered without the gain
  double truePeakDbtp = 0;  // as rendered without the gain
  double gainDb = 0;        // applied when the music is loaded

  // The gain that takes `loudness` to kTargetLufs, lowered where that would push the true peak
  // past kPeakCeilingDbtp (such music then plays a little quieter than the others).
  static MusicLoudness For(double loudness, double truePeak);
  static std::filesystem::path FileBeside(const std::filesystem::path& music);
  static std::optional<MusicLoudness> Read(const std::filesystem::path& path);
  std::string ToJson() const;

  float Gain() const;
  double HeardLufs() const { return loudnessLufs + gainDb; }
  double HeardPeakDbtp() const { return truePeakDbtp + gainDb; }
};

}  // namespace hb
