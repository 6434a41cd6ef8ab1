// Lifetime counters of the player's activity (ads shown, clicked and finished, songs started and
// ended, purchases, time in the app, play time), kept in the preference store under the keys below
// and mirrored to Firebase analytics as user properties. Lives on the persistent services object
// (with GlobalData); the first tracker created registers itself, later ones remove themselves.
//
//   UserPropertiesTracker::Instance()     the registered tracker, or null (logged as an error)
//   tracker->AddInterstitialShowCount()   stored count + 1, reported, stored
//
// Times are measured on the engine's real-time clock (seconds since start-up); "unset" is an empty
// optional where a date of zero would be. Time in the app counts from start-up: the first stretch
// runs from there to the first pause or the quit. Main thread only.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/scene/Value.h"

class UserPropertiesTracker : public hb::Component {
 public:
  static constexpr const char* AB = "ab";
  static constexpr const char* UID = "uid";
  static constexpr const char* BANNERADS_CLICK = "bannerads_click";
  static constexpr const char* BANNERADS_SHOW = "bannerads_show";
  static constexpr const char* FULLADS_CLICK = "fullads_click";
  static constexpr const char* FULLADS_FINISH = "fullads_finish";
  static constexpr const char* FULLADS_SHOW = "fullads_show";
  static constexpr const char* VIDEOADS_CLICK = "videoads_click";
  static constexpr const char* VIDEOADS_FINISH = "videoads_finish";
  static constexpr const char* VIDEOADS_SHOW = "videoads_show";
  static constexpr const char* IAPLTV = "iapltv";
  static constexpr const char* LVL = "lvl";
  static constexpr const char* SCREEN = "screen";
  static constexpr const char* SESSION = "session";
  static constexpr const char* SESSION_DURATION = "session_duration";
  static constexpr const char* SONG_BUY = "song_buy";
  static constexpr const char* SONG_END = "song_end";
  static constexpr const char* SONG_START = "song_start";
  static constexpr const char* TOTAL_TIME = "total_time";
  static constexpr const char* PLAY_TIME = "play_time";
  static constexpr const char* CCOL = "ccol";  // reported as "song_end"
  static constexpr const char* COWN = "cown";  // reported as "song_start"
  static constexpr const char* SCOL = "scol";  // reported as "total_time"
  static constexpr const char* SOWN = "sown";  // reported as "play_time"

  static UserPropertiesTracker* Instance();
  static bool IsInstanceValid() { return static_cast<bool>(instance); }  // without the error line

  bool SetProperty(const std::string& key, const hb::Value& value);  // false for a key outside the table
  int GetCachedInt(const std::string& key) const;
  float GetCachedFloat(const std::string& key) const;
  void CacheInt(const std::string& key, int value);
  void CacheFloat(const std::string& key, float value);
  void CacheString(const std::string& key, const std::string& value);

  void SetABTestting(const std::string& ABValue);
  void SetUID(const std::string& value);
  void SetLevel(int level);
  void AddScreen(const std::string& screen);
  void AddSessionDuration(int timeDuration);
  void AddInterstitialClickCount() { CountOneMore(FULLADS_CLICK); }
  void AddInterstitialShowCount() { CountOneMore(FULLADS_SHOW); }
  void AddInterstitialFinishCount() { CountOneMore(FULLADS_FINISH); }
  void AddRewardVideoClickCount() { CountOneMore(VIDEOADS_CLICK); }
  void AddRewardVideoShowCount() { CountOneMore(VIDEOADS_SHOW); }
  void AddRewardVideoFinishCount() { CountOneMore(VIDEOADS_FINISH); }
  void AddBannerAdsClickCount() { CountOneMore(BANNERADS_CLICK); }
  void AddBannerAdsShowCount() { CountOneMore(BANNERADS_SHOW); }
  void AddIAPLtvCount() { CountOneMore(IAPLTV); }
  void AddSessionCount() { CountOneMore(SESSION); }
  void AddSongBuy() { CountOneMore(SONG_BUY); }
  void AddSownCount() { CountOneMore(SOWN); }
  void AddSongStart();  // counts, then starts the song clock
  void AddSongEnd();    // counts, then adds the song's play time
  void AddTotalPlayTime(float value) { AddSeconds(TOTAL_TIME, value); }
  void AddTimeSP(float value) { AddSeconds(PLAY_TIME, value); }
  // Play time is handed over as it is played and added to "play_time" once, at the song's end or
  // by UpdateTotalTimeSP (a lost or abandoned run).
  void AddPlayTimePass(float time) { playTimePassed += time; }
  void UpdateTotalPlayTime();
  void UpdateTotalTimeSP() { AddPassedPlayTime(); }

  double GetDiffTotalDateTime();  // seconds since the last measurement; 0 (and starts) when unset
  double GetDiffPlayDateTime();

  void Awake() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

 private:
  void CountOneMore(const std::string& key);
  void AddSeconds(const std::string& key, float value);
  void AddPassedPlayTime();
  static double Now();

  static inline hb::Ref<UserPropertiesTracker> instance;
  std::map<std::string, std::string, std::less<>> keyMap;
  std::optional<double> curTotalTime;
  std::optional<double> curPlayTime;
  float playTimePassed = 0;
};
