/*
 * Keeps running totals by reading the stored value, adding to it, sending the sum to Firebase as a
 * user property and writing it back. CountOneMore does this for integer counts and AddSeconds for
 * durations, and both send through SetProperty, which accepts only keys that Awake has put in
 * keyMap. Time in the app comes from differences against curTotalTime, taken at pause, at quit and
 * in UpdateTotalPlayTime, while song time gathers in playTimePassed until AddPassedPlayTime moves
 * it into the stored total.
 */
#include "services/UserPropertiesTracker.h"

#include "platform/io/Log.h"
#include "platform/io/PlayerPrefs.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "platform/sdk/FirebaseSdk.h"
#include "utils/Development.h"

UserPropertiesTracker* UserPropertiesTracker::Instance() {
  if (UserPropertiesTracker* tracker = instance.Get()) return tracker;
  hb::Log::Error("InterstitialManager instance is null, is this an error?");
  return nullptr;
}

void UserPropertiesTracker::Awake() {
  if (instance && instance.Get() != this) {
    hb::Destroy(*this);  // its scene object stays
    return;
  }
  instance = this;
  curTotalTime = 0.0;  // start-up on the real-time clock
  // keyMap pairs the key a caller passes with the property name Firebase receives. For these the
  // two are the same; the four added below report under another key's name.
  for (const char* key : {AB,
                          UID,
                          BANNERADS_CLICK,
                          BANNERADS_SHOW,
                          FULLADS_CLICK,
                          FULLADS_FINISH,
                          FULLADS_SHOW,
                          VIDEOADS_CLICK,
                          VIDEOADS_FINISH,
                          VIDEOADS_SHOW,
                          IAPLTV,
                          LVL,
                          SCREEN,
                          SESSION,
                          SESSION_DURATION,
                          SONG_BUY,
                          SONG_END,
                          SONG_START,
                          TOTAL_TIME,
                          PLAY_TIME})
    keyMap.emplace(key, key);
  keyMap.emplace(CCOL, SONG_END);
  keyMap.emplace(COWN, SONG_START);
  keyMap.emplace(SCOL, TOTAL_TIME);
  keyMap.emplace(SOWN, PLAY_TIME);
}

// Only reports; storing is left to the caller. A key missing from keyMap is logged and refused, so
// a new property needs an entry in Awake before it can reach Firebase.
bool UserPropertiesTracker::SetProperty(const std::string& key, const hb::Value& value) {
  auto found = keyMap.find(key);
  if (found == keyMap.end()) {
    hb::Log::Error(GetGameObject().Name() + " you are not init for this key, and it not be tracked!");
    return false;
  }
  std::string text = hb::ValueText(value);
  Velvora::Utils::Development::Log("UserPropertiesTracker [" + key + "] : " + text, hb::LogType::Log);
  hb::sdk::FirebaseSdk::Current().SetUserProperty(found->second, text);
  return true;
}

int UserPropertiesTracker::GetCachedInt(const std::string& key) const { return hb::PlayerPrefs::GetInt(key, 0); }
float UserPropertiesTracker::GetCachedFloat(const std::string& key) const { return hb::PlayerPrefs::GetFloat(key, 0); }
void UserPropertiesTracker::CacheInt(const std::string& key, int value) { hb::PlayerPrefs::SetInt(key, value); }
void UserPropertiesTracker::CacheFloat(const std::string& key, float value) { hb::PlayerPrefs::SetFloat(key, value); }
void UserPropertiesTracker::CacheString(const std::string& key, const std::string& value) {
  hb::PlayerPrefs::SetString(key, value);
}

void UserPropertiesTracker::SetABTestting(const std::string& ABValue) { SetProperty(AB, ABValue); }
void UserPropertiesTracker::SetUID(const std::string& value) { SetProperty(UID, value); }
void UserPropertiesTracker::SetLevel(int level) { SetProperty(LVL, level); }
void UserPropertiesTracker::AddScreen(const std::string& screen) { SetProperty(SCREEN, screen); }
void UserPropertiesTracker::AddSessionDuration(int timeDuration) { SetProperty(SESSION_DURATION, timeDuration); }

// A key never stored reads as 0, so the first call reports and stores 1, the next 2.
void UserPropertiesTracker::CountOneMore(const std::string& key) {
  int n = GetCachedInt(key) + 1;
  SetProperty(key, n);
  CacheInt(key, n);
}

// The same sequence for seconds: 12.5 stored plus 30 reports and stores 42.5.
void UserPropertiesTracker::AddSeconds(const std::string& key, float value) {
  float t = GetCachedFloat(key) + value;
  SetProperty(key, t);
  CacheFloat(key, t);
}

// Clearing playTimePassed drops play time not yet moved to the total, so an abandoned run has to
// go through UpdateTotalTimeSP before the next song starts. curPlayTime serves GetDiffPlayDateTime
// and does not feed "play_time".
void UserPropertiesTracker::AddSongStart() {
  CountOneMore(SONG_START);
  curPlayTime = Now();
  playTimePassed = 0;
}

void UserPropertiesTracker::AddSongEnd() {
  CountOneMore(SONG_END);
  AddPassedPlayTime();
}

// After 90 s of play handed over, the first call adds 90 and a second one adds 0.
void UserPropertiesTracker::AddPassedPlayTime() {
  AddTimeSP(playTimePassed);
  playTimePassed = 0;  // added once
}

void UserPropertiesTracker::UpdateTotalPlayTime() { AddTotalPlayTime(static_cast<float>(GetDiffTotalDateTime())); }

double UserPropertiesTracker::Now() { return hb::Time::RealtimeSinceStartup(); }

double UserPropertiesTracker::GetDiffTotalDateTime() {
  double now = Now();
  // Tests for an empty optional, not for the number zero: the 0.0 set in Awake counts as a mark,
  // so a first call at 60 s returns 60.
  if (!curTotalTime) {
    curTotalTime = now;
    return 0;
  }
  double diff = now - *curTotalTime;
  curTotalTime = now;
  return diff;
}

double UserPropertiesTracker::GetDiffPlayDateTime() {
  double now = Now();
  if (!curPlayTime) {
    curPlayTime = now;
    return 0;
  }
  double diff = now - *curPlayTime;
  curPlayTime = now;
  return diff;
}

// Pausing adds the stretch since the last mark; resuming moves the mark without adding, which
// keeps the time between them out. Pause at 60 s, resume at 100 s and quit at 130 s add 60 and 30,
// so 90 in all.
void UserPropertiesTracker::OnApplicationPause(bool paused) {
  if (paused)
    AddTotalPlayTime(static_cast<float>(GetDiffTotalDateTime()));
  else
    curTotalTime = Now();
}

void UserPropertiesTracker::OnApplicationQuit() { AddTotalPlayTime(static_cast<float>(GetDiffTotalDateTime())); }
