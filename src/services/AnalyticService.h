// The analytics router: every analytics event of the game goes through LogEvent, which prints it
// to the engine log when asked to and sends it to the back-ends its ANALYTIC_MODULE names, in this
// order: the engine's analytics service, Firebase (once FirebaseManager reports analytics ready),
// AppsFlyer (once the attribution start-up has opened the path).
//
//   AnalyticService::Instance()->LogEvent("song_start", &params, ANALYTIC_MODULE::ALL_EXCLUDE_APPSFLYER);
//   AnalyticService::Instance()->LogEvent("iap_initial", hb::ValueMap{{"Value", "Successed"}}, module);
//
// The parameter map may be null ("no parameters", which is not the same as an empty map for
// AppsFlyer). The failure queues are there for callers that detect a failed send; LogEvent never
// queues. Main thread only; every back-end is done with the map when LogEvent returns.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/scene/Value.h"
#include "services/ANALYTIC_MODULE.h"
#include "utils/CustomEvent.h"
#include "utils/SingletonMono.h"

class AnalyticService : public Velvora::Utils::SingletonMono<AnalyticService> {
 public:
  struct AnalycticEventData {
    std::string eventName;
    std::optional<hb::ValueMap> eventData;  // empty for "no map"
    ANALYTIC_MODULE type;
    AnalycticEventData(std::string name, const hb::ValueMap* data, ANALYTIC_MODULE module)
        : eventName(std::move(name)),
          eventData(data ? std::optional<hb::ValueMap>(*data) : std::nullopt),
          type(module) {}
  };

  bool isShowDebugLog = true;     // print every event to the engine log
  bool isEnableAnalytics = true;  // master switch

  void LogEvent(const std::string& customEventName, const hb::ValueMap* eventData, ANALYTIC_MODULE type);
  void LogEvent(const std::string& customEventName, const hb::ValueMap& eventData, ANALYTIC_MODULE type) {
    LogEvent(customEventName, &eventData, type);
  }

  bool IsInitAppFlyerSuccess() const { return isInitAppFlyerSuccess; }
  void IsInitAppFlyerSuccess(bool value) { isInitAppFlyerSuccess = value; }

  void StoreFailedEvent(const AnalycticEventData& data);
  void ReSendEventFailedFirebaseEventQueue();
  // Empties the AppsFlyer queue without sending, as its callers expect; kept apart from the
  // Firebase resend on purpose.
  void ReSendEventFailedAppflyerEventQueue();
  void OnAnalyticLogEvent(const Velvora::Utils::CustomEvent& obj);

  std::size_t FirebaseQueueSize() const { return firebaseEventQueue.size(); }
  std::size_t AppFlyerQueueSize() const { return appFlyerEventQueue.size(); }
  std::size_t FacebookQueueSize() const { return facebookEventQueue.size(); }

 private:
  void FirebaseLogEvent(const std::string& name, const hb::ValueMap* eventData);
  void AppsFlyerLogEvent(const std::string& name, const hb::ValueMap* eventData);
  void FacebookLogEvent(const std::string&, const hb::ValueMap*) {}  // Facebook receives nothing

  bool isInitAppFlyerSuccess = false;
  std::vector<std::pair<std::string, std::string>> paraConvert;
  std::deque<AnalycticEventData> firebaseEventQueue;
  std::deque<AnalycticEventData> facebookEventQueue;
  std::deque<AnalycticEventData> appFlyerEventQueue;
};
