// Starts the AppsFlyer attribution SDK once per run with the developer key from the settings file,
// reports the app launch and an opening event, then opens the analytics router's AppsFlyer path.
// The first AppsFlyerService created registers itself; later ones remove themselves (their object
// stays). The developer key is never logged.
//
//   AppsFlyerService::Instance()->Init()      from the bootstrap, once
//
// Main thread only.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

class AppsFlyerService : public hb::Component {
 public:
  static AppsFlyerService* Instance();  // null (and an error line) when none is registered
  void Init();
  void Awake() override;

 private:
  static inline hb::Ref<AppsFlyerService> instance;
};
