// The game program run as a child process, for tests of the program itself: its standard output and
// error go to files, it can be signalled, and a wait never outlasts its bound (a run that goes on
// is killed and reads as -1).
//
//   hb::test::HopbeatProcess run({"--headless", "--song", "0", "--data-dir", dir});
//   int status = run.Wait();  // its exit status; 1000 + N when signal N killed it; -1 when it outlasted the wait
//   run.Err()                 // what it wrote to standard error
#pragma once

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "ChildEnvironment.h"

namespace hb::test {

class HopbeatProcess {
 public:
  explicit HopbeatProcess(const std::vector<std::string>& arguments) {
    static std::atomic<int> counter{0};
    const std::string stem = (std::filesystem::temp_directory_path() /
                              ("hopbeat-run-" + std::to_string(::getpid()) + "-" + std::to_string(counter++)))
                                 .string();
    out_ = stem + ".out";
    err_ = stem + ".err";
    std::vector<std::string> argv = {std::string(HB_BUILD_DIR) + "/hopbeat"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::vector<char*> pointers;
    pointers.reserve(argv.size() + 1);
    for (std::string& a : argv) pointers.push_back(a.data());
    pointers.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ChildEnvironment environment;
    if (posix_spawn(&pid_, pointers[0], &actions, nullptr, pointers.data(), environment.Get()) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
  }
  ~HopbeatProcess() {
    if (pid_ > 0 && !done_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    std::error_code ec;
    std::filesystem::remove(out_, ec);
    std::filesystem::remove(err_, ec);
  }
  HopbeatProcess(const HopbeatProcess&) = delete;
  HopbeatProcess& operator=(const HopbeatProcess&) = delete;

  void Signal(int signal) const {
    if (pid_ > 0 && !done_) ::kill(pid_, signal);
  }

  int Wait(double seconds = 60) {
    if (pid_ <= 0) return -1;
    if (done_) return status_;
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    int raw = 0;
    while (::waitpid(pid_, &raw, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > until) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, &raw, 0);
        done_ = true;
        return status_ = -1;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    done_ = true;
    status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : WIFSIGNALED(raw) ? 1000 + WTERMSIG(raw) : -1;
    return status_;
  }

  // Polls `condition` until it holds (true) or `seconds` pass (false).
  static bool WaitFor(const std::function<bool()>& condition, double seconds = 30) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!condition()) {
      if (std::chrono::steady_clock::now() > until) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
  }

  std::string Out() const { return Read(out_); }
  std::string Err() const { return Read(err_); }

  static std::string Read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

 private:
  pid_t pid_ = -1;
  bool done_ = false;
  int status_ = -1;
  std::string out_, err_;
};

}  // namespace hb::test
