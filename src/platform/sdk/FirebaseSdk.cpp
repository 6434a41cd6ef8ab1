/*
 * Plays the Firebase services locally: events and other calls become lines of a JSON record, and
 * configuration values come from a file on disk. Delayed work goes through RunLater, which starts
 * a worker thread, waits out the latency there and then runs the work. A fetch puts its values in
 * fetched_, ActivateFetched moves them to active_, and GetValue looks there before it falls back
 * to defaults_. State shared between threads is guarded by mutex_, which is not recursive, so
 * continuations and record writes come after its release. The condition wake_ serves shutdown,
 * held answers and WaitForIdle alike.
 */
#include "platform/sdk/FirebaseSdk.h"

#include <algorithm>
#include <ctime>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/io/JsonMapper.h"
#include "platform/io/LocalFile.h"
#include "platform/io/Log.h"
#include "platform/io/Text.h"
#include "platform/scene/Engine.h"

namespace hb::sdk {
namespace {

// Served values can be long texts (a server may send megabytes); the bound only keeps a file that
// never ends from filling memory.
constexpr std::uint64_t kMaxServerFileBytes = 16 * 1024 * 1024;

using Json = nlohmann::ordered_json;

// Event names the analytics service accepts: a letter, then letters, digits and underscores, at
// most 40 characters. Others are dropped with a warning, as the real SDK does.
bool IsValidEventName(const std::string& name) {
  // A name of 40 characters passes and one of 41 does not; "level_2" is accepted, "2nd_level" is
  // refused for its first character.
  if (name.empty() || name.size() > 40 || !std::isalpha(static_cast<unsigned char>(name[0]))) return false;
  // The cast matters: std::isalnum is undefined for a negative char, which a byte of UTF-8 text
  // can be.
  return std::all_of(name.begin(), name.end(),
                     [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; });
}

const char* FetchStatusName(LastFetchStatus status) {
  switch (status) {
    case LastFetchStatus::Success:
      return "Success";
    case LastFetchStatus::Failure:
      return "Failure";
    case LastFetchStatus::Pending:
      return "Pending";
  }
  return "Failure";
}

// A value that is neither a text, a boolean nor a float is served as its compact JSON text. The
// document was read within the depth limit, so its values always have one.
std::string ServerText(const Json& value) {
  // A string is taken without its JSON quotes, so the typed readings of ConfigValue can parse it.
  // Integers fall through to the JSON text, where 5 becomes "5".
  if (value.is_string()) return value.get<std::string>();
  if (value.is_boolean()) return value.get<bool>() ? "true" : "false";
  if (value.is_number_float()) return ToText(value.get<double>());
  return JsonMapper::Write(value).value_or(std::string());
}

// The server's values, or nothing when the file is missing or not a JSON object (said in the log:
// the fetch then fails and the defaults stay).
std::optional<std::map<std::string, std::string>> ReadServer(const std::filesystem::path& file) {
  std::string text;
  // When the read fails, `text` carries the reason instead of the content. An empty reason returns
  // without a warning.
  if (!LocalFile::ReadText(file, kMaxServerFileBytes, text)) {
    if (!text.empty())
      Log::Warning("Firebase Remote Config: the configuration " + file.string() + " is refused: " + text);
    return std::nullopt;
  }
  std::string why;
  std::optional<Json> doc = JsonMapper::Parse(text, &why);
  // Valid JSON of another kind, such as an array, leaves no parse error behind, so the reason is
  // supplied here for the shared warning below.
  if (doc && !doc->is_object()) why = "it is JSON but not an object";
  if (!doc || !doc->is_object()) {
    Log::Warning("Firebase Remote Config: the configuration " + file.string() + " is refused: " + why);
    return std::nullopt;
  }
  std::map<std::string, std::string> values;
  for (const auto& [key, value] : doc->items()) values[key] = ServerText(value);
  return values;
}

}  // namespace

const char* DependencyStatusName(DependencyStatus status) {
  switch (status) {
    case DependencyStatus::Available:
      return "Available";
    case DependencyStatus::UnavailableDisabled:
      return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid:
      return "UnavailableInvalid";
    case DependencyStatus::UnavailableMissing:
      return "UnavailableMissing";
    case DependencyStatus::UnavailablePermission:
      return "UnavailablePermission";
    case DependencyStatus::UnavailableUpdaterequired:
      return "UnavailableUpdaterequired";
    case DependencyStatus::UnavailableUpdating:
      return "UnavailableUpdating";
    case DependencyStatus::UnavailableOther:
      return "UnavailableOther";
  }
  // Reached just for a number cast to the enum that matches no enumerator; the switch has no
  // default, so compilers can warn when a new enumerator is left out.
  return "UnavailableOther";
}

std::string WallTimeText(WallTime time) {
  std::time_t seconds = std::chrono::system_clock::to_time_t(time);
  std::tm utc{};
  // gmtime_r fills the local buffer, where gmtime would share a static one between threads. With a
  // four-digit year the result takes 19 characters and a terminator, well within the 32 bytes.
  gmtime_r(&seconds, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &utc);
  return text;
}

std::int64_t ConfigValue::LongValue() const {
  // The integer reading comes first because a double holds whole numbers exactly only up to 2^53;
  // larger ones would lose digits on the way through ParseDouble. Otherwise the double is cut
  // towards zero, so 3.9 gives 3. The lower bound is inclusive and the upper one exclusive because
  // -2^63 fits the type and 2^63 does not; NaN fails both comparisons and gives 0.
  if (auto whole = ParseInteger(text)) return *whole;
  // A number outside the 64-bit range (or not a number) has no integer reading, like text.
  if (auto number = ParseDouble(text); number && *number >= -0x1p63 && *number < 0x1p63)
    return static_cast<std::int64_t>(*number);
  return 0;
}

double ConfigValue::DoubleValue() const { return ParseDouble(text).value_or(0.0); }

bool ConfigValue::BooleanValue() const {
  const std::string lower = AsciiLower(text);
  return lower == "1" || lower == "true" || lower == "t" || lower == "yes" || lower == "y" || lower == "on";
}

FirebaseSdk::FirebaseSdk() : record_("firebase", Engine::Current().PersistentDataPath()) {
  // A headless run plays far faster than real time; its "network" answers as soon as a worker can.
  if (Engine::Current().GetBackend().IsHeadless()) latency_ = 0;
  const std::string& assets = Engine::Current().StreamingAssetsPath();
  // Without a streaming assets folder the path stays empty until SetServerFile names a file.
  if (!assets.empty()) serverFile_ = std::filesystem::path(assets) / "RemoteConfig" / "remote_config.json";
}

FirebaseSdk::~FirebaseSdk() {
  {
    // The flag changes under the mutex so that a worker between testing its condition and going to
    // sleep cannot miss the wake-up.
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  // The joins run without the mutex, since each worker still has to take it to finish. They also
  // come before the members are destroyed, as running work uses record_ and the configuration
  // maps.
  for (Worker& worker : workers_) worker.thread.join();
}

FirebaseSdk& FirebaseSdk::Current() { return Engine::Current().Facility<FirebaseSdk>(); }

void FirebaseSdk::RunLater(std::function<void()> work) {
  std::lock_guard lock(mutex_);
  if (stopping_) return;  // shutting down: no new workers, so the destructor's join list is final
  // Finished workers are joined here, so a long run keeps only the ones still busy.
  std::erase_if(workers_, [](Worker& worker) {
    // `done` is the last thing a worker sets, after it has let go of the mutex for good, so
    // joining here with the mutex held cannot deadlock. A continuation that calls RunLater is not
    // done yet and so never joins itself.
    if (!worker.done->load()) return false;
    worker.thread.join();
    return true;
  });
  // Counted before the thread starts, so a WaitForIdle right after this call already sees the work
  // as pending.
  ++inFlight_;
  Worker& worker = workers_.emplace_back();
  // The thread gets its own share of `done` because workers_ may move its elements when it grows
  // or is pruned, which would leave a reference to the Worker dangling.
  worker.thread = std::thread([this, done = worker.done, work = std::move(work)] {
    bool run = false;
    {
      std::unique_lock lock(mutex_);
      // The latency is read when the worker starts waiting, so a later SetLatency does not change
      // a wait already under way.
      auto due = std::chrono::steady_clock::now() + std::chrono::duration<double>(latency_);
      wake_.wait_until(lock, due, [this] { return stopping_; });
      // After the latency the answer can still be held back by NeverAnswer. Shutdown ends both
      // waits, and `run` then stays false so the work is dropped.
      wake_.wait(lock, [this] { return stopping_ || !neverAnswer_; });
      run = !stopping_;
    }
    if (run) {
      // An exception that left the thread function would end the process, so a failing
      // continuation is logged and the worker still completes its bookkeeping.
      try {
        work();
      } catch (const std::exception& e) {
        Log::Exception(std::string("Firebase: a task continuation failed: ") + e.what());
      }
    }
    {
      std::lock_guard lock(mutex_);
      // Lowered after the work has returned, or been skipped, so an idle count means that no
      // continuation is still running.
      --inFlight_;
    }
    wake_.notify_all();
    done->store(true);
  });
}

bool FirebaseSdk::WaitForIdle(double timeoutSeconds) {
  std::unique_lock lock(mutex_);
  // Must not be called from a continuation: that worker's own count stays up until it returns, so
  // the wait could only time out. It also times out while NeverAnswer holds work back.
  return wake_.wait_for(lock, std::chrono::duration<double>(timeoutSeconds), [this] { return inFlight_ == 0; });
}

void FirebaseSdk::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> continuation) {
  RunLater([this, continuation = std::move(continuation)] {
    DependencyStatus status;
    {
      std::lock_guard lock(mutex_);
      // Read after the latency, so a SetDependencyResult made during the wait still counts. The
      // copy lets the continuation run unlocked and call back into this object.
      status = dependencyResult_;
    }
    continuation(status);
  });
}

// --- Analytics ---------------------------------------------------------------------------------

void FirebaseSdk::SetAnalyticsCollectionEnabled(bool enabled) {
  {
    std::lock_guard lock(mutex_);
    collectionEnabled_ = enabled;
  }
  // Written without regard to the flag, so switching collection off leaves a line too.
  record_.Append({{"analytics_collection", enabled}});
}

bool FirebaseSdk::AnalyticsCollectionEnabled() const {
  std::lock_guard lock(mutex_);
  return collectionEnabled_;
}

void FirebaseSdk::CheckLogEventFailure() {
  std::lock_guard lock(mutex_);
  if (failLogEvents_ > 0) {
    // Each failing call uses up one: after FailNextLogEvents(2) two calls throw and the third goes
    // through.
    --failLogEvents_;
    throw std::runtime_error("analytics is not available (scripted failure)");
  }
}

void FirebaseSdk::LogEvent(const std::string& name) { LogEvent(name, {}); }

void FirebaseSdk::LogEvent(const std::string& name, const std::vector<Parameter>& parameters) {
  // Comes before the collection check, so a scripted failure throws even while collection is off.
  // The overload without parameters forwards here and therefore uses up one failure, not two.
  CheckLogEventFailure();
  if (!AnalyticsCollectionEnabled()) return;
  if (!IsValidEventName(name)) {
    Log::Warning("Firebase Analytics: event name '" + name + "' is not valid; the event is dropped");
    return;
  }
  // The ordered JSON type keeps parameters in the caller's order. Each keeps its own type, so an
  // integer is not written as a string, and a repeated name overwrites the earlier value.
  Json params = Json::object();
  for (const Parameter& parameter : parameters)
    std::visit([&](const auto& value) { params[parameter.name] = value; }, parameter.value);
  record_.Append({{"event", name}, {"params", std::move(params)}});
}

void FirebaseSdk::SetUserProperty(const std::string& name, const std::string& value) {
  if (!AnalyticsCollectionEnabled()) return;
  record_.Append({{"user_property", name}, {"value", value}});
}

// --- Remote configuration ----------------------------------------------------------------------

ConfigSettings FirebaseSdk::GetConfigSettings() const {
  std::lock_guard lock(mutex_);
  return settings_;
}

void FirebaseSdk::SetConfigSettings(ConfigSettings settings) {
  std::lock_guard lock(mutex_);
  settings_ = settings;
}

void FirebaseSdk::SetDefaults(const ValueMap& defaults) {
  std::lock_guard lock(mutex_);
  // The new set replaces the old one as a whole; a key left out of `defaults` loses its earlier
  // default.
  defaults_.clear();
  for (const auto& [key, value] : defaults) defaults_[key] = ValueText(value);
}

void FirebaseSdk::FetchAsync(double cacheExpirationHours, std::function<void(TaskStatus)> continuation) {
  bool atOnce = false;
  {
    std::lock_guard lock(mutex_);
    // Set before any work starts, so Info() reports Pending as soon as this call has returned on
    // the worker path.
    info_.lastFetchStatus = LastFetchStatus::Pending;
    atOnce = fetchesAtOnce_;
  }
  if (atOnce) {
    // The mutex has been released by now, which Fetch needs because it locks it itself. This path
    // uses no worker, so WaitForIdle does not count it.
    Fetch(cacheExpirationHours, continuation);
    return;
  }
  RunLater([this, cacheExpirationHours, continuation = std::move(continuation)] {
    Fetch(cacheExpirationHours, continuation);
  });
}

// Settles one fetch in a fixed order: a scripted result, then the cache, then the hourly limit,
// then the server file. The mutex is held throughout, file read included, so concurrent fetches
// are decided one after the other. The continuation is called last and unlocked, when Info() and
// ActivateFetched already reflect the result.
void FirebaseSdk::Fetch(double cacheExpirationHours, const std::function<void(TaskStatus)>& continuation) {
  TaskStatus outcome = TaskStatus::RanToCompletion;
  {
    std::lock_guard lock(mutex_);
    WallTime now = std::chrono::system_clock::now();
    if (nextFetch_) {
      // Taken out as it is used, so the script applies to one fetch. Such a fetch skips the cache
      // and the limit and does not count towards the five.
      ScriptedFetch script = *std::exchange(nextFetch_, std::nullopt);
      outcome = script.task;
      info_.lastFetchStatus = script.status;
      info_.lastFetchFailureReason = script.reason;
      if (script.reason == FetchFailureReason::Throttled)
        info_.throttledEndTime = now + std::chrono::duration_cast<std::chrono::system_clock::duration>(
                                           std::chrono::duration<double>(script.throttleSeconds));
      if (script.status == LastFetchStatus::Success) {
        // A scripted success stands even if the file cannot be read; an empty set then waits for
        // activation.
        fetched_ = ReadServer(serverFile_).value_or(std::map<std::string, std::string>{});
        info_.fetchTime = now;
        lastGoodFetch_ = now;
      }
    } else {
      // A sliding window: fetches older than an hour drop out, and one exactly an hour old still
      // counts.
      std::erase_if(recentFetches_, [&](WallTime t) { return now - t > std::chrono::hours(1); });
      // An expiration of 0 always bypasses the cache. A cached answer leaves fetched_ as it is, so
      // ActivateFetched returns false if those values were already activated.
      bool cached = cacheExpirationHours > 0 && lastGoodFetch_ &&
                    now - *lastGoodFetch_ < std::chrono::duration<double, std::ratio<3600>>(cacheExpirationHours);
      if (cached) {
        info_.lastFetchStatus = LastFetchStatus::Success;
      } else if (!settings_.isDeveloperMode && recentFetches_.size() >= 5) {
        info_.lastFetchStatus = LastFetchStatus::Failure;
        info_.lastFetchFailureReason = FetchFailureReason::Throttled;
        // Times are appended in order, so the front is the oldest and its expiry frees the next
        // slot. With five fetches from 10:00 to 10:20, a sixth at 10:30 is throttled until 11:00.
        // The task itself still ends as RanToCompletion; the refusal shows in the fetch status.
        info_.throttledEndTime = recentFetches_.front() + std::chrono::hours(1);
      } else if (auto values = ReadServer(serverFile_)) {
        recentFetches_.push_back(now);
        fetched_ = std::move(values);
        info_.lastFetchStatus = LastFetchStatus::Success;
        info_.fetchTime = now;
        lastGoodFetch_ = now;
      } else {
        // A failed read counts towards the hourly limit just like a good one.
        recentFetches_.push_back(now);
        outcome = TaskStatus::Faulted;
        info_.lastFetchStatus = LastFetchStatus::Failure;
        info_.lastFetchFailureReason = FetchFailureReason::Error;
      }
    }
  }
  record_.Append({{"remote_config_fetch", FetchStatusName(Info().lastFetchStatus)}});
  continuation(outcome);
}

FetchInfo FirebaseSdk::Info() const {
  std::lock_guard lock(mutex_);
  return info_;
}

bool FirebaseSdk::ActivateFetched() {
  std::lock_guard lock(mutex_);
  if (!fetched_) return false;
  // The whole active set is replaced, so a key missing from the new values falls back to its
  // default. A moved-from optional still holds a value; without the reset a second call would
  // activate it again.
  active_ = std::move(*fetched_);
  fetched_.reset();
  return true;
}

ConfigValue FirebaseSdk::GetValue(const std::string& key) const {
  std::lock_guard lock(mutex_);
  if (auto found = active_.find(key); found != active_.end()) return {found->second};
  if (auto found = defaults_.find(key); found != defaults_.end()) return {found->second};
  return {};
}

std::vector<std::string> FirebaseSdk::Keys() const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> keys;
  for (const auto& [key, value] : active_) keys.push_back(key);
  for (const auto& [key, value] : defaults_)
    if (!active_.contains(key)) keys.push_back(key);
  // Two sorted runs were joined, active keys then the remaining defaults, so the result needs its
  // own sort.
  std::sort(keys.begin(), keys.end());
  return keys;
}

// --- Messaging ---------------------------------------------------------------------------------

void FirebaseSdk::SetTokenRegistrationOnInitEnabled(bool enabled) {
  std::lock_guard lock(mutex_);
  tokenRegistration_ = enabled;
}

bool FirebaseSdk::TokenRegistrationOnInitEnabled() const {
  std::lock_guard lock(mutex_);
  return tokenRegistration_;
}

void FirebaseSdk::SubscribeAsync(const std::string& topic) {
  // The topic is captured by value because the caller's string may be gone when the worker runs.
  RunLater([this, topic] { record_.Append({{"subscribe", topic}}); });
}

// --- Scripting ---------------------------------------------------------------------------------

void FirebaseSdk::SetLatency(double seconds) {
  std::lock_guard lock(mutex_);
  latency_ = seconds;
}

void FirebaseSdk::SetDependencyResult(DependencyStatus status) {
  std::lock_guard lock(mutex_);
  dependencyResult_ = status;
}

void FirebaseSdk::SetServerFile(std::filesystem::path file) {
  std::lock_guard lock(mutex_);
  serverFile_ = std::move(file);
}

void FirebaseSdk::NeverAnswer(bool never) {
  {
    std::lock_guard lock(mutex_);
    neverAnswer_ = never;
  }
  wake_.notify_all();  // held answers go out now
}

void FirebaseSdk::ScriptNextFetch(ScriptedFetch fetch) {
  std::lock_guard lock(mutex_);
  // One slot, not a queue: a second script set before the next fetch replaces the first.
  nextFetch_ = fetch;
}

void FirebaseSdk::AnswerFetchesAtOnce(bool atOnce) {
  std::lock_guard lock(mutex_);
  fetchesAtOnce_ = atOnce;
}

void FirebaseSdk::FailNextLogEvents(int count) {
  std::lock_guard lock(mutex_);
  // Sets the count rather than adding to it, so 0 cancels failures still outstanding.
  failLogEvents_ = count;
}

}  // namespace hb::sdk
