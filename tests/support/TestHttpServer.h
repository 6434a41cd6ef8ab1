// Runs tests/support/http_test_server.py on 127.0.0.1 for one test and stops it afterwards.
//
//   hb::test::TestHttpServer server;          // started, port known
//   server.Url("/image/300x200.png")        // "http://127.0.0.1:<port>/image/300x200.png"
//
// And a frame pump for tests that wait on real transfers: headless frames take no real time, so
// the pump sleeps a little per frame, as a device's frame rate would.
#pragma once

#include <chrono>
#include <csignal>
#include <cstdio>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/scene/Engine.h"

extern char** environ;

namespace hb::test {

class TestHttpServer {
 public:
  TestHttpServer() {
    int out[2];
    if (::pipe(out) != 0) throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::string script = std::string(HB_SOURCE_DIR) + "/tests/support/http_test_server.py";
    char* argv[] = {const_cast<char*>("python3"), script.data(), nullptr};
    int failed = posix_spawnp(&pid_, "python3", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (failed != 0) {
      ::close(out[0]);
      throw std::runtime_error("cannot start python3");
    }
    std::string line;
    char c = 0;
    while (::read(out[0], &c, 1) == 1 && c != '\n') line.push_back(c);
    ::close(out[0]);
    port_ = line.empty() ? 0 : std::stoi(line);
    if (port_ == 0) throw std::runtime_error("the test server did not report a port");
  }
  ~TestHttpServer() {
    ::kill(pid_, SIGTERM);
    int status = 0;
    ::waitpid(pid_, &status, 0);
  }
  TestHttpServer(const TestHttpServer&) = delete;
  TestHttpServer& operator=(const TestHttpServer&) = delete;

  int Port() const { return port_; }
  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

 private:
  pid_t pid_ = 0;
  int port_ = 0;
};

// Runs frames, sleeping `perFrame` of real time each, until `done` answers true or `limit` of real
// time has passed; true when `done` did.
inline bool PumpUntil(hb::Engine& engine, const std::function<bool()>& done,
                      std::chrono::milliseconds limit = std::chrono::seconds(5),
                      std::chrono::microseconds perFrame = std::chrono::milliseconds(2)) {
  auto until = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    engine.Frame();
    std::this_thread::sleep_for(perFrame);
  }
  return true;
}

}  // namespace hb::test
