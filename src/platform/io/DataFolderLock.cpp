/*
 * Takes an exclusive flock on a file in the folder and keeps the descriptor open as the lock
 * itself. Take reports every outcome through the returned object, moves hand the descriptor on,
 * and the destructor closes it.
 */
#include "platform/io/DataFolderLock.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace hb {

DataFolderLock DataFolderLock::Take(const std::filesystem::path& folder) {
  DataFolderLock lock;
  const std::filesystem::path file = FileIn(folder);
  // No O_TRUNC, since this runs before the lock is won and would erase the holder's id. O_CLOEXEC
  // keeps an exec'd child from inheriting the descriptor and prolonging the lock.
  int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    lock.reason_ = "cannot create " + file.string() + " (" + std::strerror(errno) + ")";
    return lock;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // Saved at once, because later calls may overwrite errno.
    const int error = errno;
    if (error == EWOULDBLOCK) {
      lock.status_ = Status::Busy;
      char text[32] = {};
      // The spare zero byte ends the text for strtol: "1234\n" gives 1234, while an empty file
      // leaves 0.
      if (::pread(fd, text, sizeof text - 1, 0) > 0) lock.ownerPid_ = std::strtol(text, nullptr, 10);
    } else {
      lock.reason_ = "cannot lock " + file.string() + " (" + std::strerror(error) + ")";
    }
    ::close(fd);
    return lock;
  }
  // The holder's process id, for the message a second game gives.
  const std::string pid = std::to_string(::getpid()) + "\n";
  // Written only under the lock; a failed write still leaves the lock held.
  if (::ftruncate(fd, 0) == 0) {
    [[maybe_unused]] ssize_t written = ::pwrite(fd, pid.data(), pid.size(), 0);
  }
  lock.fd_ = fd;
  lock.status_ = Status::Held;
  return lock;
}

DataFolderLock::DataFolderLock(DataFolderLock&& other) noexcept
    : status_(other.status_),
      fd_(std::exchange(other.fd_, -1)),
      ownerPid_(other.ownerPid_),
      reason_(std::move(other.reason_)) {
  other.status_ = Status::Unavailable;
}

DataFolderLock& DataFolderLock::operator=(DataFolderLock&& other) noexcept {
  if (this != &other) {
    // Releases the folder held so far before taking over the other's descriptor.
    if (fd_ >= 0) ::close(fd_);
    status_ = std::exchange(other.status_, Status::Unavailable);
    fd_ = std::exchange(other.fd_, -1);
    ownerPid_ = other.ownerPid_;
    reason_ = std::move(other.reason_);
  }
  return *this;
}

DataFolderLock::~DataFolderLock() {
  if (fd_ >= 0) ::close(fd_);  // closing the last descriptor releases the lock
}

}  // namespace hb
