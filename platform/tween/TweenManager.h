#pragma once
// The tween scheduler of a scene: timed changes of node transforms and of any value
// reached through a getter and a setter, with easing, delays, loops, callbacks and
// sequences. Semantics follow DOTween, which the game's rules were written against.
//
// Getting one
//   TweenManager& tm = scene.GetSystem<TweenManager>();  // or engine::Tweens(scene),
//   TweenManager& tm = TweenManager::Of(node);            // the node's scene's manager
//
// Making tweens (each returns a Tween handle; settings chain on it)
//   tm.LocalScale(node, 1.2f, 0.15f).SetEase(Ease::InOutCubic).SetLoops(2, LoopType::Yoyo);
//   tm.Move(node, {0, 0, 9}, 1.0f).SetRelative().OnComplete([this] { Land(); });
//   tm.To([this] { return mFill; }, [this](float v) { mFill = v; }, 1.0f, 0.5f, this);
//   tm.DelayedCall(0.1f, [this] { Play(); }, /*unscaled=*/true);
// Node tweens: Move/MoveX/MoveY/MoveZ (world position), LocalMove (+X/Y/Z),
// LocalScale (+X/Y/Z, or one float for all axes), Rotate/LocalRotate (Euler degrees,
// see RotateMode), RotateQuaternion/LocalRotateQuaternion (slerp), Jump/LocalJump,
// PunchPosition/PunchScale/PunchRotation. The node is the tween's target.
// Generic tweens: To(getter, setter, to, duration, target) for float, vec2, vec3 and
// vec4 (colours); target is any pointer used as the key for Kill(target). Getter and
// setter are stored inline: each may capture at most 64 bytes.
//
// Timing
// - A tween starts on its first update after its delay; only then are its start
//   values read (so a tween chained after another starts where that one ended).
// - Default ease OutQuad (a sequence's own ease: Linear). Loops: count, or -1 for
//   ever; Restart, Yoyo (one leg per loop), Incremental. OnComplete fires once after
//   the last loop; with auto-kill (default) the tween is then killed (OnKill).
// - Tweens advance in FramePhase::Tweens by the scene's scaled delta (time scale 0
//   freezes them) or, with SetUnscaled(), by the real delta. A tween created during
//   the tween phase (from a callback) gets its first update in the next frame.
// - Tweens keep running on inactive nodes. Tweens whose node is destroyed are
//   killed at the end of the frame, before the node goes away. A caller that
//   destroys nodes outside a frame and flushes them at once calls
//   KillDestroyedTargets() before Scene::FlushDestroyed().
//
// Sequences: see Sequence.h. A tween inside a sequence is driven by it: its start
// values are read when the timeline reaches it; its play controls do nothing; Kill
// on it stops only that tween. Completing a sequence jumps every child to its end
// (their OnComplete fire) but skips the timeline callbacks unless asked for.
//
// Kill(target) kills every tween whose target is the key, and every sequence that
// has the key as its own target (SetTarget) or contains a tween of that target at
// any depth: a sequence half-animating a killed object must not go on moving it.
//
// Callbacks may kill or complete any tween, their own included, and create new
// ones. Records are pooled (flat blocks plus a free list) and a killed record is
// recycled only after the outermost running update or call has returned.
// Steady state allocates nothing: not per frame, not per created tween once the
// pool has grown to the peak number of live tweens (Reserve() can pre-grow it).
#include <array>
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/InplaceFunction.h"
#include "platform/core/Scene.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/Tween.h"

namespace engine {

class TweenManager : public SceneSystem {
 public:
  explicit TweenManager(Scene& scene);
  ~TweenManager() override;
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;

  // The manager of the node's scene (created on first use). node must not be null.
  static TweenManager& Of(const Node* node);

  void OnPhase(FramePhase phase) override;
  // One frame of tweens; OnPhase(Tweens) calls it with the scene's deltas.
  void Update(float scaledDelta, float unscaledDelta);

  // --- node tweens (a null node gives an inert handle) ---
  Tween Move(Node* node, const glm::vec3& to, float duration);
  Tween MoveX(Node* node, float to, float duration);
  Tween MoveY(Node* node, float to, float duration);
  Tween MoveZ(Node* node, float to, float duration);
  Tween LocalMove(Node* node, const glm::vec3& to, float duration);
  Tween LocalMoveX(Node* node, float to, float duration);
  Tween LocalMoveY(Node* node, float to, float duration);
  Tween LocalMoveZ(Node* node, float to, float duration);
  Tween LocalScale(Node* node, const glm::vec3& to, float duration);
  Tween LocalScale(Node* node, float to, float duration);
  Tween LocalScaleX(Node* node, float to, float duration);
  Tween LocalScaleY(Node* node, float to, float duration);
  Tween LocalScaleZ(Node* node, float to, float duration);
  // Euler degrees, world or local.
  Tween Rotate(Node* node, const glm::vec3& toDegrees, float duration, RotateMode mode = RotateMode::Fast);
  Tween LocalRotate(Node* node, const glm::vec3& toDegrees, float duration, RotateMode mode = RotateMode::Fast);
  Tween RotateQuaternion(Node* node, const glm::quat& to, float duration);
  Tween LocalRotateQuaternion(Node* node, const glm::quat& to, float duration);
  // Moves to endPosition (world for Jump, local for LocalJump) in a straight line
  // while hopping numJumps times, each hop jumpPower above the line. The eased
  // time drives the whole jump (default OutQuad, like DOTween's DOJump).
  Tween Jump(Node* node, const glm::vec3& endPosition, float jumpPower, int numJumps, float duration);
  Tween LocalJump(Node* node, const glm::vec3& endPosition, float jumpPower, int numJumps, float duration);
  // Shakes the local value towards punch and back with decaying swings, ending
  // exactly on the start value. vibrato: swings per second; elasticity 0..1: how
  // far a swing goes past the start (1 = as far as the punch). Each swing is eased
  // on its own with the tween's ease.
  Tween PunchPosition(Node* node, const glm::vec3& punch, float duration, int vibrato = 10, float elasticity = 1.0f);
  Tween PunchScale(Node* node, const glm::vec3& punch, float duration, int vibrato = 10, float elasticity = 1.0f);
  Tween PunchRotation(Node* node, const glm::vec3& punchDegrees, float duration, int vibrato = 10,
                      float elasticity = 1.0f);

  // --- generic values ---
  template <typename Get, typename Set>
  Tween To(Get getter, Set setter, float to, float duration, const void* target = nullptr) {
    return CreateValue(1, glm::vec4(to, 0.0f, 0.0f, 0.0f), duration, target,
                       ValueGetter([g = std::move(getter)](float* out) mutable { out[0] = static_cast<float>(g()); }),
                       ValueSetter([s = std::move(setter)](const float* v) mutable { s(v[0]); }));
  }
  template <typename Get, typename Set>
  Tween To(Get getter, Set setter, const glm::vec2& to, float duration, const void* target = nullptr) {
    return CreateValue(2, glm::vec4(to, 0.0f, 0.0f), duration, target,
                       ValueGetter([g = std::move(getter)](float* out) mutable {
                         const glm::vec2 v = g();
                         out[0] = v.x;
                         out[1] = v.y;
                       }),
                       ValueSetter([s = std::move(setter)](const float* v) mutable { s(glm::vec2(v[0], v[1])); }));
  }
  template <typename Get, typename Set>
  Tween To(Get getter, Set setter, const glm::vec3& to, float duration, const void* target = nullptr) {
    return CreateValue(
        3, glm::vec4(to, 0.0f), duration, target, ValueGetter([g = std::move(getter)](float* out) mutable {
          const glm::vec3 v = g();
          out[0] = v.x;
          out[1] = v.y;
          out[2] = v.z;
        }),
        ValueSetter([s = std::move(setter)](const float* v) mutable { s(glm::vec3(v[0], v[1], v[2])); }));
  }
  template <typename Get, typename Set>
  Tween To(Get getter, Set setter, const glm::vec4& to, float duration, const void* target = nullptr) {
    return CreateValue(
        4, to, duration, target, ValueGetter([g = std::move(getter)](float* out) mutable {
          const glm::vec4 v = g();
          out[0] = v.x;
          out[1] = v.y;
          out[2] = v.z;
          out[3] = v.w;
        }),
        ValueSetter([s = std::move(setter)](const float* v) mutable { s(glm::vec4(v[0], v[1], v[2], v[3])); }));
  }

  // Calls fn once after delay seconds (a tween without a value; kill it to cancel).
  Tween DelayedCall(float delay, TweenCallback fn, bool unscaled = false);
  Sequence CreateSequence();

  // --- by target ---
  // Returns how many top-level tweens and sequences were killed.
  int Kill(const void* target, bool complete = false);
  int KillAll(bool complete = false);
  // An active, unfinished tween or sequence (paused or waiting for its delay too)
  // has this target or contains one that has.
  bool IsTweening(const void* target) const;
  // Kills tweens whose node is destroyed (pending or done); runs at the end of frame.
  int KillDestroyedTargets();

  // Live top-level tweens and sequences (nested ones not counted).
  std::size_t ActiveCount() const { return mTopLevelCount; }
  // Records the pool holds, used or free.
  std::size_t Capacity() const { return mRecordBlocks.size() * BLOCK; }
  // Grows the pools ahead of time so that the first busy frames allocate nothing.
  void Reserve(std::size_t tweens, std::size_t sequenceItems = 0);

 private:
  friend class Tween;
  friend class Sequence;

  enum class Kind : std::uint8_t {
    Value,
    Position,
    LocalPosition,
    LocalScale,
    Rotation,
    LocalRotation,
    RotationQuat,
    LocalRotationQuat,
    Jump,
    LocalJump,
    PunchPosition,
    PunchScale,
    PunchRotation,
    Interval,
    Sequence,
  };
  // Update: playing through time (all callbacks). Goto: a jump (Complete, Rewind...).
  enum class Mode : std::uint8_t { Update, Goto };
  using ValueGetter = InplaceFunction<void(float*), 64>;
  using ValueSetter = InplaceFunction<void(const float*), 64>;

  static constexpr std::uint32_t NONE = 0xffffffffu;
  static constexpr std::size_t BLOCK = 256;

  enum HookBit : std::uint8_t {
    HOOK_START = 1,
    HOOK_UPDATE = 2,
    HOOK_STEP = 4,
    HOOK_COMPLETE = 8,
    HOOK_KILL = 16,
  };

  // What a tween needs every frame. Trivially copyable: a fresh record is a copy
  // of a default one.
  struct Record {
    float Duration = 0.0f;  // one loop (the whole timeline for a sequence)
    float Delay = 0.0f;
    float ElapsedDelay = 0.0f;
    float Position = 0.0f;  // within the current loop; == Duration at a loop's end
    int Loops = 1;          // -1: for ever
    int CompletedLoops = 0;
    std::uint32_t Generation = 1;  // bumped on kill, so handle generation 0 never matches
    std::uint32_t Epoch = 0;       // bumped on every jump, to notice re-entry from callbacks
    std::uint32_t Parent = NONE;   // sequence that drives it
    std::uint32_t Prev = NONE;     // run list of top-level tweens, in creation order
    std::uint32_t Next = NONE;
    Kind Type = Kind::Value;
    Ease Curve = Ease::OutQuad;
    LoopType Loop = LoopType::Restart;
    RotateMode Rotation = RotateMode::Fast;
    std::uint8_t Dim = 1;   // components of a generic value
    std::uint8_t Axes = 7;  // node axes written (x = 1, y = 2, z = 4)
    std::uint8_t HookBits = 0;
    bool Alive = false;
    bool Playing = true;
    bool Backwards = false;
    bool Started = false;
    bool PlayedOnce = false;
    bool Complete = false;
    bool DelayDone = true;
    bool Unscaled = false;
    bool Relative = false;
    bool AutoKill = true;
    bool Locked = false;  // updated or nested once: loops and delay are fixed
    bool Nested = false;
    bool NewThisTick = false;
    bool FreshCycle = true;    // a sequence's next range includes its start point
    std::uint32_t Serial = 0;  // creation order, so a sweep skips tweens its own callbacks made
    Node* NodeTarget = nullptr;  // the record's target as such is mTargets[index]
    glm::vec4 Start{0.0f};
    glm::vec4 End{0.0f};
    glm::vec4 Change{0.0f};
    glm::quat StartRotation{1.0f, 0.0f, 0.0f, 0.0f};
    float Param = 0.0f;              // jump power, punch elasticity
    int Count = 0;                   // number of jumps, punch vibrato
    std::uint32_t FirstItem = NONE;  // sequence timeline, ordered by start time
    std::uint32_t LastItem = NONE;
    float LastInsert = 0.0f;
    // The head of the timeline that a forward range passes over: entries up to
    // ScanLast (NONE: none) all end at or before ScanEnd, so a range starting
    // after ScanEnd begins its walk after them.
    std::uint32_t ScanLast = NONE;
    float ScanEnd = 0.0f;
  };
  // What a tween needs only when something happens.
  struct Hooks {
    TweenCallback Start, Update, Step, Complete, Kill;
    ValueGetter Get;
    ValueSetter Set;
  };
  // One entry of a sequence's timeline: a nested tween or a callback.
  struct Item {
    float Start = 0.0f;
    float End = 0.0f;
    std::uint32_t Child = NONE;
    std::uint32_t ChildGeneration = 0;
    std::uint32_t Prev = NONE;
    std::uint32_t Next = NONE;
    TweenCallback Fn;  // set for a callback entry
  };
  struct Cursor {
    int Loops = 0;
    float Position = 0.0f;
  };
  // Holds record recycling until the outermost call returns.
  struct Busy {
    explicit Busy(TweenManager& m) : M(m) { ++M.mDepth; }
    ~Busy() {
      if (--M.mDepth == 0) M.FlushReleases();
    }
    TweenManager& M;
  };

  Record& R(std::uint32_t i) { return mRecordBlocks[i / BLOCK][i % BLOCK]; }
  const Record& R(std::uint32_t i) const { return mRecordBlocks[i / BLOCK][i % BLOCK]; }
  Hooks& H(std::uint32_t i) { return mHookBlocks[i / BLOCK][i % BLOCK]; }
  Item& I(std::uint32_t i) { return mItemBlocks[i / BLOCK][i % BLOCK]; }
  bool Alive(std::uint32_t i, std::uint32_t generation) const;
  Record* Find(std::uint32_t i, std::uint32_t generation);
  // Changes a live record's target, keeping the per-target counts.
  void Retarget(std::uint32_t i, const void* target) {
    if (mTargets[i]) --mTargetCounts[BucketOf(mTargets[i])];
    mTargets[i] = target;
    if (target) ++mTargetCounts[BucketOf(target)];
  }
  const Record* Find(std::uint32_t i, std::uint32_t generation) const;
  std::uint32_t RootOf(std::uint32_t i) const;

  // pool
  void GrowRecords();
  void GrowItems();
  std::uint32_t Allocate(Kind kind);
  std::uint32_t AllocateItem();
  void LinkTail(std::uint32_t i);
  void Unlink(std::uint32_t i);
  void Release(std::uint32_t i);
  void FlushReleases();

  // creation
  Tween CreateNode(Kind kind, Node* node, const glm::vec4& to, float duration, std::uint8_t axes);
  Tween CreateValue(int dim, const glm::vec4& to, float duration, const void* target, ValueGetter get, ValueSetter set);
  Tween CreatePunch(Kind kind, Node* node, const glm::vec3& punch, float duration, int vibrato, float elasticity);
  Tween CreateJump(Kind kind, Node* node, const glm::vec3& end, float power, int jumps, float duration);
  Tween Handle(std::uint32_t i) { return Tween(this, i, R(i).Generation); }

  // time
  void Advance(std::uint32_t i, float dt);
  Cursor CursorAt(const Record& r, double full) const;
  static double FullOf(const Record& r);
  bool GotoCursor(std::uint32_t i, Cursor c, Mode mode, bool timelineCallbacks);
  bool Startup(std::uint32_t i);
  void Apply(std::uint32_t i);
  bool ApplySequence(std::uint32_t i, int prevLoops, float prevPosition, Mode mode, bool timelineCallbacks);
  bool ApplyRange(std::uint32_t i, float from, float to, Mode mode, bool timelineCallbacks);
  void GotoChild(std::uint32_t child, float local, Mode mode, bool timelineCallbacks, bool forward);
  bool Fire(std::uint32_t i, TweenCallback Hooks::*hook, std::uint32_t generation, std::uint32_t epoch);

  // control (handles call these)
  void KillIndex(std::uint32_t i);
  void CompleteIndex(std::uint32_t i, bool withCallbacks);
  void GotoIndex(std::uint32_t i, float seconds, bool andPlay);
  void RewindIndex(std::uint32_t i, bool includeDelay);
  void SetHook(std::uint32_t i, std::uint32_t generation, TweenCallback Hooks::*hook, HookBit bit, TweenCallback fn);
  bool AddToSequence(std::uint32_t seq, std::uint32_t generation, float at, const Tween& t, bool prepend);
  std::uint32_t InsertItem(Record& seq, std::uint32_t item);
  void ShiftItems(Record& seq, float by);

  Scene& mScene;
  std::vector<std::unique_ptr<Record[]>> mRecordBlocks;
  std::vector<std::unique_ptr<Hooks[]>> mHookBlocks;
  std::vector<std::unique_ptr<Item[]>> mItemBlocks;
  std::vector<std::uint32_t> mFree;       // free record indices
  std::vector<std::uint32_t> mPending;    // killed, waiting for the outermost call to return
  std::vector<std::uint32_t> mFreeItems;  // free timeline entries
  std::uint32_t mHighWater = 0;           // records ever handed out
  std::uint32_t mSerial = 0;
  std::uint32_t mHead = NONE;
  std::uint32_t mTail = NONE;
  std::size_t mTopLevelCount = 0;
  std::size_t mNodeTweenCount = 0;  // live tweens with a node target (sweep only when > 0)
  // Every record's target (the one place it is kept), side by side:
  // Kill(target) and IsTweening look a target up in this compact list instead
  // of walking the records themselves (a bucket shared with another target's
  // tweens cost a walk over every record, hundreds of cache lines, when a
  // banknote went back to its pool).
  std::vector<const void*> mTargets;
  // Live tweens per hash of their target: Kill(target) and IsTweening skip the
  // scan when the target's bucket is empty, as for a banknote going back to the
  // pool with nothing tweening it.
  static constexpr std::size_t TARGET_BUCKETS = 4096;
  std::array<std::uint32_t, TARGET_BUCKETS> mTargetCounts{};
  static std::size_t BucketOf(const void* target) {
    const auto v = reinterpret_cast<std::uintptr_t>(target);
    return static_cast<std::size_t>((v >> 4) ^ (v >> 16)) & (TARGET_BUCKETS - 1);
  }
  int mDepth = 0;
  bool mTicking = false;
};

// The tween manager of a scene.
inline TweenManager& Tweens(Scene& scene) { return scene.GetSystem<TweenManager>(); }

}  // namespace engine
