/*
 * Sends each analytics event to the back-ends its ANALYTIC_MODULE value selects. LogEvent checks
 * the main switch, prints the event if debugging is on, turns the value into three flags and calls
 * one sender per flag. The Firebase and AppsFlyer senders check their own readiness and drop the
 * event when their back-end is not ready. Separate queues hold events passed to StoreFailedEvent;
 * LogEvent does not fill them.
 */
#include "services/AnalyticService.h"

#include <exception>
#include <string>

#include "platform/io/Log.h"
#include "platform/sdk/AppsFlyerSdk.h"
#include "platform/sdk/EngineAnalytics.h"
#include "services/FirebaseManager.h"

namespace {

// BackendsOf fills this by position, so reordering the fields would silently send events to the
// wrong back-end.
struct Backends {
  bool engine = false;
  bool firebase = false;
  bool appsFlyer = false;
};

Backends BackendsOf(ANALYTIC_MODULE type) {
  switch (type) {
    case ANALYTIC_MODULE::UNITY:
      return {true, false, false};
    case ANALYTIC_MODULE::FIREBASE:
      return {false, true, false};
    case ANALYTIC_MODULE::APPSFLYER:
      return {false, false, true};
    // There is no flag for Facebook, so sets that differ only by it give the same answer: values
    // 5, 10 and 11 all mean engine and Firebase.
    case ANALYTIC_MODULE::UNITY_FIREBASE:
    case ANALYTIC_MODULE::UNITY_FACEBOOK_FIREBASE:
    case ANALYTIC_MODULE::ALL_EXCLUDE_APPSFLYER:
      return {true, true, false};
    case ANALYTIC_MODULE::UNITY_APPFLYER:
    case ANALYTIC_MODULE::UNITY_APPFLYER_FACEBOOK:
      return {true, false, true};
    // Engine and Facebook only: Facebook receives nothing, and the engine's analytics is left out
    // too, so the event is printed and goes nowhere. Nothing in the game uses this value.
    case ANALYTIC_MODULE::UNITY_FACEBOOK:
      return {false, false, false};
    case ANALYTIC_MODULE::ALL:
    case ANALYTIC_MODULE::FACEBOOK:
    case ANALYTIC_MODULE::UNITY_FIREBASE_APPSFLYER:
    default:
      return {true, true, true};
  }
}

// The round brackets matter: with braces this would be a two-character string instead of 72 stars.
const std::string kStars(72, '*');

}  // namespace

void AnalyticService::LogEvent(const std::string& customEventName, const hb::ValueMap* eventData,
                               ANALYTIC_MODULE type) {
  // Comes before the debug print, so switching analytics off silences the log as well.
  if (!isEnableAnalytics) return;
  if (isShowDebugLog) {
    hb::Log::Info("==========EVENT NAME: " + customEventName + "=========");
    if (eventData != nullptr) {
      hb::Log::Info(kStars);
      for (const auto& [key, value] : *eventData)
        hb::Log::Info("PARA NAME: " + key + " - PARA VALUE: " + hb::ValueText(value));
      hb::Log::Info(kStars);
    }
  }
  Backends to = BackendsOf(type);
  if (to.engine) hb::sdk::EngineAnalytics::Current().CustomEvent(customEventName, eventData);
  if (to.firebase) FirebaseLogEvent(customEventName, eventData);
  // Last in line, so when an exception escapes from AppsFlyer the engine and Firebase calls have
  // already been made.
  if (to.appsFlyer) AppsFlyerLogEvent(customEventName, eventData);
}

void AnalyticService::FirebaseLogEvent(const std::string& name, const hb::ValueMap* eventData) {
  FirebaseManager* firebase = FirebaseManager::Instance();
  if (!firebase->IsFirebaseAnalyticInitSuccess()) return;
  // Only Firebase gets the adjusted name; the other back-ends receive the event name as given.
  std::string validName = FirebaseManager::ValidateFirebaseName(name);
  if (eventData != nullptr)
    firebase->LogEvent(validName, *eventData);
  else
    firebase->LogEvent(validName);
}

void AnalyticService::AppsFlyerLogEvent(const std::string& name, const hb::ValueMap* eventData) {
  if (!isInitAppFlyerSuccess) return;
  hb::sdk::AppsFlyerSdk& appsFlyer = hb::sdk::AppsFlyerSdk::Current();
  if (eventData != nullptr) {
    // The list is a member reused between events, so without this the previous event's parameters
    // would be sent again with the new ones.
    paraConvert.clear();
    for (const auto& [key, value] : *eventData) paraConvert.emplace_back(key, hb::ValueText(value));
    appsFlyer.trackRichEvent(name, paraConvert);  // an exception here reaches the caller
    return;
  }
  // An event without parameters is sent with a single test pair, and here a standard exception is
  // logged and goes no further.
  try {
    appsFlyer.trackRichEvent(name, {{"test", "test"}});
  } catch (const std::exception& e) {
    hb::Log::Error(std::string("AF TrackRichEvent messageError: ") + e.what());
  }
}

// Keeps a copy of the event, and only for a value that names exactly one of the three queued
// back-ends.
void AnalyticService::StoreFailedEvent(const AnalycticEventData& data) {
  switch (data.type) {
    case ANALYTIC_MODULE::FIREBASE:
      firebaseEventQueue.push_back(data);
      break;
    case ANALYTIC_MODULE::APPSFLYER:
      appFlyerEventQueue.push_back(data);
      break;
    case ANALYTIC_MODULE::FACEBOOK:
      facebookEventQueue.push_back(data);
      break;
    default:
      break;  // no queue for a set of back-ends
  }
}

void AnalyticService::ReSendEventFailedFirebaseEventQueue() {
  while (!firebaseEventQueue.empty()) {
    // A reference into the queue, not a copy, so the pop has to wait until the event has been
    // passed on. Events go out in the order they were stored.
    const AnalycticEventData& head = firebaseEventQueue.front();
    FirebaseLogEvent(head.eventName, head.eventData ? &*head.eventData : nullptr);
    firebaseEventQueue.pop_front();  // not put back when it could not be sent
  }
}

void AnalyticService::ReSendEventFailedAppflyerEventQueue() { appFlyerEventQueue.clear(); }

void AnalyticService::OnAnalyticLogEvent(const Velvora::Utils::CustomEvent& obj) {
  // The address is never null, so even an event with no parameters takes the branches that pass a
  // map.
  LogEvent(obj.eventName, &obj.eventParams, ANALYTIC_MODULE::ALL_EXCLUDE_APPSFLYER);
}
