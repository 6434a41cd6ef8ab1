// The service bootstrap: starts every outside service once per run from the build's settings text.
// Lives on the persistent services object of the boot scene (with GlobalData).
//
// When it starts: parse the settings into InitialSettingData, create the main-thread queue, start
// the Firebase dependency check, hide the developer console; 0.1 s later switch the development log,
// show the console when the settings ask for it, and start the ad coordinator, attribution and
// in-app purchases, in that order. A missing, unreadable or non-object settings text starts none of
// those three and says so once on the warning log. When Firebase is ready it sets the
// remote-configuration defaults; when a fetch ends it logs the values read.
//
//   GameInitialManager::Instance()->InitSettingData()   the settings, or null when none were read
//
// settingJson is the settings text itself (the boot scene reads the file into it); empty when no
// settings asset was given. Main thread only.
#pragma once

#include <optional>
#include <string>

#include "platform/scene/Event.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"
#include "platform/scene/Routine.h"
#include "services/InitialSettingData.h"
#include "utils/SingletonMono.h"

class GameInitialManager : public Velvora::Utils::SingletonMono<GameInitialManager> {
 public:
  std::optional<std::string> settingJson;  // set in the scene
  hb::Ref<hb::GameObject> gmCommand;       // the developer console's root; may be empty

  const Velvora::Utils::InitialSettingData* InitSettingData() const {
    return initSettingData ? &*initSettingData : nullptr;
  }
  void ShowGM(bool isShow);
  void ShowLog(const std::string& log);
  bool IsCanShowLog() const;

  void CheckFirebaseDependencyFinish(bool result);
  void OnRemoteConfigFetchComplete(bool result);

  void OnEnable() override;
  void OnDisable() override;
  void Start() override;

 private:
  hb::Routine InitialService();
  void SetDefaultValueForRemoteConfig();

  std::optional<Velvora::Utils::InitialSettingData> initSettingData;
  bool errorConfig = false;
  hb::EventToken dependencyToken_;
  hb::EventToken fetchToken_;
};
