// Runs a program with its output caught, for the tests of the game's and the tools' command lines.
//
//   ProgramRun run = RunProgram(HB_BUILD_DIR "/hopbeat-pack", {"--decode", in, out});
//   run.status         the exit status; -1 when it could not start or did not exit normally
//   run.out, run.err   everything it wrote to standard output and to standard error
//
// The arguments reach the program as they are given: no shell splits, quotes or expands them.
#pragma once

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>

#include "ChildEnvironment.h"

namespace hb::test {

struct ProgramRun {
  int status = -1;
  std::string out, err;
};

inline std::string ReadAll(std::FILE* file) {
  std::string text;
  if (file == nullptr) return text;
  std::rewind(file);
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) text.append(buffer, n);
  return text;
}

inline ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& args) {
  ProgramRun run;
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  if (out != nullptr && err != nullptr) {
    std::vector<char*> argv = {const_cast<char*>(program.c_str())};
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fileno(out), 1);
    posix_spawn_file_actions_adddup2(&actions, fileno(err), 2);
    pid_t pid = 0;
    ChildEnvironment environment;
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environment.Get()) == 0) {
      int status = 0;
      pid_t waited;
      while ((waited = waitpid(pid, &status, 0)) == -1 && errno == EINTR) {
      }
      if (waited == pid && WIFEXITED(status)) run.status = WEXITSTATUS(status);
    }
    posix_spawn_file_actions_destroy(&actions);
  }
  run.out = ReadAll(out);
  run.err = ReadAll(err);
  if (out != nullptr) std::fclose(out);
  if (err != nullptr) std::fclose(err);
  return run;
}

}  // namespace hb::test
