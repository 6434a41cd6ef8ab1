// The preference store under SIGKILL: a child keeps writing a counter and the save text and
// reports every write whose call returned through a pipe; the parent kills it at random moments.
// After each kill the file passes SQLite's integrity check and holds every returned write (or the
// one in flight after it), whole. Also: a data folder on a full disk.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include "TestBytes.h"
#include "platform/io/Log.h"
#include "platform/io/Preferences.h"

namespace {

namespace fs = std::filesystem;

class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (fs::temp_directory_path() / "hb-reliability-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~TempFolder() {
    std::error_code error;
    fs::remove_all(path_, error);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const fs::path& Path() const { return path_; }

 private:
  fs::path path_;
};

// The save text of write number `seq`: its length varies (so pages split and merge) and every byte
// depends on seq, so a torn or stale text cannot pass for the right one.
std::string SaveText(std::uint32_t seq) {
  std::string text = "{\"seq\":" + std::to_string(seq) + ",\"listSongItem\":\"";
  const std::size_t length = 500 + (seq * 7919u) % 24000;
  for (std::size_t i = 0; i < length; ++i) text += static_cast<char>('a' + (seq + i * 31) % 26);
  return text + "\"}";
}

// What a write record on the pipe says: which key, and the write's number.
struct Returned {
  std::uint32_t key;  // 0: "CounterFull", 1: "SaveData", 2: the store is open (no write)
  std::uint32_t seq;
};

// Child: writes the two keys alternately from `seq` on, reporting each returned call; never returns.
[[noreturn]] void WriteUntilKilled(const fs::path& file, std::uint32_t seq, int reportFd) {
  hb::Preferences prefs(file);
  Returned opened{2, 0};
  if (write(reportFd, &opened, sizeof opened) != sizeof opened) _exit(3);
  for (;; ++seq) {
    prefs.SetInt("CounterFull", static_cast<int>(seq));
    Returned counter{0, seq};
    if (write(reportFd, &counter, sizeof counter) != sizeof counter) _exit(3);
    prefs.SetString("SaveData", SaveText(seq));
    Returned save{1, seq};
    if (write(reportFd, &save, sizeof save) != sizeof save) _exit(3);
  }
}

std::string IntegrityCheck(const fs::path& file) {
  sqlite3* db = nullptr;
  std::string result = "cannot open";
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW)
      result = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    sqlite3_finalize(statement);
  }
  sqlite3_close(db);
  return result;
}

TEST(CrashSafeSave, FiveHundredKillsLoseNoReturnedWriteAndTearNone) {
  constexpr int kTrials = 500;
  TempFolder folder;
  ASSERT_FALSE(folder.Path().empty());
  const fs::path file = folder.Path() / "prefs.db";
  std::mt19937 random(20261222);
  std::uniform_int_distribution<int> killAfterMicros(0, 30000);

  std::uint32_t nextSeq = 1;                      // the next child's first write number
  std::uint32_t floorCounter = 0, floorSave = 0;  // what the store held after the last kill
  int lost = 0, torn = 0, corrupt = 0, landedInFlight = 0, totalReturned = 0;
  for (int trial = 0; trial < kTrials; ++trial) {
    int report[2];
    ASSERT_EQ(pipe(report), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(report[0]);
      WriteUntilKilled(file, nextSeq, report[1]);
    }
    close(report[1]);
    // The kill lands at a random moment after the child has opened the store (the opening
    // itself replays the journal of the previous kill, so it is tested by every trial too).
    Returned opened{};
    ASSERT_EQ(read(report[0], &opened, sizeof opened), static_cast<ssize_t>(sizeof opened));
    ASSERT_EQ(opened.key, 2u);
    std::this_thread::sleep_for(std::chrono::microseconds(killAfterMicros(random)));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "trial " << trial;

    std::uint32_t returnedCounter = 0, returnedSave = 0;
    for (Returned r{}; read(report[0], &r, sizeof r) == sizeof r; ++totalReturned)
      (r.key == 0 ? returnedCounter : returnedSave) = r.seq;
    close(report[0]);

    if (IntegrityCheck(file) != "ok") ++corrupt;
    hb::LogCapture log;
    hb::Preferences prefs(file);
    ASSERT_TRUE(prefs.IsPersistent()) << "trial " << trial;
    ASSERT_EQ(log.Count(hb::LogType::Error), 0) << "trial " << trial;

    // The store holds at least every returned write, and at most the one call in flight after
    // them: counters and save texts are written alternately, the counter first.
    const std::uint32_t leastCounter = returnedCounter ? returnedCounter : floorCounter;
    const std::uint32_t leastSave = returnedSave ? returnedSave : floorSave;
    std::uint32_t mostCounter = nextSeq, mostSave = floorSave;  // nothing returned: the first counter in flight
    if (returnedCounter > returnedSave) {
      mostCounter = mostSave = returnedCounter;  // a save text in flight
    } else if (returnedCounter != 0) {
      mostCounter = returnedCounter + 1;  // a counter in flight
      mostSave = returnedSave;
    }

    const auto counter = static_cast<std::uint32_t>(prefs.GetInt("CounterFull"));
    const std::string save = prefs.GetString("SaveData");
    std::uint32_t saveSeq = 0;
    if (!save.empty()) {
      if (save.rfind("{\"seq\":", 0) == 0) saveSeq = static_cast<std::uint32_t>(std::atol(save.c_str() + 7));
      if (save != SaveText(saveSeq)) ++torn;
    }
    if (counter < leastCounter || counter > mostCounter || saveSeq < leastSave || saveSeq > mostSave) ++lost;
    if (counter > leastCounter || saveSeq > leastSave) ++landedInFlight;

    floorCounter = counter;
    floorSave = saveSeq;
    nextSeq = counter + 1;
  }
  EXPECT_EQ(lost, 0);
  EXPECT_EQ(torn, 0);
  EXPECT_EQ(corrupt, 0);
  // The kills fall among the writes: many calls returned in all, and some kills caught a write
  // that had landed but not yet returned.
  EXPECT_GT(totalReturned, kTrials);
  EXPECT_GT(landedInFlight, 0);
  std::printf("%d kills, %d returned writes, %d in-flight writes landed; lost %d, torn %d, corrupt %d\n", kTrials,
              totalReturned, landedInFlight, lost, torn, corrupt);
}

// A small tmpfs mounted for the test (root only; skipped elsewhere), filled to the last byte.
class FullDisk {
 public:
  FullDisk() {
    if (geteuid() != 0 || folder_.Path().empty()) return;
    mounted_ = mount("tmpfs", folder_.Path().c_str(), "tmpfs", 0, "size=512k") == 0;
  }
  ~FullDisk() {
    if (mounted_) umount2(folder_.Path().c_str(), MNT_DETACH);
  }
  FullDisk(const FullDisk&) = delete;
  FullDisk& operator=(const FullDisk&) = delete;
  bool Mounted() const { return mounted_; }
  const fs::path& Path() const { return folder_.Path(); }
  // Writes a filler file until the disk refuses more.
  void Fill() {
    const int fd = open((Path() / "filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const std::string block(4096, 'f');
    while (write(fd, block.data(), block.size()) > 0) {
    }
    close(fd);
  }

 private:
  TempFolder folder_;
  bool mounted_ = false;
};

TEST(CrashSafeSave, AFullDiskIsReportedOnceAndTheStorePlaysOnFromMemory) {
  FullDisk disk;
  if (!disk.Mounted()) GTEST_SKIP() << "needs root to mount a small tmpfs";
  const fs::path file = disk.Path() / "prefs.db";
  {
    hb::Preferences prefs(file);
    prefs.SetInt("LEVEL", 4);
  }
  disk.Fill();
  hb::LogCapture log;
  hb::Preferences prefs(file);
  EXPECT_EQ(prefs.GetInt("LEVEL"), 4);  // what is on the disk still reads
  for (int i = 0; i < 20; ++i) prefs.SetString("SaveData", std::string(8000 + i, 's'));
  prefs.SetInt("CounterFull", 7);
  EXPECT_FALSE(prefs.IsPersistent());
  EXPECT_EQ(prefs.GetInt("CounterFull"), 7);
  EXPECT_EQ(prefs.GetString("SaveData").size(), 8019u);
  EXPECT_EQ(log.Count(hb::LogType::Error), 1);

  fs::remove(disk.Path() / "filler");
  hb::Preferences reopened(file);
  EXPECT_TRUE(reopened.IsPersistent());
  EXPECT_EQ(reopened.GetInt("LEVEL"), 4);  // the file was left whole
}

TEST(CrashSafeSave, AnUnreadableFileOnAFullDiskIsNeitherOverwrittenNorLost) {
  FullDisk disk;
  if (!disk.Mounted()) GTEST_SKIP() << "needs root to mount a small tmpfs";
  const fs::path file = disk.Path() / "prefs.db";
  const std::string garbage(3000, '\x5a');
  std::ofstream(file, std::ios::binary) << garbage;
  disk.Fill();
  hb::LogCapture log;
  hb::Preferences prefs(file);
  prefs.SetInt("CounterFull", 1);
  EXPECT_FALSE(prefs.IsPersistent());
  EXPECT_EQ(prefs.GetInt("CounterFull"), 1);
  EXPECT_EQ(log.Count(hb::LogType::Error), 1);
  // The unreadable bytes are still there, under the file's name or kept aside.
  int copies = 0;
  for (const auto& entry : fs::directory_iterator(disk.Path()))
    if (entry.path().filename() != "filler" && hb::test::ReadText(entry.path()) == garbage) ++copies;
  EXPECT_EQ(copies, 1);
}

}  // namespace
