// The preference store: typed values by key that outlive the game (settings, counters, the save text).
//
//   Preferences prefs(dataFolder / "prefs.db");
//   Preferences::InMemory()                       a store for this run only (no file, nothing to report)
//   Preferences::ReadOnly(file[, problem])        the file's values in a store for this run only: the
//                                                 file is only read (never created, judged or moved);
//                                                 `problem`, when given, is the store's Problem()
//   GetInt / GetFloat / GetString(key, default)   the stored value; the default when the key is missing
//                                                 or holds a value of another type
//   SetInt / SetFloat / SetString(key, value)     store; on disk when the call returns
//   HasKey, DeleteKey, DeleteAll
//   IsPersistent()                                false while the store runs from memory only
//   Problem()                                     why a store meant for a file runs from memory ("" else)
//
// Values live in memory and in one SQLite table; reads never touch the disk. Every write is one
// transaction that is committed and synced before the call returns, so a crash or a kill loses no write
// that returned, and never leaves half of one.
//
// Failures never stop the game. A folder that cannot be created or written, a disk that fails a write,
// or a file that is not a readable store is reported once in the log, and the store goes on with every
// value in memory. A file that could not be read is never overwritten: it is kept aside as
// "<file>.unreadable-<n>" (with its "-wal" / "-shm" companions) and a fresh store is started, or, when
// even that fails, the store stays in memory.
//
// Main thread only. Each store is independent: no global state.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

namespace hb {

class Preferences {
 public:
  explicit Preferences(std::filesystem::path file);
  static Preferences InMemory();
  // For a look at a store that may be another game's (before this game knows the folder is its
  // own): nothing is written, and a file that is missing or cannot be read gives no values.
  static Preferences ReadOnly(const std::filesystem::path& file, std::string problem = {});
  ~Preferences();
  Preferences(Preferences&&) noexcept;
  Preferences& operator=(Preferences&&) noexcept;
  Preferences(const Preferences&) = delete;
  Preferences& operator=(const Preferences&) = delete;

  int GetInt(std::string_view key, int defaultValue = 0) const;
  float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
  std::string GetString(std::string_view key, std::string_view defaultValue = "") const;

  void SetInt(std::string_view key, int value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);

  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();

  bool IsPersistent() const;  // writes still reach the file
  // Why writes no longer reach the file, for telling the player ("cannot write ... (disk is full)");
  // empty while they do, and for a store made in memory on purpose.
  const std::string& Problem() const { return problem_; }
  const std::filesystem::path& File() const { return file_; }  // empty for a store in memory

 private:
  using Value = std::variant<int, float, std::string>;
  using Values = std::map<std::string, Value, std::less<>>;
  class Database;  // the SQLite side; absent while running from memory

  Preferences() = default;
  void Store(std::string_view key, Value value);
  void LoseDatabase();  // after a failed write: report it, close the file, go on from memory
  template <typename T>
  const T* Find(std::string_view key) const;

  std::filesystem::path file_;
  std::string problem_;
  Values values_;
  std::unique_ptr<Database> database_;
};

}  // namespace hb
