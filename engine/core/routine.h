// Routine: a resumable procedure a behaviour starts (a C++20 coroutine).
//
//     Routine Gun_Script::Reload() {
//       isReloading = true;
//       co_await wait(Full_reloadTime);   // seconds of scaled game time
//       currentAmmo = magazine_Size;
//     }
//     ... startRoutine(Reload());
//
// A routine runs at once until its first wait and is resumed by the engine after the frame's
// update calls (frame step 6). Waits: wait(seconds) in scaled game time (never less than one
// frame), nextFrame(), waitUntil(predicate), and `co_await OtherRoutine()` which runs the other
// routine to its end first. All routines of a behaviour stop when its object is deactivated or
// destroyed (not when only the behaviour is disabled); a stopped routine's locals are destroyed.
#pragma once

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

struct RoutineTask;

namespace routine_detail {
// Coroutine frames come from free lists of a few block sizes that keep their memory (one set
// per thread), so a routine started every hit or every shot allocates only the first times.
void* allocateFrame(std::size_t size);
void freeFrame(void* frame, std::size_t size) noexcept;
}  // namespace routine_detail

class Routine {
 public:
  struct promise_type {
    RoutineTask* task = nullptr;
    std::coroutine_handle<> continuation;  // the routine awaiting this one, if any
    std::exception_ptr exception;

    static void* operator new(std::size_t size) { return routine_detail::allocateFrame(size); }
    static void operator delete(void* frame, std::size_t size) noexcept {
      routine_detail::freeFrame(frame, size);
    }

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
        auto c = h.promise().continuation;
        return c ? c : std::noop_coroutine();
      }
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { exception = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      destroy();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  ~Routine() { destroy(); }

  Handle release() { return std::exchange(handle_, {}); }
  bool valid() const { return static_cast<bool>(handle_); }

  // Awaiting a routine inside another runs it as a child until it ends.
  bool await_ready() const noexcept { return !handle_ || handle_.done(); }
  std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> parent) noexcept {
    handle_.promise().task = parent.promise().task;
    handle_.promise().continuation = parent;
    return handle_;
  }
  void await_resume() {
    if (handle_ && handle_.promise().exception) std::rethrow_exception(handle_.promise().exception);
  }

 private:
  void destroy() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

// What a suspended routine waits for; kept by the engine's scheduler.
struct RoutineWait {
  enum class Kind { None, Seconds, Frame, Until } kind = Kind::None;
  double until = 0.0;       // game time for Seconds
  uint64_t afterFrame = 0;  // resume only in a later frame than this
  std::function<bool()> predicate;
};

struct RoutineTask {
  uint64_t id = 0;
  class Behaviour* owner = nullptr;
  Routine::Handle top;
  std::coroutine_handle<> leaf;  // the innermost suspended routine
  RoutineWait wait;
  bool running = false;
  bool stopRequested = false;
};

namespace detail {
double routineNow();
uint64_t routineFrame();
}  // namespace detail

struct WaitSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept {
    RoutineTask* t = h.promise().task;
    t->leaf = h;
    t->wait = {RoutineWait::Kind::Seconds, detail::routineNow() + seconds, detail::routineFrame(), {}};
  }
  void await_resume() const noexcept {}
};

struct WaitNextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept {
    RoutineTask* t = h.promise().task;
    t->leaf = h;
    t->wait = {RoutineWait::Kind::Frame, 0.0, detail::routineFrame(), {}};
  }
  void await_resume() const noexcept {}
};

struct WaitUntil {
  std::function<bool()> predicate;
  bool await_ready() const { return predicate && predicate(); }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) {
    RoutineTask* t = h.promise().task;
    t->leaf = h;
    t->wait = {RoutineWait::Kind::Until, 0.0, detail::routineFrame(), std::move(predicate)};
  }
  void await_resume() const noexcept {}
};

inline WaitSeconds wait(float seconds) { return {seconds}; }
inline WaitNextFrame nextFrame() { return {}; }
inline WaitUntil waitUntil(std::function<bool()> predicate) { return {std::move(predicate)}; }

}  // namespace engine
