#include "platform/io/LocalFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace hb {
namespace {

// An open descriptor, closed when it goes.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int Get() const { return fd_; }

 private:
  int fd_;
};

// Opens the file and checks what it is; the descriptor is -1 with `error` set when refused.
int OpenChecked(const std::filesystem::path& path, std::uint64_t maxBytes, std::uint64_t& size, std::string& error) {
  // Without O_NONBLOCK, opening a FIFO would wait for a writer before fstat could say what it is.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    error = std::strerror(errno);
    return -1;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    error = std::strerror(errno);
  } else if (S_ISDIR(info.st_mode)) {
    error = "Is a directory";
  } else if (!S_ISREG(info.st_mode)) {
    error = "not a regular file";
  } else if (static_cast<std::uint64_t>(info.st_size) > maxBytes) {
    error = "larger than " + std::to_string(maxBytes) + " bytes";
  } else {
    size = static_cast<std::uint64_t>(info.st_size);
    return fd;
  }
  ::close(fd);
  return -1;
}

}  // namespace

LocalFile::Result LocalFile::Read(const std::filesystem::path& path, std::uint64_t maxBytes) {
  Result result;
  std::uint64_t size = 0;
  Descriptor fd(OpenChecked(path, maxBytes, size, result.error));
  if (fd.Get() < 0) return result;
  // Read to the end rather than trusting the size: a file that grows meanwhile is still cut at
  // the bound, one that shrinks gives what is there.
  result.bytes.resize(static_cast<std::size_t>(size));
  std::size_t filled = 0;
  for (;;) {
    if (filled == result.bytes.size()) {
      if (result.bytes.size() > maxBytes) break;
      result.bytes.resize(static_cast<std::size_t>(std::min<std::uint64_t>(maxBytes + 1, result.bytes.size() + 65536)));
    }
    const ssize_t got = ::read(fd.Get(), result.bytes.data() + filled, result.bytes.size() - filled);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      result.bytes.clear();
      result.error = std::strerror(errno);
      return result;
    }
    if (got == 0) break;
    filled += static_cast<std::size_t>(got);
  }
  if (filled > maxBytes) {
    result.bytes.clear();
    result.error = "larger than " + std::to_string(maxBytes) + " bytes";
    return result;
  }
  result.bytes.resize(filled);
  return result;
}

std::string LocalFile::CheckWritable(const std::filesystem::path& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return {};
  if (S_ISDIR(info.st_mode)) return "Is a directory";
  return S_ISREG(info.st_mode) ? std::string() : "not a regular file";
}

bool LocalFile::ReadText(const std::filesystem::path& path, std::uint64_t maxBytes, std::string& text) {
  Result read = Read(path, maxBytes);
  if (!read.Ok()) {
    std::error_code ec;
    text = std::filesystem::exists(std::filesystem::symlink_status(path, ec)) ? read.error : std::string();
    return false;
  }
  text.assign(read.bytes.begin(), read.bytes.end());
  return true;
}

std::string LocalFile::Check(const std::filesystem::path& path, std::uint64_t maxBytes) {
  std::uint64_t size = 0;
  std::string error;
  Descriptor fd(OpenChecked(path, maxBytes, size, error));
  return error;
}

}  // namespace hb
