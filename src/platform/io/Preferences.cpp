#include "platform/io/Preferences.h"

#include <array>
#include <cctype>
#include <cmath>
#include <limits>
#include <optional>
#include <system_error>
#include <utility>

#include <sqlite3.h>

#include "platform/io/LocalFile.h"
#include "platform/io/Log.h"

namespace hb {

namespace fs = std::filesystem;

namespace {

struct ConnectionCloser {
  void operator()(sqlite3* connection) const { sqlite3_close_v2(connection); }
};
struct StatementFinalizer {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Connection = std::unique_ptr<sqlite3, ConnectionCloser>;
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS preferences (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value) WITHOUT ROWID";

// The type column names the variant's alternatives, in their order.
constexpr std::array<std::string_view, 3> kTypeNames = {"int", "float", "string"};

// How long a write waits for another process (a second copy of the game) to release the file.
constexpr int kBusyTimeoutMs = 1000;
constexpr int kBusyRetryMs = 10;

constexpr std::string_view kMemoryOnly = "; the game keeps running with preferences in memory only";

Statement Prepare(sqlite3* connection, const char* sql, int& code) {
  sqlite3_stmt* statement = nullptr;
  code = sqlite3_prepare_v2(connection, sql, -1, &statement, nullptr);
  return Statement(statement);
}

bool BindText(sqlite3_stmt* statement, int index, std::string_view text) {
  return sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8) == SQLITE_OK;
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
  const unsigned char* text = sqlite3_column_text(statement, column);
  int size = sqlite3_column_bytes(statement, column);
  return text ? std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(size)) : std::string();
}

fs::path WithSuffix(fs::path path, std::string_view suffix) {
  path += suffix;
  return path;
}

bool Exists(const fs::path& path) {
  std::error_code error;
  return fs::symlink_status(path, error).type() != fs::file_type::not_found;
}

// Moves an unreadable store and its journal files to the first free "<file>.unreadable-<n>", keeping
// SQLite's "-wal" / "-shm" endings so the set still opens together. A journal left behind would be
// replayed into the fresh store, so every file must move. Returns the new name, or nothing (with the
// reason in `error`) when a move failed.
std::optional<fs::path> MoveAside(const fs::path& file, std::string& error) {
  constexpr std::array<std::string_view, 3> kCompanions = {"", "-wal", "-shm"};
  for (int n = 1; n <= 1000; ++n) {
    fs::path aside = WithSuffix(file, ".unreadable-" + std::to_string(n));
    bool taken = false;
    for (std::string_view companion : kCompanions) taken = taken || Exists(WithSuffix(aside, companion));
    if (taken) continue;
    for (std::string_view companion : kCompanions) {
      fs::path from = WithSuffix(file, companion);
      if (!Exists(from)) continue;
      std::error_code moveError;
      fs::rename(from, WithSuffix(aside, companion), moveError);
      if (moveError) {
        error = moveError.message();
        return std::nullopt;
      }
    }
    return aside;
  }
  error = "no free name to keep it under";
  return std::nullopt;
}

}  // namespace

// The SQLite side of a store: one connection and its prepared statements.
class Preferences::Database {
 public:
  enum class Fault {
    None,
    CannotWrite,  // the folder or the file refuses writes, or the disk fails: the file may well be fine
    Unreadable,   // the content is not a store of ours: keep it aside and start afresh
  };

  // What opening found: the stored values and, when the file can be written, the open database.
  struct Opened {
    std::unique_ptr<Database> database;
    Values values;
    Fault fault = Fault::None;
    std::string reason;
  };

  static Opened Open(const fs::path& file);        // for writing
  static Values ReadValues(const fs::path& file);  // whatever can be read, without writing anything

  bool Put(std::string_view key, const Value& value);
  bool Delete(std::string_view key);
  bool DeleteAll();
  const std::string& LastError() const { return lastError_; }

 private:
  static Opened Failed(Fault fault, std::string reason);
  static Fault FaultOf(int code);
  static int Load(sqlite3* connection, Values& values);
  bool Run(sqlite3_stmt* statement, bool bound);  // steps once; false (and LastError) unless done

  Connection connection_;
  Statement put_;
  Statement delete_;
  Statement deleteAll_;
  std::string lastError_;
};

Preferences::Database::Opened Preferences::Database::Failed(Fault fault, std::string reason) {
  Opened opened;
  opened.fault = fault;
  opened.reason = std::move(reason);
  return opened;
}

Preferences::Database::Fault Preferences::Database::FaultOf(int code) {
  switch (code & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
      return Fault::Unreadable;
    default:
      return Fault::CannotWrite;
  }
}

Preferences::Database::Opened Preferences::Database::Open(const fs::path& file) {
  sqlite3* raw = nullptr;
  int code = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  Connection connection(raw);
  auto failedWith = [&connection](int failure) {
    return Failed(FaultOf(failure), connection ? sqlite3_errmsg(connection.get()) : sqlite3_errstr(failure));
  };
  if (code != SQLITE_OK) return failedWith(code);
  // SQLite quietly opens a file it may not write for reading only.
  if (sqlite3_db_readonly(connection.get(), "main") == 1) return Failed(Fault::CannotWrite, "read-only");
  // Until the file is known to be a store of ours nothing may be written to it or its journal, and
  // closing a connection normally checkpoints the journal into the file and deletes the journal.
  sqlite3_db_config(connection.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, static_cast<int*>(nullptr));
  sqlite3_busy_timeout(connection.get(), kBusyTimeoutMs);

  // Damage in pages the load does not read would otherwise only show at a later write.
  Statement check = Prepare(connection.get(), "PRAGMA quick_check", code);
  if (code != SQLITE_OK) return failedWith(code);
  code = sqlite3_step(check.get());
  if (code != SQLITE_ROW) return failedWith(code);
  if (std::string verdict = ColumnText(check.get(), 0); verdict != "ok")
    return Failed(Fault::Unreadable, "failed its integrity check: " + verdict);
  check.reset();

  // Whether the file is ours, and giving a new file our table, happen in one write transaction: a
  // second game opening the same new file at the same moment waits for the first one's table
  // instead of finding it half made (and taking the store for a foreign file). Taking the write
  // lock writes nothing to the file.
  code = sqlite3_exec(connection.get(), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  if (code != SQLITE_OK) return failedWith(code);
  auto rollBack = [&connection] { sqlite3_exec(connection.get(), "ROLLBACK", nullptr, nullptr, nullptr); };
  Values values;
  code = Load(connection.get(), values);
  if (code == SQLITE_ERROR) {
    // No table of our shape: a new, empty file gets one; a database of something else is not ours.
    Statement count = Prepare(connection.get(), "SELECT count(*) FROM sqlite_schema", code);
    if (code == SQLITE_OK) code = sqlite3_step(count.get());
    if (code != SQLITE_ROW) {
      rollBack();
      return failedWith(code);  // a store that could not be looked at is not judged
    }
    if (sqlite3_column_int(count.get(), 0) != 0) {
      rollBack();
      return Failed(Fault::Unreadable, "holds no preference table of this game");
    }
    count.reset();
    code = sqlite3_exec(connection.get(), kCreateTable, nullptr, nullptr, nullptr);
  }
  if (code == SQLITE_OK) code = sqlite3_exec(connection.get(), "COMMIT", nullptr, nullptr, nullptr);
  if (code != SQLITE_OK) {
    rollBack();
    return failedWith(code);
  }

  // Durability: in WAL mode a commit appends to the -wal file, and synchronous=FULL syncs that file
  // before the commit returns. NORMAL would already survive a killed process (the appended bytes sit
  // in the kernel's cache, which outlives the process) but could lose the last writes to a power cut
  // or a crash of the system; writes here are few (a song start, an unlock, a counter), so one sync
  // each is cheap, and a returned write is on the disk.
  // Switching a new file to WAL needs it to itself for a moment, and SQLite answers "busy" at once
  // rather than waiting while another game has just opened it too; the switch is tried again for
  // as long as a write would wait.
  for (int waited = 0;; waited += kBusyRetryMs) {
    code = sqlite3_exec(connection.get(), "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    if ((code & 0xff) != SQLITE_BUSY || waited >= kBusyTimeoutMs) break;
    sqlite3_sleep(kBusyRetryMs);
  }
  if (code == SQLITE_OK) code = sqlite3_exec(connection.get(), "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
  if (code != SQLITE_OK) return failedWith(code);

  auto database = std::make_unique<Database>();
  database->put_ =
      Prepare(connection.get(), "INSERT OR REPLACE INTO preferences (key, type, value) VALUES (?, ?, ?)", code);
  if (code == SQLITE_OK) database->delete_ = Prepare(connection.get(), "DELETE FROM preferences WHERE key = ?", code);
  if (code == SQLITE_OK) database->deleteAll_ = Prepare(connection.get(), "DELETE FROM preferences", code);
  if (code != SQLITE_OK) return failedWith(code);
  sqlite3_db_config(connection.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, static_cast<int*>(nullptr));
  database->connection_ = std::move(connection);
  Opened opened;
  opened.database = std::move(database);
  opened.values = std::move(values);
  return opened;
}

Preferences::Values Preferences::Database::ReadValues(const fs::path& file) {
  // A store in WAL mode needs its -shm file even for reading, which a read-only folder may not let
  // SQLite create; then the file is read as immutable (no journal, no locks), which is exact after
  // a clean close.
  std::string uri = "file:";
  for (unsigned char c : file.string()) {
    if (std::isalnum(c) || std::string_view("/-._~").find(static_cast<char>(c)) != std::string_view::npos) {
      uri += static_cast<char>(c);
    } else {
      constexpr const char* kHex = "0123456789ABCDEF";
      uri += {'%', kHex[c >> 4], kHex[c & 15]};
    }
  }
  for (const std::string& name : {uri + "?mode=ro", uri + "?mode=ro&immutable=1"}) {
    sqlite3* raw = nullptr;
    int code = sqlite3_open_v2(name.c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    Connection connection(raw);
    Values values;
    if (code == SQLITE_OK && Load(connection.get(), values) == SQLITE_OK) return values;
  }
  return {};
}

int Preferences::Database::Load(sqlite3* connection, Values& values) {
  int code = SQLITE_OK;
  Statement select = Prepare(connection, "SELECT key, type, value FROM preferences", code);
  if (code != SQLITE_OK) return code;
  while ((code = sqlite3_step(select.get())) == SQLITE_ROW) {
    std::string key = ColumnText(select.get(), 0);
    std::string type = ColumnText(select.get(), 1);
    if (type == kTypeNames[0]) {
      sqlite3_int64 number = sqlite3_column_int64(select.get(), 2);
      if (std::in_range<int>(number)) values[key] = static_cast<int>(number);
    } else if (type == kTypeNames[1]) {
      // SQLite stores a NaN as NULL.
      double number = sqlite3_column_type(select.get(), 2) == SQLITE_NULL ? std::numeric_limits<double>::quiet_NaN()
                                                                          : sqlite3_column_double(select.get(), 2);
      bool fits = !std::isfinite(number) || std::abs(number) <= std::numeric_limits<float>::max();
      if (fits) values[key] = static_cast<float>(number);
    } else if (type == kTypeNames[2]) {
      values[key] = ColumnText(select.get(), 2);
    }
    // Rows of any other type (or out of range) were not written by this store; they are left alone.
  }
  return code == SQLITE_DONE ? SQLITE_OK : code;
}

bool Preferences::Database::Put(std::string_view key, const Value& value) {
  sqlite3_stmt* statement = put_.get();
  bool bound = BindText(statement, 1, key) && BindText(statement, 2, kTypeNames[value.index()]);
  if (const int* number = std::get_if<int>(&value)) {
    bound = bound && sqlite3_bind_int(statement, 3, *number) == SQLITE_OK;
  } else if (const float* real = std::get_if<float>(&value)) {
    bound = bound && sqlite3_bind_double(statement, 3, *real) == SQLITE_OK;
  } else {
    bound = bound && BindText(statement, 3, std::get<std::string>(value));
  }
  return Run(statement, bound);
}

bool Preferences::Database::Delete(std::string_view key) { return Run(delete_.get(), BindText(delete_.get(), 1, key)); }

bool Preferences::Database::DeleteAll() { return Run(deleteAll_.get(), true); }

bool Preferences::Database::Run(sqlite3_stmt* statement, bool bound) {
  // One statement outside an explicit transaction is one transaction: it commits whole or not at all.
  bool done = bound && sqlite3_step(statement) == SQLITE_DONE;
  if (!done) lastError_ = sqlite3_errmsg(connection_.get());
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
  return done;
}

Preferences::Preferences(fs::path file) : file_(std::move(file)) {
  std::error_code folderError;
  if (file_.has_parent_path()) fs::create_directories(file_.parent_path(), folderError);
  if (folderError) {
    problem_ = "cannot create the folder " + file_.parent_path().string() + " (" + folderError.message() + ")";
    Log::Error("Preferences: " + problem_ + std::string(kMemoryOnly));
    return;
  }
  // SQLite would wait for good reading a FIFO, and a device is no store: neither is moved aside,
  // since it is not a damaged store of ours.
  if (std::string what = LocalFile::CheckWritable(file_); !what.empty()) {
    problem_ = file_.string() + " cannot be written (" + what + ")";
    Log::Error("Preferences: " + problem_ + std::string(kMemoryOnly));
    return;
  }

  Database::Opened opened = Database::Open(file_);
  if (opened.fault == Database::Fault::None) {
    database_ = std::move(opened.database);
    values_ = std::move(opened.values);
    return;
  }
  std::string problem = "Preferences: " + file_.string();
  if (opened.fault == Database::Fault::CannotWrite) {
    // Whatever can still be read is kept; changes stay in memory.
    values_ = Database::ReadValues(file_);
    problem_ = file_.string() + " cannot be written (" + opened.reason + ")";
    Log::Error("Preferences: " + problem_ + std::string(kMemoryOnly));
    return;
  }

  problem += " is not a readable preference store (" + opened.reason + ")";
  std::string moveError;
  std::optional<fs::path> aside = MoveAside(file_, moveError);
  if (!aside) {
    problem_ = file_.string() + " is damaged and cannot be moved aside (" + moveError + ")";
    Log::Error(problem + " and cannot be moved aside (" + moveError + "), so it is left as it is" +
               std::string(kMemoryOnly));
    return;
  }
  problem += "; kept it as " + aside->filename().string();
  Database::Opened fresh = Database::Open(file_);
  if (fresh.fault != Database::Fault::None) {
    problem_ = "cannot start a fresh store in " + file_.string() + " (" + fresh.reason + ")";
    Log::Error(problem + ", but cannot start a fresh store (" + fresh.reason + ")" + std::string(kMemoryOnly));
    return;
  }
  database_ = std::move(fresh.database);
  Log::Error(problem + " and started an empty store");
}

Preferences Preferences::InMemory() { return Preferences(); }

Preferences Preferences::ReadOnly(const fs::path& file, std::string problem) {
  Preferences prefs;
  prefs.problem_ = std::move(problem);
  std::error_code ec;
  if (fs::is_regular_file(file, ec)) prefs.values_ = Database::ReadValues(file);
  return prefs;
}

Preferences::~Preferences() = default;
Preferences::Preferences(Preferences&&) noexcept = default;
Preferences& Preferences::operator=(Preferences&&) noexcept = default;

template <typename T>
const T* Preferences::Find(std::string_view key) const {
  auto found = values_.find(key);
  return found == values_.end() ? nullptr : std::get_if<T>(&found->second);
}

int Preferences::GetInt(std::string_view key, int defaultValue) const {
  const int* value = Find<int>(key);
  return value ? *value : defaultValue;
}

float Preferences::GetFloat(std::string_view key, float defaultValue) const {
  const float* value = Find<float>(key);
  return value ? *value : defaultValue;
}

std::string Preferences::GetString(std::string_view key, std::string_view defaultValue) const {
  const std::string* value = Find<std::string>(key);
  return value ? *value : std::string(defaultValue);
}

void Preferences::SetInt(std::string_view key, int value) { Store(key, value); }
void Preferences::SetFloat(std::string_view key, float value) { Store(key, value); }
void Preferences::SetString(std::string_view key, std::string_view value) { Store(key, std::string(value)); }

bool Preferences::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void Preferences::DeleteKey(std::string_view key) {
  auto found = values_.find(key);
  if (found == values_.end()) return;
  if (database_ && !database_->Delete(key)) LoseDatabase();
  values_.erase(found);
}

void Preferences::DeleteAll() {
  if (database_ && !database_->DeleteAll()) LoseDatabase();
  values_.clear();
}

bool Preferences::IsPersistent() const { return database_ != nullptr; }

void Preferences::Store(std::string_view key, Value value) {
  if (database_ && !database_->Put(key, value)) LoseDatabase();
  auto found = values_.find(key);
  if (found != values_.end()) {
    found->second = std::move(value);
  } else {
    values_.emplace(std::string(key), std::move(value));
  }
}

void Preferences::LoseDatabase() {
  // The failed statement was rolled back, so the file still holds every earlier write, whole. Later
  // writes are not attempted: a store that took some of them and missed others would not match any
  // moment of the game.
  problem_ = "cannot write " + file_.string() + " (" + database_->LastError() + ")";
  Log::Error("Preferences: " + problem_ + std::string(kMemoryOnly));
  database_.reset();
}

}  // namespace hb
