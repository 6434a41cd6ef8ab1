// The resident memory of this process, for tests that check memory stays flat.
#pragma once

#include <fstream>
#include <string>

namespace hb::test {

// VmRSS from /proc/self/status in kilobytes; 0 when it cannot be read.
inline long ResidentKilobytes() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  return 0;
}

}  // namespace hb::test
