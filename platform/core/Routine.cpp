#include "platform/core/Routine.h"

#include <cstdlib>
#include <new>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Time.h"

namespace engine {

namespace detail {

// Coroutine frames come in a handful of sizes; a free list per 64-byte class
// lets a looping game reuse them instead of going back to the heap.
namespace {
constexpr std::size_t CLASS_BYTES = 64;
constexpr std::size_t CLASS_COUNT = 64;  // frames up to 4 KiB are recycled
struct FreeNode {
  FreeNode* Next;
};
FreeNode* gFreeLists[CLASS_COUNT] = {};
std::size_t gLastRoutineFrameBytes = 0;
}  // namespace

std::size_t LastRoutineFrameBytes() { return gLastRoutineFrameBytes; }

void ReserveRoutineFrameBytes(std::size_t n, std::size_t count) {
  const std::size_t cls = (n + CLASS_BYTES - 1) / CLASS_BYTES;
  if (cls == 0 || cls >= CLASS_COUNT) return;
  std::size_t free = 0;
  for (FreeNode* f = gFreeLists[cls]; f && free < count; f = f->Next) ++free;
  for (; free < count; ++free) {
    auto* f = static_cast<FreeNode*>(::operator new(cls * CLASS_BYTES));
    f->Next = gFreeLists[cls];
    gFreeLists[cls] = f;
  }
}

void* AllocateRoutineFrame(std::size_t n) {
  gLastRoutineFrameBytes = n;
  const std::size_t cls = (n + CLASS_BYTES - 1) / CLASS_BYTES;
  if (cls < CLASS_COUNT) {
    if (FreeNode* f = gFreeLists[cls]) {
      gFreeLists[cls] = f->Next;
      return f;
    }
    return ::operator new(cls* CLASS_BYTES);
  }
  return ::operator new(n);
}

void FreeRoutineFrame(void* p, std::size_t n) {
  const std::size_t cls = (n + CLASS_BYTES - 1) / CLASS_BYTES;
  if (cls < CLASS_COUNT) {
    auto* f = static_cast<FreeNode*>(p);
    f->Next = gFreeLists[cls];
    gFreeLists[cls] = f;
    return;
  }
  ::operator delete(p);
}

void SuspendOn(RoutineRecord* r, WaitKind kind, double seconds, bool (*pred)(void*), void* state) {
  if (r == nullptr) return;  // a routine resumed by hand outside the scheduler
  RoutineScheduler* s = r->Scheduler;
  r->Wait = kind;
  r->SuspendFrame = s->mFrame;
  r->Predicate = pred;
  r->PredicateState = state;
  if (kind == WaitKind::Scaled) r->ResumeAt = s->mScaledNow + seconds;
  if (kind == WaitKind::Unscaled) r->ResumeAt = s->mUnscaledNow + seconds;
}

}  // namespace detail

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
  auto& p = h.promise();
  if (p.Continuation) {
    // A child finished: its parent goes on at once, in the same resume.
    if (p.Record) p.Record->Current = p.Continuation;
    return p.Continuation;
  }
  return std::noop_coroutine();
}

void Routine::SetCurrent(detail::RoutineRecord* r, std::coroutine_handle<> h) {
  if (r) r->Current = h;
}

RoutineScheduler::RoutineScheduler() = default;

RoutineScheduler::~RoutineScheduler() {
  StopEverything();
  for (std::size_t b = 0; b < mBlockCount; ++b) delete[] mBlocks[b];
  std::free(mBlocks);
  std::free(mFree);
}

std::uint32_t RoutineScheduler::IndexOf(const detail::RoutineRecord* r) const {
  for (std::size_t b = 0; b < mBlockCount; ++b) {
    const detail::RoutineRecord* base = mBlocks[b];
    if (r >= base && r < base + BLOCK) return static_cast<std::uint32_t>(b * BLOCK + (r - base));
  }
  return 0xffffffffu;
}

RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine) {
  if (!routine.Valid()) return {};
  std::uint32_t index;
  if (mFreeCount > 0) {
    index = mFree[--mFreeCount];
  } else {
    if (mHighWater == mCapacity) {
      mBlocks = static_cast<detail::RoutineRecord**>(
          std::realloc(mBlocks, sizeof(detail::RoutineRecord*) * (mBlockCount + 1)));
      mBlocks[mBlockCount++] = new detail::RoutineRecord[BLOCK];
      mCapacity += BLOCK;
      mFree = static_cast<std::uint32_t*>(std::realloc(mFree, sizeof(std::uint32_t) * mCapacity));
    }
    index = mHighWater++;
  }
  detail::RoutineRecord& r = At(index);
  Routine::Handle h = routine.Release();
  r.Root = h;
  r.Current = h;
  r.Owner = owner;
  if (owner) {
    ++owner->mRoutineCount;
    owner->mLastRoutineIndex = index;
    owner->mLastRoutineGeneration = r.Generation;
  }
  r.Alive = true;
  r.Wait = detail::WaitKind::None;
  r.Scheduler = this;
  r.StopRequested = false;
  r.Predicate = nullptr;
  r.PredicateState = nullptr;
  h.promise().Record = &r;
  ++mRunning;
  const RoutineHandle handle{index, r.Generation};

  // Run to the first wait right away, as the game expects.
  r.Resuming = true;
  h.resume();
  r.Resuming = false;
  if (r.StopRequested || r.Root.done()) {
    Release(index);
    return handle;  // no longer running; IsRunning says so
  }
  return handle;
}

void RoutineScheduler::Release(std::uint32_t index) {
  detail::RoutineRecord& r = At(index);
  if (!r.Alive) return;
  std::coroutine_handle<> root = r.Root;
  r.Alive = false;
  r.Root = {};
  r.Current = {};
  if (r.Owner) --r.Owner->mRoutineCount;
  r.Owner = nullptr;
  r.Wait = detail::WaitKind::None;
  ++r.Generation;
  mFree[mFreeCount++] = index;
  --mRunning;
  if (root) root.destroy();  // destroys nested children through their awaiters
}

void RoutineScheduler::Stop(RoutineHandle handle) {
  if (!IsRunning(handle)) return;
  detail::RoutineRecord& r = At(handle.Index);
  if (r.Resuming) {
    r.StopRequested = true;  // it is on the stack right now; finish at its next wait
    return;
  }
  Release(handle.Index);
}

void RoutineScheduler::StopAll(Component* owner) {
  if (owner && owner->mRoutineCount == 0) return;
  // One routine left and it is the one started last (a pooled effect's timer):
  // stopped as the search below would stop it, without the search.
  if (owner && owner->mRoutineCount == 1 && owner->mLastRoutineIndex < mHighWater) {
    detail::RoutineRecord& r = At(owner->mLastRoutineIndex);
    if (r.Alive && r.Owner == owner && r.Generation == owner->mLastRoutineGeneration) {
      if (r.Resuming)
        r.StopRequested = true;
      else
        Release(owner->mLastRoutineIndex);
      return;
    }
  }
  for (std::uint32_t i = 0; i < mHighWater; ++i) {
    detail::RoutineRecord& r = At(i);
    if (!r.Alive || r.Owner != owner) continue;
    if (r.Resuming) {
      r.StopRequested = true;
    } else {
      Release(i);
      if (owner && owner->mRoutineCount == 0) return;  // none of its routines is left to find
    }
  }
}

void RoutineScheduler::StopEverything() {
  for (std::uint32_t i = 0; i < mHighWater; ++i) {
    detail::RoutineRecord& r = At(i);
    if (!r.Alive) continue;
    if (r.Resuming)
      r.StopRequested = true;
    else
      Release(i);
  }
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
  if (!handle.Valid() || handle.Index >= mHighWater) return false;
  const detail::RoutineRecord& r = At(handle.Index);
  return r.Alive && !r.StopRequested && r.Generation == handle.Generation;
}

void RoutineScheduler::Tick(const Time& time) {
  SetClock(time.FrameCount, time.TimeSinceStart, time.UnscaledTime);
  // Routines started during this tick get the next one: bound the sweep.
  const std::uint32_t end = mHighWater;
  for (std::uint32_t i = 0; i < end; ++i) {
    detail::RoutineRecord& r = At(i);
    if (!r.Alive || r.Resuming) continue;
    if (r.SuspendFrame >= mFrame) continue;  // suspended this frame: never resume in the same one
    bool ready = false;
    switch (r.Wait) {
      case detail::WaitKind::None:
      case detail::WaitKind::Frame:
        ready = true;
        break;
      case detail::WaitKind::Scaled:
        ready = mScaledNow >= r.ResumeAt;
        break;
      case detail::WaitKind::Unscaled:
        ready = mUnscaledNow >= r.ResumeAt;
        break;
      case detail::WaitKind::Predicate:
        ready = r.Predicate(r.PredicateState);
        break;
    }
    if (!ready) continue;
    // The predicate may have stopped us.
    if (!r.Alive || r.StopRequested) {
      if (r.Alive) Release(i);
      continue;
    }
    r.Wait = detail::WaitKind::None;
    r.Resuming = true;
    r.Current.resume();
    r.Resuming = false;
    if (r.StopRequested || r.Root.done()) Release(i);
  }
}

}  // namespace engine
