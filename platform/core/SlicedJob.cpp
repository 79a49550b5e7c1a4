#include "platform/core/SlicedJob.h"

#include <spdlog/spdlog.h>

#include <cstdint>

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define CASHPRESS_NO_FIBERS 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__) || defined(__EMSCRIPTEN__) || !defined(__linux__)
#define CASHPRESS_NO_FIBERS 1
#endif

#ifndef CASHPRESS_NO_FIBERS
#include <sys/mman.h>
#include <ucontext.h>
#include <unistd.h>
#endif

namespace engine {

SlicedJob* SlicedJob::sCurrent = nullptr;

#ifndef CASHPRESS_NO_FIBERS

namespace {
// The game scene's build recurses through templates; the main thread's default
// stack size is plenty, and untouched pages of the mapping cost nothing.
constexpr std::size_t STACK_BYTES = 8u << 20;
}  // namespace

struct SlicedJob::Fiber {
  ucontext_t Job{};
  ucontext_t Caller{};
  void* Stack = nullptr;
  std::size_t Size = 0;
  ~Fiber() {
    if (Stack) munmap(Stack, Size);
  }
};

SlicedJob::SlicedJob(std::function<void()> work) : mWork(std::move(work)) {}

SlicedJob::~SlicedJob() {
  // A job dropped half way (its scene no longer wanted) leaves its stack as it
  // is: nothing on it is destroyed, as with a thread that is never resumed. The
  // scene it built is destroyed by its owner.
  if (mStarted && !mDone) spdlog::debug("SlicedJob : dropped before its end");
}

void SlicedJob::Entry(unsigned int lo, unsigned int hi) {
  auto* job = reinterpret_cast<SlicedJob*>((static_cast<std::uintptr_t>(hi) << 32) | lo);
  job->mWork();
  job->mDone = true;
  // Returning resumes Caller (uc_link).
}

bool SlicedJob::RunSlice(double budgetMs) {
  if (mDone) return true;
  if (sCurrent) {  // a job inside a job runs straight through
    mWork();
    mDone = true;
    return true;
  }
  if (!mStarted) {
    mStarted = true;
    mFiber = std::make_unique<Fiber>();
    const long page = sysconf(_SC_PAGESIZE);
    mFiber->Size = STACK_BYTES + static_cast<std::size_t>(page);
    void* mem = mmap(nullptr, mFiber->Size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (mem == MAP_FAILED || getcontext(&mFiber->Job) != 0) {
      if (mem != MAP_FAILED) munmap(mem, mFiber->Size);
      mFiber.reset();
      spdlog::warn("SlicedJob : no stack for a fiber; the work runs in one go");
      mWork();
      mDone = true;
      return true;
    }
    mFiber->Stack = mem;
    mprotect(mem, static_cast<std::size_t>(page), PROT_NONE);  // an overflow faults instead of corrupting
    mFiber->Job.uc_stack.ss_sp = mem;
    mFiber->Job.uc_stack.ss_size = mFiber->Size;
    mFiber->Job.uc_link = &mFiber->Caller;
    const auto self = reinterpret_cast<std::uintptr_t>(this);
    makecontext(&mFiber->Job, reinterpret_cast<void (*)()>(&SlicedJob::Entry), 2,
                static_cast<unsigned int>(self & 0xffffffffu), static_cast<unsigned int>(self >> 32));
  }
  ++mSlices;
  mDeadline = std::chrono::steady_clock::now() +
              std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                  std::chrono::duration<double, std::milli>(budgetMs));
  sCurrent = this;
  swapcontext(&mFiber->Caller, &mFiber->Job);
  sCurrent = nullptr;
  if (mDone) mFiber.reset();
  return mDone;
}

void SlicedJob::Yield() { swapcontext(&mFiber->Job, &mFiber->Caller); }

#else  // no fibers: one slice does it all

struct SlicedJob::Fiber {};

SlicedJob::SlicedJob(std::function<void()> work) : mWork(std::move(work)) {}
SlicedJob::~SlicedJob() = default;

bool SlicedJob::RunSlice(double /*budgetMs*/) {
  if (mDone) return true;
  mStarted = true;
  ++mSlices;
  mWork();
  mDone = true;
  return true;
}

void SlicedJob::Yield() {}
void SlicedJob::Entry(unsigned int, unsigned int) {}

#endif

void SlicedJob::RunToEnd() {
  while (!RunSlice(1e9)) {
  }
}

}  // namespace engine
