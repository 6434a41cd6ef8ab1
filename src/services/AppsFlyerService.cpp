#include "services/AppsFlyerService.h"

#include <string>

#include "platform/io/Log.h"
#include "platform/scene/Application.h"
#include "platform/sdk/AppsFlyerSdk.h"
#include "services/AnalyticService.h"
#include "services/GameInitialManager.h"

AppsFlyerService* AppsFlyerService::Instance() {
  if (AppsFlyerService* service = instance.Get()) return service;
  hb::Log::Error("InterstitialManager instance is null, is this an error?");
  return nullptr;
}

void AppsFlyerService::Awake() {
  if (instance && instance.Get() != this)
    hb::Destroy(*this);
  else
    instance = this;
}

// No step is guarded: an SDK exception ends Init where it happens and the router's AppsFlyer path
// stays closed. Without settings (only when called outside the bootstrap) the key is empty.
void AppsFlyerService::Init() {
  hb::Log::Info("Appsflyer Init:");
  const Velvora::Utils::InitialSettingData* settings = GameInitialManager::Instance()->InitSettingData();
  const std::string devKey = settings ? settings->appsflyer_dev_key : std::string();
  hb::sdk::AppsFlyerSdk& sdk = hb::sdk::AppsFlyerSdk::Current();
  sdk.setAppsFlyerKey(devKey);
  sdk.setAppID(hb::Application::Identifier());
  sdk.initSDK(devKey);
  sdk.getConversionData("StartUp");
  sdk.trackAppLaunch();
  AnalyticService::Instance()->IsInitAppFlyerSuccess(true);
  sdk.trackRichEvent("af_open_session", {{"af_count", "1"}});
}
