// Timed routines: C++20 coroutines that a component starts and the engine resumes once per frame.
//
//   Routine Countdown() {                 // any member function returning Routine
//     co_await WaitForSeconds{1.5f};      // scaled game time
//     co_await WaitForSecondsRealtime{3}; // real time, ignores the time scale
//     co_await NextFrame{};               // the next frame
//     co_await WaitUntil{[&] { return ready; }};
//     co_await Other();                   // runs another routine to its end
//   }
//   StartCoroutine(Countdown());
//
// A routine never resumes in the frame in which it waited. It stops when it returns, when stopped
// by handle, or when its component's object is deactivated or destroyed; stopping destroys the
// coroutine frame, so locals are released at once. An exception escaping a routine is logged and
// ends that routine only.
#pragma once

#include <coroutine>
#include <functional>
#include <utility>

namespace hb {

class RoutineScheduler;

struct RoutineHandle {
  int id = 0;
  explicit operator bool() const { return id != 0; }
  friend bool operator==(RoutineHandle, RoutineHandle) = default;
};

class Routine {
 public:
  struct promise_type {
    RoutineScheduler* scheduler = nullptr;
    int id = 0;
    std::function<bool()> ready;  // the current wait; resumed once it answers true

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle handle) : handle_(handle) {}
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  Handle Release() { return std::exchange(handle_, {}); }

  // Awaiting a routine runs it to its end as part of the awaiting one.
  bool await_ready() const noexcept { return false; }
  bool await_suspend(Handle awaiting);
  void await_resume() const noexcept {}

 private:
  Handle handle_;
};

// The waits a routine can co_await. Each one suspends at least until the next frame.
struct WaitForSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

struct WaitForSecondsRealtime {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

struct WaitUntil {
  std::function<bool()> condition;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

}  // namespace hb
