// Desktop stand-in for the Firebase SDK: app dependency check, analytics, remote configuration and
// cloud messaging, for what the game uses of them. One per engine: FirebaseSdk::Current().
//
//   CheckAndFixDependenciesAsync(k)   k(status) on a worker thread after the latency
//   analytics                         SetAnalyticsCollectionEnabled, LogEvent (no / integer, double,
//                                     string parameters), SetUserProperty; recorded as JSON lines in
//                                     <data>/analytics/firebase.jsonl, e.g.
//                                     {"t":1766400000.125,"event":"song_start","params":{"id":"0"}}
//                                     {"t":...,"user_property":"fullads_show","value":"1"}
//   remote configuration              settings (developer mode), defaults, FetchAsync(hours, k) with k
//                                     on a worker thread, fetch information, ActivateFetched, GetValue
//                                     (64-bit integer, double, string, bool readings), Keys
//   messaging                         token registration flag, SubscribeAsync(topic) (recorded from a
//                                     worker thread), MessageReceived / TokenReceived events, raised on
//                                     the main thread by DeliverMessage / DeliverToken (tests and the
//                                     developer console play the push service)
//
// Remote configuration is served from a local "server" file, by default
// <streaming assets>/RemoteConfig/remote_config.json: a JSON object whose values are strings,
// numbers, booleans, or objects and arrays (served as their compact JSON text, as the console would
// store a JSON parameter). A fetch within the cache expiration of the last good one is answered from
// the cache; otherwise the file is read: missing or not an object is a faulted task with the fetch
// status Failure / Error and the active values left alone. Outside developer mode more than five
// fetches an hour are throttled (status Failure / Throttled, throttled for an hour), as the real
// service does.
//
// Answers come after a latency of real time: 50 ms, or none on the headless backend (still from a
// worker thread). Scripted modes for tests: SetLatency, SetDependencyResult, NeverAnswer (continuations wait until it
// is switched off), ScriptNextFetch (the next fetch's task outcome and status), AnswerFetchesAtOnce (a fetch answers
// before FetchAsync returns), FailNextLogEvents (LogEvent throws).
//
// Thread-safe. Continuations run on worker threads that this object owns; its destructor (at engine
// shut-down) stops the waiting ones without running them and joins them all.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <variant>
#include <vector>

#include "platform/scene/Event.h"
#include "platform/scene/Value.h"
#include "platform/sdk/JsonLinesRecord.h"

namespace hb::sdk {

enum class DependencyStatus {
  Available,
  UnavailableDisabled,
  UnavailableInvalid,
  UnavailableMissing,
  UnavailablePermission,
  UnavailableUpdaterequired,
  UnavailableUpdating,
  UnavailableOther,
};
const char* DependencyStatusName(DependencyStatus status);

// How an asynchronous task ended.
enum class TaskStatus { RanToCompletion, Canceled, Faulted };

enum class LastFetchStatus { Success, Failure, Pending };
enum class FetchFailureReason { Invalid, Throttled, Error };

using WallTime = std::chrono::system_clock::time_point;
std::string WallTimeText(WallTime time);  // "2026-12-22 20:46:29" (UTC)

struct FetchInfo {
  LastFetchStatus lastFetchStatus = LastFetchStatus::Success;
  FetchFailureReason lastFetchFailureReason = FetchFailureReason::Invalid;
  WallTime throttledEndTime{};
  WallTime fetchTime{};  // of the last successful fetch; the epoch before one
};

struct ConfigSettings {
  bool isDeveloperMode = false;
};

// One remote-configuration value: the text the service holds and its typed readings. A key that is
// neither fetched nor defaulted gives the empty value (0, 0.0, "", false).
struct ConfigValue {
  std::string text;
  std::int64_t LongValue() const;
  double DoubleValue() const;
  const std::string& StringValue() const { return text; }
  bool BooleanValue() const;  // "1", "true", "t", "yes", "y", "on" in any case
};

struct Parameter {
  std::string name;
  std::variant<std::int64_t, double, std::string> value;
};

struct FirebaseNotification {
  std::string title;
  std::string body;
};

struct FirebaseMessage {
  std::optional<FirebaseNotification> notification;
  std::string from;
  std::string link;
  std::vector<std::pair<std::string, std::string>> data;
};

struct ScriptedFetch {
  TaskStatus task = TaskStatus::RanToCompletion;
  LastFetchStatus status = LastFetchStatus::Success;
  FetchFailureReason reason = FetchFailureReason::Invalid;
  double throttleSeconds = 0;  // with reason Throttled: the throttled-until time from now
};

class FirebaseSdk {
 public:
  FirebaseSdk();  // on the current engine's folders
  ~FirebaseSdk();
  FirebaseSdk(const FirebaseSdk&) = delete;
  FirebaseSdk& operator=(const FirebaseSdk&) = delete;

  static FirebaseSdk& Current();  // the current engine's

  // --- App ---
  void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> continuation);

  // --- Analytics ---
  void SetAnalyticsCollectionEnabled(bool enabled);
  bool AnalyticsCollectionEnabled() const;
  void LogEvent(const std::string& name);
  void LogEvent(const std::string& name, const std::vector<Parameter>& parameters);
  void SetUserProperty(const std::string& name, const std::string& value);

  // --- Remote configuration ---
  ConfigSettings GetConfigSettings() const;
  void SetConfigSettings(ConfigSettings settings);
  void SetDefaults(const ValueMap& defaults);
  void FetchAsync(double cacheExpirationHours, std::function<void(TaskStatus)> continuation);
  FetchInfo Info() const;
  bool ActivateFetched();  // false when there was nothing new to activate
  ConfigValue GetValue(const std::string& key) const;
  std::vector<std::string> Keys() const;  // active and default keys, sorted

  // --- Messaging ---
  void SetTokenRegistrationOnInitEnabled(bool enabled);
  bool TokenRegistrationOnInitEnabled() const;
  void SubscribeAsync(const std::string& topic);
  Event<const FirebaseMessage&> MessageReceived;  // main thread
  Event<const std::string&> TokenReceived;        // main thread
  void DeliverMessage(const FirebaseMessage& message) { MessageReceived.Invoke(message); }
  void DeliverToken(const std::string& token) { TokenReceived.Invoke(token); }

  // --- Scripting ---
  void SetLatency(double seconds);
  void SetDependencyResult(DependencyStatus status);
  void SetServerFile(std::filesystem::path file);
  void NeverAnswer(bool never);
  void ScriptNextFetch(ScriptedFetch fetch);
  // A fetch answers on the calling thread before FetchAsync returns, as a task that is already
  // complete runs its continuation (the earliest answer a caller can meet).
  void AnswerFetchesAtOnce(bool atOnce);
  void FailNextLogEvents(int count);
  // Waits (real time) until every continuation started so far has run; false on time-out.
  bool WaitForIdle(double timeoutSeconds);

  const JsonLinesRecord& Record() const { return record_; }

 private:
  void RunLater(std::function<void()> work);  // on a worker after the latency, unless stopping
  void Fetch(double cacheExpirationHours, const std::function<void(TaskStatus)>& continuation);
  void CheckLogEventFailure();

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  bool stopping_ = false;
  int inFlight_ = 0;
  struct Worker {
    std::thread thread;
    std::shared_ptr<std::atomic<bool>> done = std::make_shared<std::atomic<bool>>(false);
  };
  std::vector<Worker> workers_;

  double latency_ = 0.05;
  DependencyStatus dependencyResult_ = DependencyStatus::Available;
  bool neverAnswer_ = false;
  bool fetchesAtOnce_ = false;
  std::optional<ScriptedFetch> nextFetch_;
  int failLogEvents_ = 0;

  bool collectionEnabled_ = true;
  bool tokenRegistration_ = false;

  std::filesystem::path serverFile_;
  ConfigSettings settings_;
  std::map<std::string, std::string> defaults_;
  std::map<std::string, std::string> active_;
  std::optional<std::map<std::string, std::string>> fetched_;  // fetched, not yet activated
  FetchInfo info_;
  std::optional<WallTime> lastGoodFetch_;
  std::vector<WallTime> recentFetches_;

  JsonLinesRecord record_;
};

}  // namespace hb::sdk
