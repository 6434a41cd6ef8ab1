// Shared pieces of the service tests: a fresh engine on a temporary data folder, frames pumped
// until the Firebase stand-in's worker threads have answered, and the stand-ins' records.
#pragma once

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/io/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/HeadlessBackend.h"
#include "platform/sdk/FirebaseSdk.h"
#include "utils/Development.h"
#include "utils/DoOnMainThread.h"

namespace hb::test {

using Json = nlohmann::ordered_json;

class TempDir {
 public:
  TempDir() {
    std::random_device random;
    path_ = std::filesystem::temp_directory_path() / ("hopbeat-services-" + std::to_string(random()));
    std::filesystem::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& Path() const { return path_; }
  std::filesystem::path Write(const std::string& name, const std::string& text) const {
    std::filesystem::path file = path_ / name;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
    return file;
  }

 private:
  std::filesystem::path path_;
};

// Runs frames until `done` or `wallSeconds` of real time have passed; the stand-in answers from
// real threads after a real latency.
inline bool PumpUntil(hb::Engine& engine, const std::function<bool()>& done, double wallSeconds = 5) {
  auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(wallSeconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    engine.Frame();
  }
  return true;
}

// Every line of a stand-in's record whose `field` equals `value`.
inline std::vector<Json> LinesWith(const std::vector<Json>& lines, const std::string& field, const std::string& value) {
  std::vector<Json> found;
  for (const Json& line : lines)
    if (line.contains(field) && line[field] == value) found.push_back(line);
  return found;
}

inline std::vector<Json> ReadJsonLines(const std::filesystem::path& file) {
  std::vector<Json> lines;
  std::ifstream in(file);
  for (std::string text; std::getline(in, text);) lines.push_back(Json::parse(text));
  return lines;
}

// A fresh engine per test, on its own data folder, with a quick Firebase stand-in. Leaves no work
// of the stand-in's threads behind for the next test.
class ServiceTest : public ::testing::Test {
 protected:
  ServiceTest() {
    Velvora::Utils::Development::SetActiveLog(true);
    engine_ = std::make_unique<hb::Engine>(hb::EngineConfig{.streamingAssetsPath = (data_.Path() / "assets").string(),
                                                            .persistentDataPath = (data_.Path() / "data").string()});
    Firebase().SetLatency(0.005);
  }
  ~ServiceTest() override {
    Firebase().NeverAnswer(false);
    Firebase().WaitForIdle(5);
    if (Velvora::Utils::DoOnMainThread::IsInstanceValid()) engine_->Frame();
    engine_.reset();
    Velvora::Utils::Development::SetActiveLog(true);
  }
  hb::Engine& Engine() { return *engine_; }
  hb::sdk::FirebaseSdk& Firebase() { return hb::sdk::FirebaseSdk::Current(); }
  hb::HeadlessBackend& Headless() { return static_cast<hb::HeadlessBackend&>(engine_->GetBackend()); }
  std::filesystem::path DataFolder() const { return data_.Path() / "data"; }

  TempDir data_;
  hb::LogCapture log_;
  std::unique_ptr<hb::Engine> engine_;
};

}  // namespace hb::test
