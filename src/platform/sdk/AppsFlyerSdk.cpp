/*
 * Records attribution calls as JSON entries and can be told to fail. Each recording call goes
 * through MaybeFail first, so a scripted failure throws before any state changes or any entry is
 * written. Only initSDK sets the started flag that trackRichEvent needs.
 */
#include "platform/sdk/AppsFlyerSdk.h"

#include <stdexcept>

#include "platform/scene/Engine.h"

namespace hb::sdk {

AppsFlyerSdk::AppsFlyerSdk() : record_("appsflyer", Engine::Current().PersistentDataPath()) {}

AppsFlyerSdk& AppsFlyerSdk::Current() { return Engine::Current().Facility<AppsFlyerSdk>(); }

void AppsFlyerSdk::MaybeFail(const char* call) {
  // Each failure uses up one count: after FailNextCalls(2) two calls throw and the third goes
  // through.
  if (failCalls_ <= 0) return;
  --failCalls_;
  throw std::runtime_error(std::string("AppsFlyer ") + call + " failed (scripted failure)");
}

void AppsFlyerSdk::setAppsFlyerKey(const std::string& key) {
  MaybeFail("setAppsFlyerKey");
  devKey_ = key;
  record_.Append({{"call", "setAppsFlyerKey"}, {"dev_key_set", !key.empty()}});
}

void AppsFlyerSdk::setAppID(const std::string& appId) {
  MaybeFail("setAppID");
  record_.Append({{"call", "setAppID"}, {"app_id", appId}});
}

void AppsFlyerSdk::initSDK(const std::string& devKey) {
  MaybeFail("initSDK");
  devKey_ = devKey;
  started_ = true;
  record_.Append({{"call", "initSDK"}, {"dev_key_set", !devKey.empty()}});
}

void AppsFlyerSdk::getConversionData(const std::string& callbackObjectName) {
  MaybeFail("getConversionData");
  record_.Append({{"call", "getConversionData"}, {"callback_object", callbackObjectName}});
}

void AppsFlyerSdk::trackAppLaunch() {
  MaybeFail("trackAppLaunch");
  record_.Append({{"call", "trackAppLaunch"}});
}

void AppsFlyerSdk::trackRichEvent(const std::string& eventName, const Values& values) {
  MaybeFail("trackRichEvent");
  // Comes after MaybeFail, so an event dropped before the start can still use up a scripted
  // failure.
  if (!started_) return;
  nlohmann::ordered_json params = nlohmann::ordered_json::object();
  // A repeated key keeps its first place and takes the last value.
  for (const auto& [key, value] : values) params[key] = value;
  record_.Append({{"event", eventName}, {"params", std::move(params)}});
}

}  // namespace hb::sdk
