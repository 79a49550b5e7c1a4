#pragma once
// Handle of one tween (or sequence) owned by a TweenManager. A handle is a plain
// value: index plus generation, so a handle kept after its tween finished or was
// killed is inert even when the pool has reused the slot for a newer tween.
// Every call on an inert or default-constructed handle does nothing and the
// queries answer "not active". See TweenManager.h for the whole manual.
#include <cstdint>

#include "platform/core/InplaceFunction.h"
#include "platform/tween/Ease.h"

namespace engine {

class TweenManager;

// Restart: every loop runs start -> end. Yoyo: each loop is one leg, so 2 loops go
// there and back. Incremental: each loop continues from where the last one ended.
enum class LoopType : std::uint8_t { Restart, Yoyo, Incremental };

// How Euler rotation tweens travel. Fast: the shortest way on each axis (what
// "rotate to" means). FastBeyond360: exactly the given difference, so 0 -> 360
// spins once. LocalAxisAdd / WorldAxisAdd: the given angles are added on top of
// the start rotation, about the node's own axes or about the world axes.
enum class RotateMode : std::uint8_t { Fast, FastBeyond360, LocalAxisAdd, WorldAxisAdd };

// Callbacks live inside the tween record (no heap): capture at most 48 bytes.
using TweenCallback = InplaceFunction<void()>;

class Tween {
 public:
  Tween() = default;

  // --- state ---
  // False once killed; a finished tween with auto-kill (the default) is killed.
  bool IsActive() const;
  // Active, not paused, not finished (a nested tween reports its sequence's state).
  bool IsPlaying() const;
  bool IsComplete() const;
  // Inside a sequence: driven by it, its own play controls do nothing.
  bool IsNested() const;
  // Active and neither updated nor nested yet: its delay and loops can still be set.
  bool IsFresh() const;
  // Seconds played since the start (delay excluded), with or without earlier loops.
  float Elapsed(bool includeLoops = true) const;
  // One loop, or all loops (infinity for endless loops).
  float Duration(bool includeLoops = true) const;
  float ElapsedPercentage(bool includeLoops = true) const;
  int CompletedLoops() const;
  const void* Target() const;

  // --- settings (fluent) ---
  Tween& SetEase(Ease ease);
  // Loops, delay and relative are fixed once the tween has been updated or nested.
  Tween& SetDelay(float seconds);
  // loops -1 repeats forever; 0 counts as 1.
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
  // Unscaled tweens follow real time and keep running while the time scale is 0.
  Tween& SetUnscaled(bool unscaled = true);
  // The end value is an offset from the value found at the start.
  Tween& SetRelative(bool relative = true);
  // false keeps a finished tween alive (paused at its end) to be replayed.
  Tween& SetAutoKill(bool autoKill);
  // The key Kill(target) and IsTweening(target) look for.
  Tween& SetTarget(const void* target);

  // --- callbacks (each replaces the previous one of its kind; a callback must not
  // replace itself while it runs) ---
  Tween& OnStart(TweenCallback fn);         // first update after the delay
  Tween& OnUpdate(TweenCallback fn);        // after every update that moved it
  Tween& OnStepComplete(TweenCallback fn);  // end of every loop
  Tween& OnComplete(TweenCallback fn);      // once, after the last loop
  Tween& OnKill(TweenCallback fn);          // when killed (also after completing)

  // --- control ---
  // complete = true first jumps to the end and fires OnComplete (endless loops are
  // just killed). Killing a nested tween stops only that tween.
  void Kill(bool complete = false);
  // Jumps to the end of the last loop and fires OnComplete. withCallbacks also fires
  // the timeline callbacks of a sequence that are passed over.
  void Complete(bool withCallbacks = false);
  void Pause();
  void Play();
  void PlayForward();
  void PlayBackwards();
  void Restart(bool includeDelay = true);
  void Rewind(bool includeDelay = true);
  // Jumps to a time (loops included) without timeline callbacks.
  void Goto(float seconds, bool andPlay = false);

  // Forgets the tween without touching it.
  void Reset() { *this = Tween(); }
  bool operator==(const Tween& o) const = default;

 protected:
  friend class TweenManager;
  Tween(TweenManager* manager, std::uint32_t index, std::uint32_t generation)
      : mManager(manager), mIndex(index), mGeneration(generation) {}

  TweenManager* mManager = nullptr;
  std::uint32_t mIndex = 0;
  std::uint32_t mGeneration = 0;
};

}  // namespace engine
