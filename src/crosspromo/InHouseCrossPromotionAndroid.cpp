/*
 * Passes the coordinator's requests to the plug-in's static Java methods and turns plug-in texts
 * into provider events. The coordinator activates the plug-in, subscribes to the events and then
 * starts Initialize, which reads the advertising id and key back from the coordinator. Show
 * requests return nothing about the outcome; that arrives later as a report, either here through
 * LogEvent or at the coordinator.
 */
#include "crosspromo/InHouseCrossPromotionAndroid.h"

#include "crosspromo/InHouseCrossPromotionHelper.h"
#include "platform/io/Log.h"
#include "platform/scene/Application.h"

namespace Velvora::CrossPromotion {
namespace {

const std::string kPrefix = "[CrossPromotion: ] ";

}  // namespace

// Replaces the held class wrapper on every call. Exceptions are not caught here: Initialize
// swallows them, while a show request lets them reach the coordinator, which logs them.
void InHouseCrossPromotionAndroid::Call(const char* method, const std::vector<std::string>& args) {
  javaClass.emplace(PackageClassName);
  javaClass->CallStatic(method, args);
}

void InHouseCrossPromotionAndroid::ActiveUnity(const std::string& parmas) {
  // The string carries the channel's secret key; the log shows it redacted.
  hb::Log::Info(kPrefix + "ActiveUnity " + InHouseCrossPromotionHelper::RedactParams(parmas));
  hb::sdk::AndroidJavaClass(PackageClassName).CallStaticInt("ActiveUnity", {parmas});
}

hb::Routine InHouseCrossPromotionAndroid::Initialize() {
  hb::Log::Info(kPrefix + "Init 0 ");
  initialized = false;
  try {
    hb::Log::Info(kPrefix + "Init ");
    // The id and key come from the coordinator, which must have stored the advertising id before
    // this routine runs.
    InHouseCrossPromotionHelper* helper = InHouseCrossPromotionHelper::Instance();
    Call("SetAdsId", {helper->GetAdsId()});
    Call("InitialAds", {helper->GetSecretKey()});
  } catch (const std::exception&) {
    // A plug-in that cannot be reached must not stop the game; the provider still counts as set up.
  }
  OnEnabled();
  // Set even after a failed call, so the two ready checks mean that set-up has run, not that an ad
  // is loaded.
  initialized = true;
  co_await hb::WaitForSeconds{1.0f};
}

void InHouseCrossPromotionAndroid::ShowInterstitial() {
  hb::Log::Info(kPrefix + "show intertitial ads ");
  Call("ShowIntertitialAds");
}

void InHouseCrossPromotionAndroid::ShowRewardVideo() {
  hb::Log::Info(kPrefix + "show reward video ads ");
  Call("ShowRewardAds");
}

void InHouseCrossPromotionAndroid::ShowBanner() {
  hb::Log::Info(kPrefix + "show banner ads ");
  Call("ShowBannerAds");
}

// Matches the whole text, so a report with anything added is logged and raises no event. The four
// texts repeat constants of InHouseEventCallback and must change together with them.
void InHouseCrossPromotionAndroid::LogEvent(const std::string& eventData) {
  hb::Log::Info(kPrefix + "callback from Android " + eventData);
  if (eventData == "videoads_end") OnRewardVideoEndedJni();
  if (eventData == "videoads_close") OnRewardVideoClosedJni();
  if (eventData == "fullads_end") OnIntertitialEndJni();
  if (eventData == "fullads_close") OnIntertitialClosedJni();
}

void InHouseCrossPromotionAndroid::OnRewardVideoEndedJni() {
  hb::Log::Info(kPrefix + "OnRewardVideoEnded");
  OnRewardedVideoAdEnded.Invoke();
}

void InHouseCrossPromotionAndroid::OnRewardVideoClosedJni() {
  hb::Log::Info(kPrefix + "OnRewardVideoClosed");
  OnRewardVideoClosed.Invoke();
}

void InHouseCrossPromotionAndroid::OnIntertitialEndJni() {
  hb::Log::Info(kPrefix + "OnIntertitialEnd");
  OnInterstitialEnd.Invoke();
}

void InHouseCrossPromotionAndroid::OnIntertitialClosedJni() {
  hb::Log::Info(kPrefix + "OnIntertitialClosed");
  OnInterstitialClosed.Invoke();
}

void InHouseCrossPromotionAndroid::SetCurrentBundleId() {
  hb::sdk::AndroidJavaClass(PackageClassName).CallStatic("SetCurrentBundleId", {hb::Application::Identifier() + ";"});
}

void InHouseCrossPromotionAndroid::SetCurrentAppName() {
  hb::sdk::AndroidJavaClass(PackageClassName).CallStatic("SetCurrentAppName", {hb::Application::ProductName()});
}

void InHouseCrossPromotionAndroid::SetCurrentVersion() {
  hb::sdk::AndroidJavaClass(PackageClassName).CallStatic("SetCurrentVersion", {hb::Application::Version()});
}

void InHouseCrossPromotionAndroid::ActiveLog(bool /*isShow*/) { SetCurrentBundleId(); }

}  // namespace Velvora::CrossPromotion
