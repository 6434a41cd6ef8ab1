/*
 * Wraps a preference store, passed in by the caller, in typed getter and setter pairs, and holds
 * no state of its own. Volumes and the offset go through the same clamp when read and when
 * written, so a value changed outside these setters is still brought into range. StoredFullscreen
 * is the exception that opens a store itself, read-only, and then uses the ordinary getter.
 */
#include "settings/PlayerSettings.h"

#include <algorithm>
#include <cmath>
#include <system_error>

#include "platform/io/Preferences.h"

// NaN is tested first because its comparisons are all false, so std::clamp would not bring it into
// range.
float PlayerSettings::ClampVolume(float volume) { return std::isnan(volume) ? 1.0f : std::clamp(volume, 0.0f, 1.0f); }

int PlayerSettings::ClampOffsetMs(int ms) { return std::clamp(ms, kMinOffsetMs, kMaxOffsetMs); }

// Any non-zero number counts as on here, while KeySteps and ReduceFlashing accept exactly 1: a
// stored 2 is on for this switch and off for those.
bool PlayerSettings::Fullscreen(const hb::Preferences& prefs) { return prefs.GetInt(kFullscreenKey, 0) != 0; }

void PlayerSettings::SetFullscreen(hb::Preferences& prefs, bool on) { prefs.SetInt(kFullscreenKey, on ? 1 : 0); }

float PlayerSettings::MusicVolume(const hb::Preferences& prefs) {
  return ClampVolume(prefs.GetFloat(kMusicVolumeKey, 1));
}

void PlayerSettings::SetMusicVolume(hb::Preferences& prefs, float volume) {
  prefs.SetFloat(kMusicVolumeKey, ClampVolume(volume));
}

float PlayerSettings::EffectsVolume(const hb::Preferences& prefs) {
  return ClampVolume(prefs.GetFloat(kEffectsVolumeKey, 1));
}

void PlayerSettings::SetEffectsVolume(hb::Preferences& prefs, float volume) {
  prefs.SetFloat(kEffectsVolumeKey, ClampVolume(volume));
}

int PlayerSettings::AudioOffsetMs(const hb::Preferences& prefs) {
  return ClampOffsetMs(prefs.GetInt(kAudioOffsetKey, 0));
}

void PlayerSettings::SetAudioOffsetMs(hb::Preferences& prefs, int ms) {
  prefs.SetInt(kAudioOffsetKey, ClampOffsetMs(ms));
}

bool PlayerSettings::KeySteps(const hb::Preferences& prefs) { return prefs.GetInt(kKeySteeringKey, 0) == 1; }

void PlayerSettings::SetKeySteps(hb::Preferences& prefs, bool on) { prefs.SetInt(kKeySteeringKey, on ? 1 : 0); }

bool PlayerSettings::ReduceFlashing(const hb::Preferences& prefs) { return prefs.GetInt(kReduceFlashingKey, 0) == 1; }

void PlayerSettings::SetReduceFlashing(hb::Preferences& prefs, bool on) {
  prefs.SetInt(kReduceFlashingKey, on ? 1 : 0);
}

int PlayerSettings::Quality(const hb::Preferences& prefs) {
  // A stored negative level is raised to 0, so -1 can only mean that the key is absent.
  return prefs.HasKey(kQualityKey) ? std::max(0, prefs.GetInt(kQualityKey, 0)) : -1;
}

void PlayerSettings::SetQuality(hb::Preferences& prefs, int level) { prefs.SetInt(kQualityKey, std::max(0, level)); }

// The store is only looked at here, before the engine opens the same file for the run.
bool PlayerSettings::StoredFullscreen(const std::filesystem::path& dataFolder) {
  const std::filesystem::path file = dataFolder / "prefs.db";
  std::error_code ec;
  // The error_code overload reports a file system failure without throwing, so a missing file, a
  // folder of that name or a failed lookup all end as false.
  if (!std::filesystem::is_regular_file(file, ec)) return false;
  // Read before the game has taken the data folder, which may be another game's: only read.
  return Fullscreen(hb::Preferences::ReadOnly(file));
}
