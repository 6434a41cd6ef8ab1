// The game's wrapper of the Firebase SDK: dependency check, then (by three switches) analytics
// collection, the messaging topic and remote configuration with a first fetch; analytics events
// from the router; typed remote-configuration getters; push-message and token logging.
//
//   FirebaseManager::instance()->Init()                  once, from the bootstrap
//   FirebaseManager::onCheckFirebaseDependencyFinish     raised (main thread) once dependencies are ready
//   FirebaseManager::onRemoteConfigFetchComplete         raised (main thread) when a fetch ends;
//                                                        false when it was cancelled or failed
//
// The SDK's continuations run on its worker threads. They touch only a small shared state block
// (not the component, which may be gone by then) and the SDK, and hand every result to the rest of
// the system through DoOnMainThread; so both events are always raised on the main thread. The
// switches are read when Init runs.
//
// The two events are static hb::Event<bool>: subscribe keeps the returned token, dropping it
// unsubscribes.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/Event.h"
#include "platform/scene/Value.h"
#include "platform/sdk/FirebaseSdk.h"
#include "utils/SingletonMono.h"

class FirebaseManager : public Velvora::Utils::SingletonMono<FirebaseManager> {
 public:
  FirebaseManager();

  // Set in the scene; a manager made by the accessor has them all off and 0 hours.
  bool enableFirebaseCloudMessage = false;
  bool enableFirebaseRemoteConfig = false;
  bool enableFirebaseAnalytic = false;
  float remoteConfigFetchTimeExpire = 0;  // hours; 0 lets every fetch reach the server
  std::string topic = "TestTopic";

  bool IsFirebaseAnalyticInitSuccess() const { return shared_->analyticInit.load(); }
  hb::sdk::DependencyStatus dependencyStatus() const { return shared_->dependencyStatus.load(); }

  static inline hb::Event<bool> onCheckFirebaseDependencyFinish;
  static inline hb::Event<bool> onRemoteConfigFetchComplete;

  void Init();

  std::int32_t GetIntValueRemoteConfig(const std::string& name) const;  // the 64-bit reading's low 32 bits
  float GetFloatValueRemoteConfig(const std::string& name) const;
  std::string GetStringValueRemoteConfig(const std::string& name) const;
  bool GetBoolValueRemoteConfig(const std::string& name) const;
  void FetchRemoteDataData(bool isTest);  // isTest has no effect
  void DisplayAllKeys() const;

  // Sent as they are; an SDK exception is logged ("Firebase LogEvent Exception:") and swallowed.
  void LogEvent(const std::string& eventName);
  void LogEvent(const std::string& eventName, const std::vector<hb::sdk::Parameter>& para);
  // Converted: 64-bit integers stay integers, float and double become doubles, anything else its
  // text (a 32-bit score is sent as "870"). An empty map sends the event without parameters.
  void LogEvent(const std::string& eventName, const hb::ValueMap& para);
  static std::string ValidateFirebaseName(std::string name);  // ' ' and '-' become '_'

  virtual void OnMessageReceived(const hb::sdk::FirebaseMessage& message);
  virtual void OnTokenReceived(const std::string& token);

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  // What the worker-thread continuations may touch.
  struct Shared {
    std::atomic<bool> analyticInit{false};
    std::atomic<hb::sdk::DependencyStatus> dependencyStatus{hb::sdk::DependencyStatus::UnavailableOther};
  };
  static void StartFetch(hb::sdk::FirebaseSdk& sdk, double expireHours);
  static void FinishFetch(bool error);

  std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
  hb::EventToken messageToken_;
  hb::EventToken tokenToken_;
};
