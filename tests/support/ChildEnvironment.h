// The environment a test hands the programs it starts: its own, and in an AddressSanitizer build
// leak checking off for the child. A program that draws unloads Mesa's GL driver at its end,
// taking the driver's last references to its own allocations along, and LeakSanitizer would take
// them for the program's leaks and change its exit status. The test itself keeps checking.
#pragma once

#include <string>
#include <vector>

extern char** environ;

namespace hb::test {

class ChildEnvironment {
 public:
  ChildEnvironment() {
    for (char** e = environ; *e != nullptr; ++e) pointers_.push_back(*e);
#if defined(__SANITIZE_ADDRESS__)
    pointers_.push_back(noLeakCheck_.data());
#endif
    pointers_.push_back(nullptr);
  }
  char** Get() { return pointers_.data(); }

 private:
  std::string noLeakCheck_ = "LSAN_OPTIONS=detect_leaks=0";
  std::vector<char*> pointers_;
};

}  // namespace hb::test
