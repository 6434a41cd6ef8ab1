// One game per data folder: an advisory lock on "<folder>/hopbeat.lock", held while the object lives.
//
//   DataFolderLock lock = DataFolderLock::Take(folder);
//   lock.State()      Held: this process has the folder; Busy: another process has it;
//                     Unavailable: no lock file can be made there (a folder that cannot be written)
//   lock.OwnerPid()   with Busy, the process that holds it (0 when it has not said yet)
//   lock.Reason()     with Unavailable, why
//
// The kernel drops the lock when its holder ends, however it ends, so a crash never leaves the
// folder locked; the file itself stays behind and is reused. Two locks taken in one process
// exclude each other too. Move-only.
#pragma once

#include <filesystem>
#include <string>

namespace hb {

class DataFolderLock {
 public:
  enum class Status { Held, Busy, Unavailable };

  static DataFolderLock Take(const std::filesystem::path& folder);

  DataFolderLock(DataFolderLock&& other) noexcept;
  DataFolderLock& operator=(DataFolderLock&& other) noexcept;
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;
  ~DataFolderLock();

  Status State() const { return status_; }
  long OwnerPid() const { return ownerPid_; }
  const std::string& Reason() const { return reason_; }
  static std::filesystem::path FileIn(const std::filesystem::path& folder) { return folder / "hopbeat.lock"; }

 private:
  DataFolderLock() = default;

  Status status_ = Status::Unavailable;
  int fd_ = -1;
  long ownerPid_ = 0;
  std::string reason_;
};

}  // namespace hb
