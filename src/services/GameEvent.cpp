/*
 * Reports song events through one reused parameter map. FillSong empties it and writes the song's
 * three texts, SongResult and SongFail add play time and score, and Send passes its address to the
 * router. Reuse works because the router is done with the map when LogEvent returns. SongStart and
 * SongEnd also update the user properties, after their event has been sent.
 */
#include "services/GameEvent.h"

#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "services/AnalyticService.h"
#include "services/AnalyticsEventConst.h"
#include "services/FirebaseManager.h"
#include "services/UserPropertiesTracker.h"

void GameEvent::Awake() {
  _instance.Claim(*this);
  ConfigABTest();  // reaches FirebaseManager early, creating it when the scene has none
}

std::string GameEvent::ConfigABTest() { return FirebaseManager::Instance()->GetStringValueRemoteConfig("option_map"); }

// Must run before any other Set, since it clears the map. Without the clearing, a SongStart after
// a SongResult would still carry the previous song's playtime.
void GameEvent::FillSong(const std::string& name, const std::string& id, const std::string& unlock) {
  allParamsDics.Clear();
  allParamsDics.Set("item_name", name);
  allParamsDics.Set("id", id);
  allParamsDics.Set("unlock", unlock);
}

// Sends whatever the map holds at this moment; with no router the event is dropped, not queued.
void GameEvent::Send(const char* eventName) {
  if (AnalyticService* router = AnalyticService::instance())
    router->LogEvent(eventName, &allParamsDics, ANALYTIC_MODULE::ALL_EXCLUDE_APPSFLYER);
}

// A missing tracker has already been reported by its accessor; the song events still go out.
void GameEvent::SongStart(const std::string& name, const std::string& id, const std::string& unlock) {
  FillSong(name, id, unlock);
  Send(AnalyticsEventConst::song_start);
  if (UserPropertiesTracker* tracker = UserPropertiesTracker::Instance()) tracker->AddSongStart();
}

void GameEvent::SongEnd(const std::string& name, const std::string& id, const std::string& unlock) {
  FillSong(name, id, unlock);
  Send(AnalyticsEventConst::song_end);
  if (UserPropertiesTracker* tracker = UserPropertiesTracker::Instance()) tracker->AddSongEnd();
}

void GameEvent::SongResult(const std::string& name, const std::string& id, const std::string& unlock, float playtime,
                           int score) {
  FillSong(name, id, unlock);
  allParamsDics.Set("playtime", playtime);
  allParamsDics.Set("socre", score);
  Send(AnalyticsEventConst::song_result);
}

void GameEvent::SongFail(const std::string& name, const std::string& id, const std::string& unlock, float playtime,
                         int score) {
  FillSong(name, id, unlock);
  allParamsDics.Set("playtime", playtime);
  allParamsDics.Set("socre", score);
  Send(AnalyticsEventConst::song_fail);
}
