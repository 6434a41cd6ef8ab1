// Time budget of one fuzz input: any input of up to 1 MB must be handled within 100 ms by the
// shipped build. The fuzz build runs under ASan + UBSan, which make the decoders here about ten
// times slower (a 543-byte JPEG: 12 ms optimised, 180 ms sanitised), so the budget is
// 100 ms x HOPBEAT_FUZZ_SLOWDOWN (default 10). Time is the process's CPU time, so a loaded machine
// does not turn waiting into findings. A slower input aborts, and libFuzzer keeps it as a finding.
#pragma once

#include <cstddef>
#include <cstdio>
#include <cstdlib>

#include <time.h>

class FuzzBudget {
 public:
  explicit FuzzBudget(std::size_t inputSize) : inputSize_(inputSize), start_(CpuMs()) {}
  FuzzBudget(const FuzzBudget&) = delete;
  FuzzBudget& operator=(const FuzzBudget&) = delete;

  ~FuzzBudget() {
    if (inputSize_ > kMaxInput) return;
    const double spent = CpuMs() - start_;
    if (spent > BudgetMs()) {
      std::fprintf(stderr, "fuzz budget exceeded: %zu-byte input took %.1f ms of CPU (budget %.0f ms)\n", inputSize_,
                   spent, BudgetMs());
      std::abort();
    }
  }

 private:
  static constexpr std::size_t kMaxInput = 1 << 20;

  static double CpuMs() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
  }

  static double BudgetMs() {
    static const double budget = [] {
      const char* text = std::getenv("HOPBEAT_FUZZ_SLOWDOWN");
      const double slowdown = text && std::atof(text) > 0 ? std::atof(text) : 10.0;
      return 100.0 * slowdown;
    }();
    return budget;
  }

  std::size_t inputSize_;
  double start_;
};
