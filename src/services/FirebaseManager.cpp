/*
 * Brings Firebase up and turns the outcome of its asynchronous work into main-thread events. Init
 * starts a dependency check whose continuation enables the chosen features, queues the dependency
 * event and may start a fetch. That fetch and a later FetchRemoteDataData share StartFetch, which
 * reduces the task result to one flag and queues FinishFetch, where values are activated before
 * subscribers hear of them. For analytics, the map overload of LogEvent cleans names and converts
 * values, then ends in one of the two overloads that catch SDK exceptions.
 */
#include "services/FirebaseManager.h"

#include <algorithm>
#include <exception>

#include "platform/io/Log.h"
#include "services/GameInitialManager.h"
#include "utils/Development.h"
#include "utils/DoOnMainThread.h"

using hb::LogType;
using hb::sdk::DependencyStatus;
using hb::sdk::FirebaseSdk;
using Velvora::Utils::Development;
using Velvora::Utils::DoOnMainThread;

FirebaseManager::FirebaseManager() = default;

void FirebaseManager::Init() {
  FirebaseSdk& sdk = FirebaseSdk::Current();  // outlives every worker it runs
  // Holding a copy of the pointer keeps the state block alive until the continuation is done, even
  // if the component is destroyed first.
  std::shared_ptr<Shared> shared = shared_;
  const bool analytics = enableFirebaseAnalytic;
  const bool messaging = enableFirebaseCloudMessage;
  const bool remoteConfig = enableFirebaseRemoteConfig;
  const double expireHours = remoteConfigFetchTimeExpire;
  const std::string subscribeTopic = topic;

  // Name only the locals above and static members in this lambda: under [=], using a member such
  // as topic would quietly capture this, which the worker may outlive.
  sdk.CheckAndFixDependenciesAsync([=, &sdk](hb::sdk::DependencyStatus status) {
    // On a worker thread from here on.
    shared->dependencyStatus = status;
    // On this path the dependency event is not raised, no fetch starts and analyticInit stays
    // false; the stored status is what dependencyStatus() then returns.
    if (status != hb::sdk::DependencyStatus::Available) {
      hb::Log::Error(std::string("Could not resolve all Firebase dependencies: ") +
                     hb::sdk::DependencyStatusName(status));
      return;
    }
    hb::Log::Info("Velvora InitializeFirebase");
    if (analytics) {
      sdk.SetAnalyticsCollectionEnabled(true);
      // Set after the SDK call, so whoever reads true from IsFirebaseAnalyticInitSuccess knows
      // that collection has already been switched on. With the analytics switch off it stays
      // false.
      shared->analyticInit = true;
    }
    if (messaging) {
      sdk.SubscribeAsync(subscribeTopic);  // not awaited
      Development::Log("Firebase Messaging Initialized", LogType::Log);
    }
    // Queued before the fetch starts: the main thread runs its queue in order, so whoever sets the
    // remote-configuration defaults on this news does so before any fetch result is handled, however
    // soon the fetch answers.
    DoOnMainThread::QueueOnMainThread([] { onCheckFirebaseDependencyFinish.Invoke(true); });
    if (remoteConfig) {
      // The current settings are read, changed in one field and written back, which keeps the
      // other fields. This comes before StartFetch so that the first fetch runs under them.
      hb::sdk::ConfigSettings settings = sdk.GetConfigSettings();
      settings.isDeveloperMode = true;
      sdk.SetConfigSettings(settings);
      StartFetch(sdk, expireHours);
      Development::Log("RemoteConfig configured and ready!", LogType::Log);
    }
  });
}

// Reads the expiry at the time of the call, whereas the first fetch uses the copy taken by Init.
// It does not look at enableFirebaseRemoteConfig.
void FirebaseManager::FetchRemoteDataData(bool /*isTest*/) {
  StartFetch(FirebaseSdk::Current(), remoteConfigFetchTimeExpire);
}

void FirebaseManager::StartFetch(FirebaseSdk& sdk, double expireHours) {
  Development::Log("RemoteConfig Fetching data...", LogType::Log);
  sdk.FetchAsync(expireHours, [](hb::sdk::TaskStatus task) {
    // Starts as true and is cleared only in the last branch, so a cancelled or faulted task
    // reports an error without setting anything.
    bool error = true;
    if (task == hb::sdk::TaskStatus::Canceled)
      hb::Log::Info("RemoteConfig Fetch canceled.");
    else if (task == hb::sdk::TaskStatus::Faulted)
      hb::Log::Info("RemoteConfig Fetch encountered an error.");
    else
      error = false;
    // The flag is captured by value because this lambda runs later on the main thread, after the
    // task continuation has returned.
    DoOnMainThread::QueueOnMainThread([error] { FinishFetch(error); });
  });
}

// Runs on the main thread through the queue. Each path raises onRemoteConfigFetchComplete exactly
// once, as its last act, so subscribers see the state the fetch left behind.
void FirebaseManager::FinishFetch(bool error) {
  FirebaseSdk& sdk = FirebaseSdk::Current();
  if (error) {
    // Without a bootstrap no settings were read, which is when IsCanShowLog is true; asking the
    // accessor would create a bootstrap just to answer.
    bool canShowLog = !GameInitialManager::IsInstanceValid() || GameInitialManager::Instance()->IsCanShowLog();
    if (canShowLog) Development::Log("Firebase RemoteConfig Fetch Error", LogType::Log);
    onRemoteConfigFetchComplete.Invoke(false);
    return;
  }
  Development::Log(
      "Firebase RemoteConfig Fetch completed successfully!, Developer to do with Firebase Remote Config Here",
      LogType::Log);
  // A task that ran to its end does not by itself mean new data, so the SDK's own record of the
  // last fetch decides what happens. A throttled fetch, for example, logs the time the throttling
  // ends and activates nothing.
  hb::sdk::FetchInfo info = sdk.Info();
  switch (info.lastFetchStatus) {
    case hb::sdk::LastFetchStatus::Pending:
      Development::Log("RemoteConfig Latest Fetch call still pending.", LogType::Log);
      break;
    case hb::sdk::LastFetchStatus::Failure:
      if (info.lastFetchFailureReason == hb::sdk::FetchFailureReason::Throttled)
        Development::Log("RemoteConfig Fetch throttled until " + hb::sdk::WallTimeText(info.throttledEndTime),
                         LogType::Log);
      else if (info.lastFetchFailureReason == hb::sdk::FetchFailureReason::Error)
        Development::Log("RemoteConfig Fetch failed for unknown reason", LogType::Log);
      break;
    case hb::sdk::LastFetchStatus::Success:
      // Fetched values reach the getters only after activation, so this must stay ahead of the
      // Invoke below: GameInitialManager reads its keys inside that event.
      sdk.ActivateFetched();
      Development::Log(
          "RemoteConfig Remote data loaded and ready (last fetch time " + hb::sdk::WallTimeText(info.fetchTime) + ").",
          LogType::Log);
      break;
  }
  onRemoteConfigFetchComplete.Invoke(true);
}

// The cast wraps instead of clamping: 4294967297 (2^32 + 1) comes back as 1, and 2147483648 as
// -2147483648.
std::int32_t FirebaseManager::GetIntValueRemoteConfig(const std::string& name) const {
  return static_cast<std::int32_t>(FirebaseSdk::Current().GetValue(name).LongValue());
}

// Narrowing to float keeps about seven significant digits; 16777217 becomes 16777216.
float FirebaseManager::GetFloatValueRemoteConfig(const std::string& name) const {
  return static_cast<float>(FirebaseSdk::Current().GetValue(name).DoubleValue());
}

std::string FirebaseManager::GetStringValueRemoteConfig(const std::string& name) const {
  return FirebaseSdk::Current().GetValue(name).StringValue();
}

bool FirebaseManager::GetBoolValueRemoteConfig(const std::string& name) const {
  return FirebaseSdk::Current().GetValue(name).BooleanValue();
}

void FirebaseManager::DisplayAllKeys() const {
  Development::Log("RemoteConfig Current Keys:", LogType::Log);
  for (const std::string& key : FirebaseSdk::Current().Keys())
    Development::Log("Firebase Remotes Key:" + key, LogType::Log);
}

void FirebaseManager::LogEvent(const std::string& eventName) {
  try {
    FirebaseSdk::Current().LogEvent(eventName);
  } catch (const std::exception& e) {
    hb::Log::Error(std::string("Firebase LogEvent Exception:") + e.what());
  }
}

void FirebaseManager::LogEvent(const std::string& eventName, const std::vector<hb::sdk::Parameter>& para) {
  try {
    FirebaseSdk::Current().LogEvent(eventName, para);
  } catch (const std::exception& e) {
    hb::Log::Error(std::string("Firebase LogEvent Exception:") + e.what());
  }
}

// Names are cleaned only in this overload; the other two send what they are given. An event "song
// start" with the key "play-time" goes out as "song_start" with "play_time".
void FirebaseManager::LogEvent(const std::string& eventName, const hb::ValueMap& para) {
  std::string name = ValidateFirebaseName(eventName);
  if (para.Empty()) {
    LogEvent(name);
    return;
  }
  std::vector<hb::sdk::Parameter> parameters;
  parameters.reserve(para.Size());
  for (const auto& [key, value] : para) {
    hb::sdk::Parameter parameter{ValidateFirebaseName(key), {}};
    // The type tests match the stored alternative exactly, so a 32-bit integer falls through to
    // the text branch. A float takes the detour through its text because widening 0.1f directly
    // would give 0.10000000149011612; text that does not parse becomes 0.0.
    if (const auto* whole = std::get_if<std::int64_t>(&value))
      parameter.value = *whole;
    else if (std::holds_alternative<float>(value))
      parameter.value = hb::ParseDouble(hb::ValueText(value)).value_or(0.0);  // 1.5f is 1.5, 0.1f is 0.1
    else if (const auto* dbl = std::get_if<double>(&value))
      parameter.value = *dbl;
    else
      parameter.value = hb::ValueText(value);
    parameters.push_back(std::move(parameter));
  }
  LogEvent(name, parameters);
}

// Works on its own copy, so the caller's string is untouched. Distinct names can meet: "a b" and
// "a-b" both become "a_b", so keys of one map should differ in more than these characters.
std::string FirebaseManager::ValidateFirebaseName(std::string name) {
  std::replace(name.begin(), name.end(), ' ', '_');
  std::replace(name.begin(), name.end(), '-', '_');
  return name;
}

void FirebaseManager::OnMessageReceived(const hb::sdk::FirebaseMessage& message) {
  if (message.notification) {
    hb::Log::Info("title: " + message.notification->title);
    hb::Log::Info("body: " + message.notification->body);
  }
  if (!message.from.empty()) hb::Log::Info("from: " + message.from);
  if (!message.link.empty()) hb::Log::Info("link: " + message.link);
  if (!message.data.empty()) {
    hb::Log::Info("data:");
    for (const auto& [key, value] : message.data)
      hb::Log::Info("  " + key + ": " + value);  // NOLINT(performance-inefficient-string-concatenation): a log line
  }
}

// The token itself is a credential of this install: it is not logged.
void FirebaseManager::OnTokenReceived(const std::string& /*token*/) {
  hb::Log::Info("Firebase Received Registration Token: ");
}

void FirebaseManager::OnEnable() {
  FirebaseSdk& sdk = FirebaseSdk::Current();
  sdk.SetTokenRegistrationOnInitEnabled(true);
  // Both handlers capture this, so the tokens must be dropped before the component goes away;
  // OnDisable and OnDestroy do that.
  messageToken_ = sdk.MessageReceived.Subscribe([this](const hb::sdk::FirebaseMessage& m) { OnMessageReceived(m); });
  tokenToken_ = sdk.TokenReceived.Subscribe([this](const std::string& t) { OnTokenReceived(t); });
}

void FirebaseManager::OnDisable() {
  messageToken_.Reset();
  tokenToken_.Reset();
}

void FirebaseManager::OnDestroy() {
  messageToken_.Reset();
  tokenToken_.Reset();
}
