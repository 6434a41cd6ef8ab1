// The player's own settings, kept in the preference store: fullscreen, music and effects volume,
// the audio offset, how the arrow keys steer, and reduced flashing. Reads clamp to the valid range and fall back to the
// default for a value that is missing, of another type or not a number, so a damaged store never reaches the mixer.
//
//   PlayerSettings::MusicVolume(prefs)          0..1, default 1
//   PlayerSettings::SetAudioOffsetMs(prefs, 40)  stored clamped to -300..300
//   PlayerSettings::StoredFullscreen(dataDir)   read before the engine (and its store) exists
#pragma once

#include <filesystem>

namespace hb {
class Preferences;
}

class PlayerSettings {
 public:
  static constexpr const char* kFullscreenKey = "hopbeat.fullscreen";         // int 0/1
  static constexpr const char* kMusicVolumeKey = "hopbeat.music_volume";      // float 0..1
  static constexpr const char* kEffectsVolumeKey = "hopbeat.effects_volume";  // float 0..1
  // int ms; positive: the player hears the music later than the device reports.
  static constexpr const char* kAudioOffsetKey = "hopbeat.audio_offset_ms";
  // int 0/1: 0 the arrow keys drag a virtual pointer while held; 1 each press steps the spread to
  // the next column's.
  static constexpr const char* kKeySteeringKey = "hopbeat.key_steering";
  // int, the rendering quality level's index; absent until the player picks one (the engine's
  // default level holds until then).
  static constexpr const char* kQualityKey = "hopbeat.quality";
  // int 0/1: 1 draws no glow and no flash on a landing, for players troubled by flashing light.
  static constexpr const char* kReduceFlashingKey = "hopbeat.reduce_flashing";
  static constexpr int kMinOffsetMs = -300;
  static constexpr int kMaxOffsetMs = 300;

  static bool Fullscreen(const hb::Preferences& prefs);
  static void SetFullscreen(hb::Preferences& prefs, bool on);
  static float MusicVolume(const hb::Preferences& prefs);
  static void SetMusicVolume(hb::Preferences& prefs, float volume);
  static float EffectsVolume(const hb::Preferences& prefs);
  static void SetEffectsVolume(hb::Preferences& prefs, float volume);
  static int AudioOffsetMs(const hb::Preferences& prefs);
  static void SetAudioOffsetMs(hb::Preferences& prefs, int ms);
  static bool KeySteps(const hb::Preferences& prefs);
  static void SetKeySteps(hb::Preferences& prefs, bool on);
  static bool ReduceFlashing(const hb::Preferences& prefs);
  static void SetReduceFlashing(hb::Preferences& prefs, bool on);

  static float ClampVolume(float volume);  // 0..1; not a number reads as the default 1
  static int ClampOffsetMs(int ms);
  // The stored quality level, or -1 when the player never picked one.
  static int Quality(const hb::Preferences& prefs);
  static void SetQuality(hb::Preferences& prefs, int level);

  // The fullscreen choice stored in a data folder's "prefs.db", for opening the window in that
  // mode before the engine starts; false when there is no store yet (none is created).
  static bool StoredFullscreen(const std::filesystem::path& dataFolder);
};
