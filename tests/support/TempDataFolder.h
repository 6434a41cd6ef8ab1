// A fresh data folder for one test, removed afterwards, and an engine that uses it.
#pragma once

#include <atomic>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "platform/scene/Engine.h"

namespace hb::test {

// Owns a uniquely named directory under the system's temporary path, created empty and deleted
// with the object, so it must outlive any engine configured with it.
class TempDataFolder {
 public:
  TempDataFolder() {
    // Tells apart folders made in one process; the process id in the name separates test programs
    // running side by side.
    static std::atomic<int> counter{0};
    path_ = std::filesystem::temp_directory_path() /
            ("hopbeat-utils-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~TempDataFolder() {
    // With an error code a failed removal is ignored instead of throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempDataFolder(const TempDataFolder&) = delete;
  TempDataFolder& operator=(const TempDataFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  std::string Str() const { return path_.string(); }

 private:
  std::filesystem::path path_;
};

inline hb::EngineConfig ConfigWithData(const TempDataFolder& folder) {
  hb::EngineConfig config;
  config.persistentDataPath = folder.Str();
  return config;
}

}  // namespace hb::test
