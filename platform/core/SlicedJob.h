#pragma once
// A piece of work that runs on the main thread a slice at a time: RunSlice runs
// it until it ends or its slice of time is used up, and the next RunSlice goes on
// where it stopped. The work needs no yield points of its own: it runs on a stack
// of its own (a fiber), and the engine's heavy building calls (Scene::CreateNode)
// give the slice back once its time is up. So the game scene, whose build and
// start-up are hundreds of thousands of small steps, is made during the loading
// screen's frames without any frame carrying all of it, and in exactly the order
// it would run in one go.
//
// Without fiber support (the browser build, address sanitizer builds) a job runs
// to its end in its first slice.
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>

namespace engine {

class SlicedJob {
 public:
  explicit SlicedJob(std::function<void()> work);
  ~SlicedJob();
  SlicedJob(const SlicedJob&) = delete;
  SlicedJob& operator=(const SlicedJob&) = delete;

  // Runs the work for about budgetMs milliseconds; true once it has ended.
  // A slice may run over by the length of one building call.
  bool RunSlice(double budgetMs);
  // Runs the rest of the work now.
  void RunToEnd();
  bool Done() const { return mDone; }
  // Slices it took so far.
  int Slices() const { return mSlices; }

  // Called from the engine's building calls: gives the slice back when the job
  // running now has used up its time. Does nothing outside a job.
  static void YieldIfDue() {
    if (sCurrent && std::chrono::steady_clock::now() >= sCurrent->mDeadline) sCurrent->Yield();
  }

 private:
  struct Fiber;
  void Yield();
  static void Entry(unsigned int lo, unsigned int hi);

  static SlicedJob* sCurrent;
  std::function<void()> mWork;
  std::unique_ptr<Fiber> mFiber;
  std::chrono::steady_clock::time_point mDeadline{};
  bool mDone = false;
  bool mStarted = false;
  int mSlices = 0;
};

}  // namespace engine
