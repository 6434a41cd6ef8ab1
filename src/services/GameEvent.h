// The game's song events and its A/B option: the level flow reports song starts, wins, results and
// failures here, which go to the analytics router (ALL_EXCLUDE_APPSFLYER) with the song's name, id
// and unlock text (and play time and score for results and failures), and count in the user
// properties. The first GameEvent created registers itself; a later one destroys its object.
//
//   GameEvent::Instance()->SongResult("Song A", "12", "rank", 35.5f, 870);
//   GameEvent::Instance()->ConfigABTest()     the remote-configuration text "option_map"
//
// Main thread only.
#pragma once

#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/scene/Value.h"
#include "utils/SceneInstance.h"

class GameEvent : public hb::Component {
 public:
  static GameEvent* Instance() { return _instance.Get(); }

  std::string ConfigABTest();
  void SongStart(const std::string& name, const std::string& id, const std::string& unlock);
  void SongEnd(const std::string& name, const std::string& id, const std::string& unlock);
  void SongResult(const std::string& name, const std::string& id, const std::string& unlock, float playtime, int score);
  void SongFail(const std::string& name, const std::string& id, const std::string& unlock, float playtime, int score);

  void Awake() override;
  void OnDestroy() override { _instance.Release(*this); }

 private:
  void Send(const char* eventName);
  void FillSong(const std::string& name, const std::string& id, const std::string& unlock);

  static inline Velvora::Utils::SceneInstance<GameEvent> _instance;
  hb::ValueMap allParamsDics;
};
