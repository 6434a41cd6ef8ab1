/*
 * Boots the game's services from the settings text. Start parses it, sets the application
 * identity, readies the main-thread queue, starts Firebase and leaves the rest to the
 * InitialService coroutine, which brings up ads, attribution and the store in that order. Firebase
 * reports back through the two events subscribed in OnEnable: the first installs
 * remote-configuration defaults, the second reads the values back into the log.
 */
#include "services/GameInitialManager.h"

#include <exception>
#include <utility>

#include "ads/AdHelper.h"
#include "platform/io/JsonMapper.h"
#include "platform/io/Log.h"
#include "platform/io/Text.h"
#include "platform/scene/Application.h"
#include "platform/sdk/FirebaseSdk.h"
#include "services/AppsFlyerService.h"
#include "services/FirebaseManager.h"
#include "services/IAPService.h"
#include "services/UserPropertiesTracker.h"
#include "utils/Development.h"
#include "utils/DoOnMainThread.h"

using hb::LogType;
using Velvora::Utils::Development;
using Velvora::Utils::InitialSettingData;

// The handlers capture this; resetting the tokens in OnDisable keeps events from reaching a
// disabled bootstrap.
void GameInitialManager::OnEnable() {
  dependencyToken_ = FirebaseManager::onCheckFirebaseDependencyFinish.Subscribe(
      [this](bool result) { CheckFirebaseDependencyFinish(result); });
  fetchToken_ = FirebaseManager::onRemoteConfigFetchComplete.Subscribe(
      [this](bool result) { OnRemoteConfigFetchComplete(result); });
}

void GameInitialManager::OnDisable() {
  dependencyToken_.Reset();
  fetchToken_.Reset();
}

// Missing text, refused text and a parser exception all end in errorConfig. That stops
// InitialService only: the main-thread queue and Firebase are started either way.
void GameInitialManager::Start() {
  if (settingJson) {
    try {
      std::string why;
      initSettingData = hb::JsonMapper::FromJson<InitialSettingData>(*settingJson, &why);
      if (!initSettingData) {
        hb::Log::Error("The settings text is refused: " + why);
        errorConfig = true;
      }
    } catch (const std::exception& e) {
      hb::Log::Error(std::string("Zel GameInitialManager Exception:") + e.what());
      errorConfig = true;
    }
  } else {
    errorConfig = true;
  }
  // Done before the coroutine gets to AppsFlyerService::Init, which passes
  // Application::Identifier() to its SDK.
  if (initSettingData)
    hb::Application::SetIdentity(initSettingData->android_bundle_id, initSettingData->android_build_version,
                                 initSettingData->android_product_name);

  Velvora::Utils::DoOnMainThread::Instance()->Initial();  // before any worker needs it
  FirebaseManager::instance()->Init();
  StartCoroutine(InitialService());
  // Hidden until InitialService, after its wait, applies enable_gm_tool through ShowGM; with bad
  // settings it stays hidden.
  if (gmCommand) gmCommand->SetActive(false);
}

hb::Routine GameInitialManager::InitialService() {
  co_await hb::WaitForSeconds{0.1f};
  if (errorConfig) {
    ShowLog(
        "Zel Cannot Initial any Service dueto Error setting Json, please drag BuildGame/BuildSetting.json to "
        "GameInitialManager->settingJson");
    co_return;
  }
  // Dereferencing is valid only past the errorConfig check: each path in Start that leaves
  // initSettingData empty also sets that flag.
  const InitialSettingData& settings = *initSettingData;
  ShowLog("GameInitialManager:InitialService");
  Development::SetActiveLog(settings.enable_log_analytics);
  ShowGM(settings.enable_gm_tool);
  if (Velvora::Utils::AdHelper* ads = Velvora::Utils::AdHelper::Instance())
    ads->Initialize(settings.ironsrc_android_key, UserPropertiesTracker::Instance());
  // The scene provides the attribution component; without one the accessor has reported it.
  if (AppsFlyerService* appsFlyer = AppsFlyerService::Instance()) appsFlyer->Init();
  // The counts are taken now and captured by value, so the store's late answer can be logged
  // without touching the settings.
  const auto consumable = settings.consumable_product_ids.size();
  const auto nonConsumable = settings.nonconsumable_product_ids.size();
  const auto subscription = settings.subcription_product_ids.size();
  // The store answers whenever it does: the completion checks that the bootstrap is still there.
  auto onInit = [self = hb::Ref<GameInitialManager>(this), consumable, nonConsumable, subscription](bool result) {
    if (!self) return;
    self->ShowLog("InitIAPService:" + hb::ToText(result) + ", comsumable=" + hb::ToText(consumable) +
                  ", non-comsumable=" + hb::ToText(nonConsumable) + ", subcription=" + hb::ToText(subscription));
  };
  IAPService::Instance()->Init(settings.consumable_product_ids, settings.nonconsumable_product_ids,
                               settings.subcription_product_ids, std::move(onInit));
  // Marks that the services have been started, not that they have answered; the store may still
  // call onInit after this line.
  ShowLog("Finish Initilal all third party services");
}

void GameInitialManager::ShowGM(bool isShow) {
  if (gmCommand) gmCommand->SetActive(isShow);
}

void GameInitialManager::ShowLog(const std::string& log) {
  if (IsCanShowLog()) hb::Log::Warning("GameInitialManager->" + log);
}

// Without settings logging counts as on, which is what lets InitialService print its message about
// a bad settings file. FirebaseManager::FinishFetch asks here too.
bool GameInitialManager::IsCanShowLog() const { return !initSettingData || initSettingData->enable_log_analytics; }

void GameInitialManager::CheckFirebaseDependencyFinish(bool result) {
  if (result) SetDefaultValueForRemoteConfig();
}

void GameInitialManager::SetDefaultValueForRemoteConfig() {
  Development::Log("GameInitialManager->SetDefaultValueForRemoteConfig", LogType::Warning);
  // The keys must match those read in OnRemoteConfigFetchComplete letter for letter. The defaults
  // answer for keys that have no activated remote value.
  hb::sdk::FirebaseSdk::Current().SetDefaults({
      {"zel_test_value", std::string("default value")},
      {"default_max_games_between_interstitial_ads", std::int32_t{1}},
      {"delay_in_seconds_between_interstitial_ads", 2.0},
      {"variable_not_setup_in_remote_config", std::string("not setup variable")},
  });
}

// The result is only logged; the reads follow a failed fetch as well. If nothing remote was ever
// activated they yield the defaults, such as 1 for the games between ads and 2.0 for the delay.
void GameInitialManager::OnRemoteConfigFetchComplete(bool result) {
  Development::Log("GameInitialManager->OnRemoteConfigFetchComplete:" + hb::ToText(result), LogType::Warning);
  hb::sdk::FirebaseSdk& sdk = hb::sdk::FirebaseSdk::Current();
  std::string first = sdk.GetValue("zel_test_value").StringValue();
  std::int64_t second = sdk.GetValue("default_max_games_between_interstitial_ads").LongValue();
  double third = sdk.GetValue("delay_in_seconds_between_interstitial_ads").DoubleValue();
  std::string fourth = sdk.GetValue("variable_not_setup_in_remote_config").StringValue();
  Development::Log("Get Remote Config ==>" + first + "," + hb::ToText(second) + "," + hb::ToText(third) + "," + fourth,
                   LogType::Warning);
}
