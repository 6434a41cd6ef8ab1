/*
 * Checks a SQLite-backed key/value store through its public calls, the files it leaves on disk and
 * the lines it logs. The fixture gives a test its own temporary folder, and a second store opened
 * on the same file shows what really reached the disk. Crashes, races and lost privileges are
 * played out in forked children, which report by exit status or signal because a gtest failure
 * recorded in a child would not reach the parent. When storage fails, the store is expected to log
 * one error and then either start a fresh file or carry on in memory.
 */
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "TestBytes.h"
#include "platform/io/Log.h"
#include "platform/io/Preferences.h"

namespace {

namespace fs = std::filesystem;

using hb::test::ReadText;
using hb::test::WriteText;

// Appends to the last path component without a separator, so prefs.db and -wal give prefs.db-wal;
// operator/ would name a child of prefs.db instead.
fs::path WithSuffix(fs::path path, std::string_view suffix) {
  path += suffix;
  return path;
}

// Directory iteration has no defined order, so the names are sorted to let callers compare them
// with a fixed list.
std::vector<std::string> FileNames(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

int Errors(const hb::LogCapture& log) { return log.Count(hb::LogType::Error); }

// Runs `checks` in a child process in which file permissions hold (root, who may write anywhere, gives
// up its rights there first) and returns its exit status: 0 when every check passed, otherwise the
// number of the check that failed.
int RunWithoutPrivileges(const std::function<int()>& checks) {
  pid_t child = fork();
  if (child == 0) {
    // The group is changed first, because a process that has given up its root user id may no
    // longer change its group. Exit status 100 stays clear of the small check numbers.
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(100);
    // Uses _exit so that the forked copy does not run the parent's exit handlers or flush its
    // buffered output a second time. Locals inside the checks are already destroyed by then.
    _exit(checks());
  }
  int status = 0;
  waitpid(child, &status, 0);
  // An exit status holds only 8 bits, so check numbers must stay below 256. A child ended by a
  // signal has no exit status and gives 200, which cannot pass for success.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 200;
}

// While it lives, no file of this process may grow past `bytes`: writes beyond fail as on a full disk.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    rlimit limit = saved_;
    // Lowers the soft limit alone. The hard limit keeps its old value, so the destructor can raise
    // the soft one again without privileges.
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
    previousHandler_ = signal(SIGXFSZ, SIG_IGN);  // the write fails with EFBIG instead of the signal
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    signal(SIGXFSZ, previousHandler_);
  }
  // A copy would restore the old limit when it is destroyed, while the first object still relies
  // on the lower one.
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit saved_{};
  sighandler_t previousHandler_ = SIG_DFL;
};

class PreferencesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp overwrites the X characters in place, so it needs this writable buffer, which
    // afterwards holds the name of the folder it made.
    std::string pattern = (fs::temp_directory_path() / "hb-prefs-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
  }
  void TearDown() override {
    // The error_code overloads report a failed cleanup here instead of throwing out of TearDown.
    std::error_code error;
    fs::permissions(folder_, fs::perms::owner_all, fs::perm_options::add, error);
    fs::remove_all(folder_, error);
  }
  fs::path File() const { return folder_ / "prefs.db"; }

  fs::path folder_;
};

// Two games that start for the first time at once on one folder: each finds the other's store
// busy or half made, and neither may take it for a foreign file or give up writing to it.
TEST_F(PreferencesTest, StoresOpenedAtOnceByTwoProcessesAreNeverTakenForForeignOrLost) {
  // The race depends on timing, so it is repeated. A new file name per round matters because the
  // contest is over creating the store, which happens once per file.
  constexpr int kRounds = 60;
  for (int round = 0; round < kRounds; ++round) {
    const fs::path file = folder_ / ("prefs-" + std::to_string(round) + ".db");
    // The pipe is a starting gate: no byte is ever written, and read returns 0 once the last write
    // end is closed.
    int start[2];
    ASSERT_EQ(pipe(start), 0);
    std::vector<pid_t> children;
    for (int c = 0; c < 2; ++c) {
      pid_t child = fork();
      if (child == 0) {
        // The child inherited a write end too. Left open, it would keep the pipe alive and the
        // child would wait for itself forever.
        close(start[1]);
        char go = 0;
        [[maybe_unused]] ssize_t got = read(start[0], &go, 1);  // both wake when the pipe closes
        hb::Preferences prefs(file);
        prefs.SetInt("player" + std::to_string(c), 1);
        // _exit skips the destructor of prefs, so the value must have reached the file by the time
        // SetInt returned.
        _exit(prefs.IsPersistent() ? 0 : 1);
      }
      children.push_back(child);
    }
    close(start[0]);
    // Closes the last write end, which releases both children together. It has to come before
    // waitpid, or parent and children would wait for each other.
    close(start[1]);
    for (pid_t child : children) {
      int status = 0;
      waitpid(child, &status, 0);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "round " << round << ": a store ran from memory";
    }
    hb::Preferences both(file);
    EXPECT_EQ(both.GetInt("player0"), 1) << "round " << round;
    EXPECT_EQ(both.GetInt("player1"), 1) << "round " << round;
    // A store that mistook its rival's half-made file for a foreign one would have moved it aside
    // under such a name.
    for (const std::string& name : FileNames(folder_))
      ASSERT_EQ(name.find(".unreadable"), std::string::npos) << "round " << round << ": " << name;
  }
}

TEST_F(PreferencesTest, EveryWriteIsInTheFileWhenTheCallReturns) {
  hb::LogCapture log;
  // The text mixes quotes, non-ASCII bytes, a zero byte and SQL syntax. It comes back whole only
  // if it is stored by length and not spliced into a statement.
  std::string saveText = "{\"listSongItem\":[{\"Name\":\"Ode \\\"to\\\" Joy \xE2\x99\xAA\"}]}";
  // The zero byte is appended as a char, since a string literal would be cut off at its first
  // zero.
  saveText += '\0';
  saveText += "'); DROP TABLE preferences; --";
  hb::Preferences writer(File());
  EXPECT_TRUE(writer.IsPersistent());
  writer.SetInt("CurrentSongID", 3);
  writer.SetInt("CounterFull", std::numeric_limits<int>::min());
  writer.SetFloat("CONTROL_SPEED", 0.35f);
  // SQLite turns a NaN bound as a double into NULL, so this value shows whether the store keeps it
  // in a form that survives.
  writer.SetFloat("not a number", std::numeric_limits<float>::quiet_NaN());
  writer.SetString("SaveData", saveText);
  writer.SetString("", "empty key");
  // Writing a key again with another type must replace the old value: below, the text is found and
  // GetInt falls back to its default of -1.
  writer.SetInt("retyped", 1);
  writer.SetString("retyped", "now text");
  writer.SetInt("deleted", 5);
  writer.DeleteKey("deleted");

  // A second store opened on the file while the first still runs reads it from disk alone.
  hb::Preferences reader(File());
  EXPECT_EQ(reader.GetInt("CurrentSongID"), 3);
  EXPECT_EQ(reader.GetInt("CounterFull"), std::numeric_limits<int>::min());
  EXPECT_EQ(reader.GetFloat("CONTROL_SPEED"), 0.35f);
  // The default of 1 is a real number, so a lost key would fail here instead of passing as NaN.
  EXPECT_TRUE(std::isnan(reader.GetFloat("not a number", 1.0f)));
  EXPECT_EQ(reader.GetString("SaveData"), saveText);
  EXPECT_EQ(reader.GetString(""), "empty key");
  EXPECT_EQ(reader.GetString("retyped"), "now text");
  EXPECT_EQ(reader.GetInt("retyped", -1), -1);
  EXPECT_FALSE(reader.HasKey("deleted"));
  EXPECT_EQ(Errors(log), 0);
}

// SIGKILL cannot be caught, so no destructor or exit handler gets the chance to flush or close the
// store. What the parent reads back was handed to the system during the calls themselves.
TEST_F(PreferencesTest, WritesThatReturnedSurviveAKilledProcess) {
  std::string saveText(20000, 's');
  pid_t child = fork();
  if (child == 0) {
    hb::Preferences prefs(File());
    for (int i = 1; i <= 50; ++i) prefs.SetInt("counter", i);
    prefs.SetString("SaveData", saveText);
    raise(SIGKILL);
  }
  int status = 0;
  waitpid(child, &status, 0);
  // Confirms that the child got as far as its own SIGKILL and did not end earlier for another
  // reason, which would make the checks below meaningless.
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

  hb::LogCapture log;
  hb::Preferences prefs(File());
  EXPECT_EQ(prefs.GetInt("counter"), 50);
  EXPECT_EQ(prefs.GetString("SaveData"), saveText);
  EXPECT_EQ(Errors(log), 0);  // it also passed its integrity check on opening
}

// Types are strict: the integer 7 read as a float gives the default of -1, not 7.0. The first
// store is closed by its block, so the values come from the file.
TEST_F(PreferencesTest, AKeyReadAsAnotherTypeGivesTheDefaultAndDeletesPersist) {
  {
    hb::Preferences prefs(File());
    prefs.SetInt("int", 7);
    prefs.SetFloat("float", 1.5f);
    prefs.SetString("string", "x");
    prefs.SetInt("gone", 1);
    prefs.DeleteKey("gone");
    // Deleting a key that does not exist is allowed and must leave the other keys alone.
    prefs.DeleteKey("never there");
  }
  hb::Preferences prefs(File());
  EXPECT_TRUE(prefs.HasKey("int") && prefs.HasKey("float") && prefs.HasKey("string"));
  EXPECT_FALSE(prefs.HasKey("gone"));
  EXPECT_EQ(prefs.GetInt("int", -1), 7);
  EXPECT_EQ(prefs.GetFloat("int", -1.0f), -1.0f);
  EXPECT_EQ(prefs.GetString("int", "d"), "d");
  EXPECT_EQ(prefs.GetInt("float", -1), -1);
  EXPECT_EQ(prefs.GetString("float", "d"), "d");
  EXPECT_EQ(prefs.GetInt("string", -1), -1);
  EXPECT_EQ(prefs.GetFloat("string", -1.0f), -1.0f);
  EXPECT_EQ(prefs.GetInt("missing"), 0);
  EXPECT_EQ(prefs.GetFloat("missing"), 0.0f);
  EXPECT_EQ(prefs.GetString("missing"), "");

  prefs.DeleteAll();
  EXPECT_FALSE(prefs.HasKey("int"));
  hb::Preferences reopened(File());
  EXPECT_FALSE(reopened.HasKey("int") || reopened.HasKey("float") || reopened.HasKey("string"));
}

// Memory is asked for here, not fallen back to, so the log must stay empty of entries of any type,
// not just of errors.
TEST_F(PreferencesTest, AStoreInMemoryKeepsValuesForTheRunWithoutAReport) {
  hb::LogCapture log;
  hb::Preferences prefs = hb::Preferences::InMemory();
  prefs.SetFloat("CONTROL_SPEED", 0.35f);
  EXPECT_EQ(prefs.GetFloat("CONTROL_SPEED"), 0.35f);
  EXPECT_FALSE(prefs.IsPersistent());
  EXPECT_EQ(log.Entries().size(), 0u);
}

TEST_F(PreferencesTest, AFolderThatCannotBeCreatedIsReportedOnceAndTheStoreRunsFromMemory) {
  // A regular file stands where a parent folder is needed, so creating the folder fails even for
  // root, whom permissions would not stop.
  WriteText(folder_ / "plain file", "x");
  hb::LogCapture log;
  hb::Preferences prefs(folder_ / "plain file" / "data" / "prefs.db");
  EXPECT_FALSE(prefs.IsPersistent());
  // Later writes and deletes work on memory and must not report again; the error count is still 1
  // after them.
  prefs.SetInt("CurrentSongID", 2);
  prefs.SetString("SaveData", "{}");
  prefs.DeleteKey("SaveData");
  EXPECT_EQ(prefs.GetInt("CurrentSongID"), 2);
  EXPECT_FALSE(prefs.HasKey("SaveData"));
  ASSERT_EQ(Errors(log), 1);
  EXPECT_TRUE(log.ContainsPart("cannot create the folder"));
  EXPECT_TRUE(log.ContainsPart("in memory only"));
}

TEST_F(PreferencesTest, AReadOnlyFolderKeepsWhatCanBeReadAndNeverChangesTheFile) {
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> make;
    int stored;        // what "kept" reads as
    const char* said;  // part of the one error line
  };
  // A sound store still yields its 7, while garbage yields the default of -1. In the third case
  // the file itself is writable, but renaming it needs write permission on its folder, hence the
  // other message.
  const Case cases[] = {
      {"a store", [](const fs::path& file) { hb::Preferences(file).SetInt("kept", 7); }, 7, "cannot be written"},
      {"garbage", [](const fs::path& file) { WriteText(file, std::string(5000, 'g')); }, -1, "cannot be written"},
      {"writable garbage that cannot be moved aside",
       [](const fs::path& file) {
         WriteText(file, std::string(5000, 'g'));
         fs::permissions(file, fs::perms::others_write | fs::perms::group_write, fs::perm_options::add);
       },
       -1, "cannot be moved aside"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::path folder = folder_ / c.name;
    fs::create_directory(folder);
    fs::path file = folder / "prefs.db";
    c.make(file);
    std::string before = ReadText(file);
    // mkdtemp gives access to the owner alone. Without search permission for others, the
    // unprivileged child could not even reach the subfolder.
    fs::permissions(folder_, fs::perms::others_exec, fs::perm_options::add);
    fs::permissions(folder, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);

    int failed = RunWithoutPrivileges([&] {
      hb::LogCapture log;
      hb::Preferences prefs(file);
      if (prefs.IsPersistent()) return 1;
      if (prefs.GetInt("kept", -1) != c.stored) return 2;
      prefs.SetInt("changed", 1);
      if (prefs.GetInt("changed") != 1) return 3;
      if (Errors(log) != 1 || !log.ContainsPart(c.said) || !log.ContainsPart("in memory only")) return 4;
      return 0;
    });
    EXPECT_EQ(failed, 0) << "1 persistent, 2 stored value, 3 memory value, 4 the one error line";

    // Gives the owner write permission back, without which TearDown could not remove the folder's
    // contents when not run as root.
    fs::permissions(folder, fs::perms::owner_write, fs::perm_options::add);
    // Comparing inside EXPECT_TRUE keeps thousands of raw bytes out of a failure message.
    EXPECT_TRUE(ReadText(file) == before);
    EXPECT_EQ(FileNames(folder), std::vector<std::string>{"prefs.db"});
  }
}

TEST_F(PreferencesTest, AnUnreadableFileIsKeptAsideAndAFreshStoreStarts) {
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> make;
  };
  // The cases fail at different depths: no SQLite header at all, a valid 16-byte header followed
  // by 8176 bytes of noise (8192 in total), a sound database with other columns, and a real store
  // with its end missing.
  const Case cases[] = {
      {"text", [](const fs::path& file) { WriteText(file, "these are not the preferences\n"); }},
      {"header and noise",
       [](const fs::path& file) { WriteText(file, std::string("SQLite format 3\0", 16) + std::string(8176, '\x5a')); }},
      {"database of another shape",
       [](const fs::path& file) {
         sqlite3* db = nullptr;
         sqlite3_open(file.c_str(), &db);
         sqlite3_exec(db, "CREATE TABLE preferences (name TEXT); INSERT INTO preferences VALUES ('x')", nullptr,
                      nullptr, nullptr);
         sqlite3_close(db);
       }},
      {"truncated store",
       [](const fs::path& file) {
         hb::Preferences(file).SetString("SaveData", std::string(50000, 's'));
         // The temporary store above is closed at the end of its statement, so the file is
         // complete before it is halved. The header survives and pages behind it are lost.
         fs::resize_file(file, fs::file_size(file) / 2);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::path folder = folder_ / c.name;
    fs::create_directory(folder);
    fs::path file = folder / "prefs.db";
    c.make(file);
    std::string original = ReadText(file);

    hb::LogCapture log;
    {
      hb::Preferences prefs(file);
      EXPECT_TRUE(prefs.IsPersistent());
      EXPECT_FALSE(prefs.HasKey("SaveData"));
      prefs.SetInt("fresh", 1);
    }
    EXPECT_EQ(Errors(log), 1);
    EXPECT_TRUE(log.ContainsPart("not a readable preference store")) << log.Lines(hb::LogType::Error).at(0);
    EXPECT_TRUE(log.ContainsPart("kept it as prefs.db.unreadable-1"));
    EXPECT_TRUE(ReadText(folder / "prefs.db.unreadable-1") == original);
    EXPECT_EQ(hb::Preferences(file).GetInt("fresh"), 1);
    // Still 1 after the reopening above: the fresh store is accepted without a second report.
    EXPECT_EQ(Errors(log), 1);
  }
}

// Number 1 is taken, so the garbage goes to number 2. SQLite finds a journal by the database name
// plus -wal, so the journal has to take the new name too; left behind, it would be paired with the
// fresh store.
TEST_F(PreferencesTest, FilesKeptAsideEarlierAreNotOverwrittenAndTheJournalMovesAlong) {
  WriteText(File(), "garbage");
  WriteText(WithSuffix(File(), "-wal"), "journal of the garbage");
  WriteText(WithSuffix(File(), ".unreadable-1"), "kept the last time");
  hb::LogCapture log;
  hb::Preferences prefs(File());
  EXPECT_TRUE(prefs.IsPersistent());
  EXPECT_EQ(ReadText(WithSuffix(File(), ".unreadable-1")), "kept the last time");
  EXPECT_EQ(ReadText(WithSuffix(File(), ".unreadable-2")), "garbage");
  EXPECT_EQ(ReadText(WithSuffix(File(), ".unreadable-2-wal")), "journal of the garbage");
  EXPECT_EQ(Errors(log), 1);
}

TEST_F(PreferencesTest, AFailedWriteIsReportedOnceKeepsValuesInMemoryAndLeavesTheFileWhole) {
  hb::Preferences prefs(File());
  prefs.SetInt("kept", 1);
  // The limit is set to the journal's present length, so the next write that has to append to it
  // fails.
  std::uintmax_t journalSize = fs::file_size(WithSuffix(File(), "-wal"));
  hb::LogCapture log;
  {
    // The limit covers the whole process, so its block ends before the expectations run and the
    // file is reopened.
    FileSizeLimit noGrowth(journalSize);
    prefs.SetString("SaveData", std::string(64 * 1024, 's'));
    prefs.SetInt("after", 2);
    // Comes after the failed write, so it empties memory alone: kept is gone from prefs below but
    // still reads 1 from the reopened file.
    prefs.DeleteAll();
    prefs.SetInt("last", 3);
  }
  EXPECT_FALSE(prefs.IsPersistent());
  EXPECT_EQ(prefs.GetInt("last"), 3);
  EXPECT_FALSE(prefs.HasKey("kept"));
  ASSERT_EQ(Errors(log), 1);
  EXPECT_TRUE(log.ContainsPart("cannot write"));
  EXPECT_TRUE(log.ContainsPart("in memory only"));

  hb::Preferences reopened(File());
  EXPECT_TRUE(reopened.IsPersistent());
  EXPECT_EQ(reopened.GetInt("kept"), 1);
  EXPECT_FALSE(reopened.HasKey("SaveData") || reopened.HasKey("after") || reopened.HasKey("last"));
  EXPECT_EQ(Errors(log), 1);  // it opened cleanly, integrity check included
}

}  // namespace
