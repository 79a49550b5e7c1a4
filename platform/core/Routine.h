#pragma once
// Delayed routines as C++20 coroutines:
//
//   engine::Routine Blink(Node* n) {
//     co_await engine::WaitForSeconds(0.9f);
//     n->SetActive(false);
//   }
//   StartRoutine(Blink(node));
//
// A routine runs at once up to its first wait, then resumes from the scheduler
// each frame after Update (never in the frame in which it suspended). It is
// owned by a component and stopped by handle, by StopAllRoutines, or when the
// owner's node becomes inactive, so a stale routine never runs on a reused
// pooled object. Awaiting another Routine runs it inline as a child. Frames are
// recycled through a size-class free list: steady state allocates nothing.
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <type_traits>
#include <utility>

namespace engine {

class Component;
class RoutineScheduler;

struct RoutineHandle {
  std::uint32_t Index = 0xffffffffu;
  std::uint32_t Generation = 0;
  bool Valid() const { return Index != 0xffffffffu; }
  void Reset() { *this = RoutineHandle{}; }
};

namespace detail {
void* AllocateRoutineFrame(std::size_t n);
void FreeRoutineFrame(void* p, std::size_t n);
// Size asked for by the frame made last.
std::size_t LastRoutineFrameBytes();
// Tops up the free frames of n bytes' size class to count.
void ReserveRoutineFrameBytes(std::size_t n, std::size_t count);

enum class WaitKind : std::uint8_t { None, Frame, Scaled, Unscaled, Predicate };

struct RoutineRecord;
}  // namespace detail

class Routine {
 public:
  struct promise_type {
    detail::RoutineRecord* Record = nullptr;  // set when started or awaited
    std::coroutine_handle<> Continuation;     // parent routine, when awaited

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }

    static void* operator new(std::size_t n) { return detail::AllocateRoutineFrame(n); }
    static void operator delete(void* p, std::size_t n) { detail::FreeRoutineFrame(p, n); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : mHandle(h) {}
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  Routine(Routine&& o) noexcept : mHandle(std::exchange(o.mHandle, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      Destroy();
      mHandle = std::exchange(o.mHandle, {});
    }
    return *this;
  }
  ~Routine() { Destroy(); }

  bool Valid() const { return static_cast<bool>(mHandle); }
  Handle Release() { return std::exchange(mHandle, {}); }

  // Awaiting a routine runs it as a child of the awaiting one.
  bool await_ready() const noexcept { return !mHandle || mHandle.done(); }
  template <typename P>
  std::coroutine_handle<> await_suspend(std::coroutine_handle<P> parent) noexcept {
    mHandle.promise().Record = parent.promise().Record;
    mHandle.promise().Continuation = parent;
    SetCurrent(mHandle.promise().Record, mHandle);
    return mHandle;
  }
  void await_resume() const noexcept {}

 private:
  static void SetCurrent(detail::RoutineRecord* r, std::coroutine_handle<> h);
  void Destroy() {
    if (mHandle) mHandle.destroy();
    mHandle = {};
  }
  Handle mHandle;
};

namespace detail {
struct RoutineRecord {
  std::coroutine_handle<> Root;
  std::coroutine_handle<> Current;  // innermost running child
  Component* Owner = nullptr;
  std::uint32_t Generation = 0;
  bool Alive = false;
  WaitKind Wait = WaitKind::None;
  std::int64_t SuspendFrame = 0;
  double ResumeAt = 0.0;
  bool (*Predicate)(void*) = nullptr;  // WaitUntil / WaitWhile, state lives in the awaiter
  void* PredicateState = nullptr;
  RoutineScheduler* Scheduler = nullptr;
  bool Resuming = false;       // inside resume(): destruction must wait
  bool StopRequested = false;  // stopped while resuming; destroyed once it suspends
};

// Implemented in Routine.cpp; records the wait on the current record.
void SuspendOn(RoutineRecord* r, WaitKind kind, double seconds, bool (*pred)(void*), void* state);
}  // namespace detail

// --- awaitables ---------------------------------------------------------------
struct WaitForSeconds {
  float Seconds;
  explicit WaitForSeconds(float s) : Seconds(s) {}
  bool await_ready() const noexcept { return false; }
  template <typename P>
  void await_suspend(std::coroutine_handle<P> h) noexcept {
    detail::SuspendOn(h.promise().Record, detail::WaitKind::Scaled, Seconds, nullptr, nullptr);
  }
  void await_resume() const noexcept {}
};

struct WaitForSecondsRealtime {
  float Seconds;
  explicit WaitForSecondsRealtime(float s) : Seconds(s) {}
  bool await_ready() const noexcept { return false; }
  template <typename P>
  void await_suspend(std::coroutine_handle<P> h) noexcept {
    detail::SuspendOn(h.promise().Record, detail::WaitKind::Unscaled, Seconds, nullptr, nullptr);
  }
  void await_resume() const noexcept {}
};

struct NextFrame {
  bool await_ready() const noexcept { return false; }
  template <typename P>
  void await_suspend(std::coroutine_handle<P> h) noexcept {
    detail::SuspendOn(h.promise().Record, detail::WaitKind::Frame, 0.0, nullptr, nullptr);
  }
  void await_resume() const noexcept {}
};

// Resumes on the first frame (after the current one) on which pred() is true.
// Keep the predicate trivially destructible (capture pointers, not owners):
// GCC 12 can destroy a co_await temporary's captures twice.
template <typename F>
struct WaitUntil {
  static_assert(std::is_trivially_destructible_v<F>, "capture pointers in a WaitUntil predicate, not owners");
  F Pred;
  explicit WaitUntil(F f) : Pred(std::move(f)) {}
  bool await_ready() const noexcept { return false; }
  template <typename P>
  void await_suspend(std::coroutine_handle<P> h) noexcept {
    detail::SuspendOn(
        h.promise().Record, detail::WaitKind::Predicate, 0.0,
        [](void* s) -> bool { return static_cast<WaitUntil*>(s)->Pred(); }, this);
  }
  void await_resume() const noexcept {}
};

template <typename F>
struct WaitWhile {
  static_assert(std::is_trivially_destructible_v<F>, "capture pointers in a WaitWhile predicate, not owners");
  F Pred;
  explicit WaitWhile(F f) : Pred(std::move(f)) {}
  bool await_ready() const noexcept { return false; }
  template <typename P>
  void await_suspend(std::coroutine_handle<P> h) noexcept {
    detail::SuspendOn(
        h.promise().Record, detail::WaitKind::Predicate, 0.0,
        [](void* s) -> bool { return !static_cast<WaitWhile*>(s)->Pred(); }, this);
  }
  void await_resume() const noexcept {}
};

struct Time;

// The per-scene list of running routines: a flat array of records with a free
// list; handles carry a generation so a stale handle never stops a newer routine.
class RoutineScheduler {
 public:
  RoutineScheduler();
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  RoutineHandle Start(Component* owner, Routine routine);
  void Stop(RoutineHandle handle);
  void StopAll(Component* owner);
  bool IsRunning(RoutineHandle handle) const;
  std::size_t RunningCount() const { return mRunning; }
  // Resumes every routine whose wait is over. Called once per frame.
  void Tick(const Time& time);
  void StopEverything();

 private:
  friend void detail::SuspendOn(detail::RoutineRecord*, detail::WaitKind, double, bool (*)(void*), void*);
  void Release(std::uint32_t index);
  std::uint32_t IndexOf(const detail::RoutineRecord* r) const;

  // Records live in fixed-size blocks so their addresses never move.
  static constexpr std::size_t BLOCK = 256;
  detail::RoutineRecord& At(std::uint32_t i) { return mBlocks[i / BLOCK][i % BLOCK]; }
  const detail::RoutineRecord& At(std::uint32_t i) const { return mBlocks[i / BLOCK][i % BLOCK]; }
  detail::RoutineRecord** mBlocks = nullptr;
  std::size_t mBlockCount = 0;
  std::uint32_t mCapacity = 0;
  std::uint32_t* mFree = nullptr;  // stack of free indices
  std::uint32_t mFreeCount = 0;
  std::uint32_t mHighWater = 0;
  std::size_t mRunning = 0;
  std::int64_t mFrame = 0;
  double mScaledNow = 0.0;
  double mUnscaledNow = 0.0;

 public:
  // Time as seen by routines started outside Tick (set by the Scene each frame).
  void SetClock(std::int64_t frame, double scaledNow, double unscaledNow) {
    mFrame = frame;
    mScaledNow = scaledNow;
    mUnscaledNow = unscaledNow;
  }
};

// Makes ahead the frames of count routines like the one make() returns running
// at once: a free frame of their size class each, so starting them takes nothing
// from the heap. The routine made to learn the size never runs. Call it where
// none of them runs yet (start-up); calling again only tops the free list up.
template <typename Make>
void ReserveRoutineFrames(std::size_t count, Make&& make) {
  std::size_t bytes = 0;
  {
    Routine probe = make();
    bytes = detail::LastRoutineFrameBytes();
  }
  detail::ReserveRoutineFrameBytes(bytes, count);
}

}  // namespace engine
