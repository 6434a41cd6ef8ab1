// Desktop stand-in for the AppsFlyer attribution plug-in. One per engine: AppsFlyerSdk::Current().
//
//   setAppsFlyerKey(key), setAppID(id), initSDK(devKey), getConversionData(callbackObject),
//   trackAppLaunch(), trackRichEvent(name, values)
//
// Every call is recorded as a JSON line in <data>/analytics/appsflyer.jsonl, e.g.
//   {"t":1766400000.125,"call":"setAppID","app_id":"com.velvora.hopbeat"}
//   {"t":...,"event":"af_open_session","params":{"af_count":"1"}}
// The developer key is a secret: it is kept, never recorded or logged ("dev_key_set" only says
// whether one was given). Rich events before initSDK are dropped, as the plug-in does before it
// has started.
//
// Scripted mode for tests: FailNextCalls(n) makes the next n calls throw.
// Main thread only.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/sdk/JsonLinesRecord.h"

namespace hb::sdk {

class AppsFlyerSdk {
 public:
  using Values = std::vector<std::pair<std::string, std::string>>;  // in the order given

  AppsFlyerSdk();
  static AppsFlyerSdk& Current();

  void setAppsFlyerKey(const std::string& key);
  void setAppID(const std::string& appId);
  void initSDK(const std::string& devKey);
  void getConversionData(const std::string& callbackObjectName);
  void trackAppLaunch();
  void trackRichEvent(const std::string& eventName, const Values& values);

  bool IsStarted() const { return started_; }
  void FailNextCalls(int count) { failCalls_ = count; }
  const JsonLinesRecord& Record() const { return record_; }

 private:
  void MaybeFail(const char* call);

  std::string devKey_;
  bool started_ = false;
  int failCalls_ = 0;
  JsonLinesRecord record_;
};

}  // namespace hb::sdk
