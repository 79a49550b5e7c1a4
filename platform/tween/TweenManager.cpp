#include "platform/tween/TweenManager.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {

// A long hitch may cross many loops of a short looping sequence at once; replaying
// more than this many of them one by one buys nothing visible.
constexpr int MAX_CYCLES_PER_STEP = 64;

// Shortest signed difference of two angles, in degrees (-180..180].
float ShortestDegrees(float delta) {
  delta = std::fmod(delta, 360.0f);
  if (delta > 180.0f) delta -= 360.0f;
  if (delta <= -180.0f) delta += 360.0f;
  return delta;
}

bool MadeDuring(std::uint32_t serial, std::uint32_t start) { return static_cast<std::int32_t>(serial - start) >= 0; }

// Height of the hop curve for jump progress u: each hop is an out-quad rise and
// its mirror fall, so the node lingers at the top like under gravity.
float JumpHop(float u, int jumps) {
  const int legs = 2 * std::max(1, jumps);
  const float s = std::clamp(u, 0.0f, 1.0f) * static_cast<float>(legs);
  const int leg = std::min(static_cast<int>(s), legs - 1);
  const float f = s - static_cast<float>(leg);
  return EaseValue(Ease::OutQuad, leg % 2 == 0 ? f : 1.0f - f);
}

// Offset of a punch at `time`: swings towards the punch and back past the start
// with a strength that decays to zero; later swings are longer, and the last one
// ends on the start. Each swing is eased on its own.
glm::vec3 PunchOffset(const glm::vec3& punch, int vibrato, float elasticity, float duration, float time, Ease ease) {
  const float strength0 = glm::length(punch);
  if (strength0 <= 0.0f || duration <= 0.0f) return glm::vec3(0.0f);
  elasticity = std::clamp(elasticity, 0.0f, 1.0f);
  const int n = std::max(2, static_cast<int>(static_cast<float>(vibrato) * duration));
  const float decay = strength0 / static_cast<float>(n);
  // Swing i lasts (i + 1) units; the units add up to the duration.
  const float unit = 2.0f * duration / (static_cast<float>(n) * static_cast<float>(n + 1));
  auto towards = [&](float length) {
    if (length <= 0.0f) return glm::vec3(0.0f);
    return length >= strength0 ? punch : punch * (length / strength0);
  };
  glm::vec3 prev(0.0f);
  float strength = strength0;
  float begin = 0.0f;
  for (int i = 0; i < n; ++i) {
    glm::vec3 to(0.0f);
    if (i < n - 1) {
      if (i == 0)
        to = punch;
      else if (i % 2 != 0)
        to = -towards(strength * elasticity);
      else
        to = towards(strength);
      strength -= decay;
    }
    const float length = unit * static_cast<float>(i + 1);
    if (time <= begin + length || i == n - 1) {
      const float u = length > 0.0f ? std::clamp((time - begin) / length, 0.0f, 1.0f) : 1.0f;
      return prev + (to - prev) * EaseValue(ease, u);
    }
    prev = to;
    begin += length;
  }
  return glm::vec3(0.0f);
}

}  // namespace

// --- lifetime -------------------------------------------------------------------

namespace {
// The manager last asked for, by scene: banknotes, gates and machines ask for
// theirs many times a frame, and a scene looks its systems up one by one. A
// manager going away forgets itself here.
thread_local const Scene* tLastScene = nullptr;
thread_local TweenManager* tLastManager = nullptr;
}  // namespace


TweenManager::TweenManager(Scene& scene) : mScene(scene) {
  mRecordBlocks.reserve(64);
  mHookBlocks.reserve(64);
  mItemBlocks.reserve(64);
  GrowRecords();
  GrowItems();
}

// Callbacks are not fired when the scene goes: what they capture may be gone.
TweenManager::~TweenManager() {
  if (tLastManager == this) {
    tLastScene = nullptr;
    tLastManager = nullptr;
  }
}

TweenManager& TweenManager::Of(const Node* node) {
  Scene* scene = node->GetScene();
  if (scene == tLastScene) return *tLastManager;
  TweenManager& tm = scene->GetSystem<TweenManager>();
  tLastScene = scene;
  tLastManager = &tm;
  return tm;
}

void TweenManager::OnPhase(FramePhase phase) {
  if (phase == FramePhase::Tweens) {
    const Time& t = mScene.GetTime();
    Update(t.DeltaTime, t.UnscaledDeltaTime);
  } else if (phase == FramePhase::EndOfFrame && mNodeTweenCount > 0 && mScene.HasPendingDestroy()) {
    // Only a frame that destroyed something can leave a tween without its node.
    KillDestroyedTargets();
  }
}

void TweenManager::Reserve(std::size_t tweens, std::size_t sequenceItems) {
  while (Capacity() < tweens) GrowRecords();
  while (mItemBlocks.size() * BLOCK < sequenceItems) GrowItems();
}

// --- pool -----------------------------------------------------------------------

void TweenManager::GrowRecords() {
  const std::size_t base = Capacity();
  // Default-initialised, not value-initialised: every member that is read has
  // its initialiser, and zeroing the callbacks' unused storage first (about
  // 120 KB a block) made the frame that grows the pool a worst frame. (A plain
  // new[] is make_unique_for_overwrite, which the browser's library lacks.)
  std::unique_ptr<Record[]> records(new Record[BLOCK]);
  std::unique_ptr<Hooks[]> hooks(new Hooks[BLOCK]);
  mRecordBlocks.push_back(std::move(records));
  mHookBlocks.push_back(std::move(hooks));
  mTargets.resize(base + BLOCK, nullptr);
  // Every record can be free or pending at once: these never grow on their own.
  mFree.reserve(base + BLOCK);
  mPending.reserve(base + BLOCK);
  // The new records go under the free ones: a pool grown ahead hands records
  // out in the same order as one that grows when it runs out.
  mFree.insert(mFree.begin(), BLOCK, 0u);
  for (std::size_t k = 0; k < BLOCK; ++k) mFree[k] = static_cast<std::uint32_t>(base + BLOCK - 1 - k);
}

void TweenManager::GrowItems() {
  const std::size_t base = mItemBlocks.size() * BLOCK;
  std::unique_ptr<Item[]> items(new Item[BLOCK]);  // as above
  mItemBlocks.push_back(std::move(items));
  mFreeItems.reserve(base + BLOCK);
  mFreeItems.insert(mFreeItems.begin(), BLOCK, 0u);
  for (std::size_t k = 0; k < BLOCK; ++k) mFreeItems[k] = static_cast<std::uint32_t>(base + BLOCK - 1 - k);
}

std::uint32_t TweenManager::Allocate(Kind kind) {
  if (mFree.empty()) GrowRecords();
  const std::uint32_t i = mFree.back();
  mFree.pop_back();
  mHighWater = std::max(mHighWater, i + 1);
  Record& r = R(i);
  const std::uint32_t generation = r.Generation;
  r = Record{};
  mTargets[i] = nullptr;
  r.Generation = generation;
  r.Alive = true;
  r.Type = kind;
  r.NewThisTick = mTicking;
  r.Serial = mSerial++;
  if (kind == Kind::Sequence) r.Curve = Ease::Linear;
  LinkTail(i);
  ++mTopLevelCount;
  return i;
}

std::uint32_t TweenManager::AllocateItem() {
  if (mFreeItems.empty()) GrowItems();
  const std::uint32_t it = mFreeItems.back();
  mFreeItems.pop_back();
  Item& item = I(it);
  item.Start = item.End = 0.0f;
  item.Child = NONE;
  item.ChildGeneration = 0;
  item.Prev = item.Next = NONE;
  item.Fn.Reset();
  return it;
}

void TweenManager::LinkTail(std::uint32_t i) {
  Record& r = R(i);
  r.Prev = mTail;
  r.Next = NONE;
  if (mTail != NONE)
    R(mTail).Next = i;
  else
    mHead = i;
  mTail = i;
}

void TweenManager::Unlink(std::uint32_t i) {
  Record& r = R(i);
  if (r.Prev != NONE)
    R(r.Prev).Next = r.Next;
  else if (mHead == i)
    mHead = r.Next;
  if (r.Next != NONE)
    R(r.Next).Prev = r.Prev;
  else if (mTail == i)
    mTail = r.Prev;
  r.Prev = r.Next = NONE;
}

void TweenManager::Release(std::uint32_t i) {
  Record& r = R(i);
  if (r.Type == Kind::Sequence) {
    for (std::uint32_t it = r.FirstItem; it != NONE;) {
      Item& item = I(it);
      const std::uint32_t next = item.Next;
      item.Fn.Reset();
      item.Child = NONE;
      mFreeItems.push_back(it);
      it = next;
    }
  }
  r.FirstItem = r.LastItem = NONE;
  r.ScanLast = NONE;
  Hooks& h = H(i);
  h.Start.Reset();
  h.Update.Reset();
  h.Step.Reset();
  h.Complete.Reset();
  h.Kill.Reset();
  h.Get.Reset();
  h.Set.Reset();
  if (!r.Nested) Unlink(i);  // nested records left the run list when they were nested
  r.Nested = false;
  r.Parent = NONE;
  mTargets[i] = nullptr;
  r.NodeTarget = nullptr;
  mFree.push_back(i);
}

void TweenManager::FlushReleases() {
  // Resetting a callback destroys what it captured, which may call back in here.
  ++mDepth;
  while (!mPending.empty()) {
    const std::uint32_t i = mPending.back();
    mPending.pop_back();
    Release(i);
  }
  --mDepth;
}

bool TweenManager::Alive(std::uint32_t i, std::uint32_t generation) const {
  if (i >= mHighWater) return false;
  const Record& r = R(i);
  return r.Alive && r.Generation == generation;
}

TweenManager::Record* TweenManager::Find(std::uint32_t i, std::uint32_t generation) {
  return Alive(i, generation) ? &R(i) : nullptr;
}

const TweenManager::Record* TweenManager::Find(std::uint32_t i, std::uint32_t generation) const {
  return Alive(i, generation) ? &R(i) : nullptr;
}

std::uint32_t TweenManager::RootOf(std::uint32_t i) const {
  while (R(i).Nested && R(i).Parent != NONE) i = R(i).Parent;
  return i;
}

// --- creation -------------------------------------------------------------------

Tween TweenManager::CreateNode(Kind kind, Node* node, const glm::vec4& to, float duration, std::uint8_t axes) {
  if (!node) {
    spdlog::warn("TweenManager: tween on a null node ignored");
    return {};
  }
  const std::uint32_t i = Allocate(kind);
  Record& r = R(i);
  r.NodeTarget = node;
  mTargets[i] = node;
  ++mTargetCounts[BucketOf(node)];
  r.End = to;
  r.Duration = std::max(0.0f, duration);
  r.Axes = axes;
  ++mNodeTweenCount;
  return Handle(i);
}

Tween TweenManager::CreateValue(int dim, const glm::vec4& to, float duration, const void* target, ValueGetter get,
                                ValueSetter set) {
  const std::uint32_t i = Allocate(Kind::Value);
  Record& r = R(i);
  r.Dim = static_cast<std::uint8_t>(dim);
  r.End = to;
  r.Duration = std::max(0.0f, duration);
  mTargets[i] = target;
  if (target) ++mTargetCounts[BucketOf(target)];
  H(i).Get = std::move(get);
  H(i).Set = std::move(set);
  return Handle(i);
}

Tween TweenManager::CreatePunch(Kind kind, Node* node, const glm::vec3& punch, float duration, int vibrato,
                                float elasticity) {
  Tween t = CreateNode(kind, node, glm::vec4(punch, 0.0f), duration, 7);
  if (Record* r = Find(t.mIndex, t.mGeneration)) {
    r->Count = std::max(0, vibrato);
    r->Param = elasticity;
  }
  return t;
}

Tween TweenManager::CreateJump(Kind kind, Node* node, const glm::vec3& end, float power, int jumps, float duration) {
  Tween t = CreateNode(kind, node, glm::vec4(end, 0.0f), duration, 7);
  if (Record* r = Find(t.mIndex, t.mGeneration)) {
    r->Param = power;
    r->Count = std::max(1, jumps);
  }
  return t;
}

Tween TweenManager::Move(Node* n, const glm::vec3& to, float d) { return CreateNode(Kind::Position, n, {to, 0}, d, 7); }
Tween TweenManager::MoveX(Node* n, float to, float d) { return CreateNode(Kind::Position, n, {to, 0, 0, 0}, d, 1); }
Tween TweenManager::MoveY(Node* n, float to, float d) { return CreateNode(Kind::Position, n, {0, to, 0, 0}, d, 2); }
Tween TweenManager::MoveZ(Node* n, float to, float d) { return CreateNode(Kind::Position, n, {0, 0, to, 0}, d, 4); }
Tween TweenManager::LocalMove(Node* n, const glm::vec3& to, float d) {
  return CreateNode(Kind::LocalPosition, n, {to, 0}, d, 7);
}
Tween TweenManager::LocalMoveX(Node* n, float to, float d) {
  return CreateNode(Kind::LocalPosition, n, {to, 0, 0, 0}, d, 1);
}
Tween TweenManager::LocalMoveY(Node* n, float to, float d) {
  return CreateNode(Kind::LocalPosition, n, {0, to, 0, 0}, d, 2);
}
Tween TweenManager::LocalMoveZ(Node* n, float to, float d) {
  return CreateNode(Kind::LocalPosition, n, {0, 0, to, 0}, d, 4);
}
Tween TweenManager::LocalScale(Node* n, const glm::vec3& to, float d) {
  return CreateNode(Kind::LocalScale, n, {to, 0}, d, 7);
}
Tween TweenManager::LocalScale(Node* n, float to, float d) {
  return CreateNode(Kind::LocalScale, n, {to, to, to, 0}, d, 7);
}
Tween TweenManager::LocalScaleX(Node* n, float to, float d) {
  return CreateNode(Kind::LocalScale, n, {to, 0, 0, 0}, d, 1);
}
Tween TweenManager::LocalScaleY(Node* n, float to, float d) {
  return CreateNode(Kind::LocalScale, n, {0, to, 0, 0}, d, 2);
}
Tween TweenManager::LocalScaleZ(Node* n, float to, float d) {
  return CreateNode(Kind::LocalScale, n, {0, 0, to, 0}, d, 4);
}

Tween TweenManager::Rotate(Node* n, const glm::vec3& to, float d, RotateMode mode) {
  Tween t = CreateNode(Kind::Rotation, n, {to, 0}, d, 7);
  if (Record* r = Find(t.mIndex, t.mGeneration)) r->Rotation = mode;
  return t;
}
Tween TweenManager::LocalRotate(Node* n, const glm::vec3& to, float d, RotateMode mode) {
  Tween t = CreateNode(Kind::LocalRotation, n, {to, 0}, d, 7);
  if (Record* r = Find(t.mIndex, t.mGeneration)) r->Rotation = mode;
  return t;
}
Tween TweenManager::RotateQuaternion(Node* n, const glm::quat& to, float d) {
  return CreateNode(Kind::RotationQuat, n, {to.x, to.y, to.z, to.w}, d, 7);
}
Tween TweenManager::LocalRotateQuaternion(Node* n, const glm::quat& to, float d) {
  return CreateNode(Kind::LocalRotationQuat, n, {to.x, to.y, to.z, to.w}, d, 7);
}

Tween TweenManager::Jump(Node* n, const glm::vec3& end, float power, int jumps, float d) {
  return CreateJump(Kind::Jump, n, end, power, jumps, d);
}
Tween TweenManager::LocalJump(Node* n, const glm::vec3& end, float power, int jumps, float d) {
  return CreateJump(Kind::LocalJump, n, end, power, jumps, d);
}
Tween TweenManager::PunchPosition(Node* n, const glm::vec3& punch, float d, int vibrato, float elasticity) {
  return CreatePunch(Kind::PunchPosition, n, punch, d, vibrato, elasticity);
}
Tween TweenManager::PunchScale(Node* n, const glm::vec3& punch, float d, int vibrato, float elasticity) {
  return CreatePunch(Kind::PunchScale, n, punch, d, vibrato, elasticity);
}
Tween TweenManager::PunchRotation(Node* n, const glm::vec3& punch, float d, int vibrato, float elasticity) {
  return CreatePunch(Kind::PunchRotation, n, punch, d, vibrato, elasticity);
}

Tween TweenManager::DelayedCall(float delay, TweenCallback fn, bool unscaled) {
  const std::uint32_t i = Allocate(Kind::Interval);
  Record& r = R(i);
  r.Duration = std::max(0.0f, delay);
  r.Unscaled = unscaled;
  r.Curve = Ease::Linear;
  // Fired at the end of every loop, so SetLoops repeats the call.
  H(i).Step = std::move(fn);
  if (H(i).Step) r.HookBits |= HOOK_STEP;
  return Handle(i);
}

Sequence TweenManager::CreateSequence() {
  const std::uint32_t i = Allocate(Kind::Sequence);
  return Sequence(this, i, R(i).Generation);
}

// --- node access ----------------------------------------------------------------

namespace {
glm::vec3 ReadNode(const Node* n, bool world, int what) {
  // what: 0 position, 1 scale, 2 euler
  switch (what) {
    case 1:
      return n->LocalScale();
    case 2:
      return world ? n->EulerAngles() : n->LocalEulerAngles();
    default:
      return world ? n->Position() : n->LocalPosition();
  }
}
void WriteNode(Node* n, bool world, int what, const glm::vec3& v) {
  switch (what) {
    case 1:
      n->SetLocalScale(v);
      break;
    case 2:
      if (world)
        n->SetEulerAngles(v);
      else
        n->SetLocalEulerAngles(v);
      break;
    default:
      if (world)
        n->SetPosition(v);
      else
        n->SetLocalPosition(v);
      break;
  }
}
}  // namespace

// --- time -----------------------------------------------------------------------

void TweenManager::Update(float scaledDelta, float unscaledDelta) {
  if (mTicking) return;  // called from a callback
  Busy busy(*this);
  mTicking = true;
  std::uint32_t cur = mHead;
  while (cur != NONE) {
    Record& r = R(cur);
    if (r.NewThisTick) break;  // made by a callback of this update: starts next frame
    if (r.Alive && r.Playing) {
      const float dt = r.Unscaled ? unscaledDelta : scaledDelta;
      if (dt > 0.0f) Advance(cur, dt);
    }
    // Read after the update: records killed meanwhile stay linked until the end.
    cur = R(cur).Next;
  }
  mTicking = false;
  for (; cur != NONE; cur = R(cur).Next) R(cur).NewThisTick = false;
}

void TweenManager::Advance(std::uint32_t i, float dt) {
  Record& r = R(i);
  r.Locked = true;
  if (!r.DelayDone) {
    r.ElapsedDelay += dt;
    if (r.ElapsedDelay < r.Delay) return;
    dt = r.ElapsedDelay - r.Delay;
    r.ElapsedDelay = r.Delay;
    r.DelayDone = true;
    if (dt <= 0.0f) return;
  }
  Cursor c;
  const float ahead = r.Position + dt;
  if (r.Duration <= 0.0f)
    c = {r.Loops < 0 ? r.CompletedLoops + 1 : r.Loops, 0.0f};
  else if (!r.Backwards && r.Position < r.Duration && ahead < r.Duration)
    c = {r.CompletedLoops, ahead};  // the common case: still inside the same loop
  else
    c = CursorAt(r, FullOf(r) + (r.Backwards ? -static_cast<double>(dt) : static_cast<double>(dt)));
  const bool timelineCallbacks = !r.Backwards;
  if (GotoCursor(i, c, Mode::Update, timelineCallbacks)) KillIndex(i);
}

double TweenManager::FullOf(const Record& r) {
  const double d = r.Duration;
  if (d <= 0.0) return 0.0;
  return static_cast<double>(r.CompletedLoops) * d + (r.Position >= r.Duration ? 0.0 : r.Position);
}

// Loops done and position in the current loop for a time since the start. The end
// of a loop is kept as (loops done, Duration), so the frame that finishes a loop
// shows that loop's end value.
TweenManager::Cursor TweenManager::CursorAt(const Record& r, double full) const {
  const bool finite = r.Loops >= 0;
  if (r.Duration <= 0.0f) return full > 0.0 ? Cursor{finite ? r.Loops : 1, 0.0f} : Cursor{0, 0.0f};
  if (full <= 0.0) return {0, 0.0f};
  const double d = r.Duration;
  if (finite && full >= d * r.Loops) return {r.Loops, r.Duration};
  double n = std::floor(full / d);
  float p = static_cast<float>(full - n * d);
  if (p >= r.Duration) {
    n += 1.0;
    p = 0.0f;
  }
  const int loops = static_cast<int>(n);
  if (finite && loops >= r.Loops) return {r.Loops, r.Duration};
  if (p <= 0.0f && loops > 0) return {loops, r.Duration};
  return {loops, p};
}

bool TweenManager::Fire(std::uint32_t i, TweenCallback Hooks::*hook, std::uint32_t generation, std::uint32_t epoch) {
  const TweenCallback& fn = H(i).*hook;
  if (fn) fn();
  // Killed, or moved elsewhere by its own callback: the caller's step is over.
  return Alive(i, generation) && R(i).Epoch == epoch;
}

// Moves a tween to a cursor, applies its value and fires its callbacks. Returns
// true when it has finished and should be killed now.
bool TweenManager::GotoCursor(std::uint32_t i, Cursor c, Mode mode, bool timelineCallbacks) {
  Record& r = R(i);
  const std::uint32_t generation = r.Generation;
  if (!r.Started) {
    if (!Startup(i)) {
      KillIndex(i);
      return false;
    }
    if (!Alive(i, generation)) return false;  // a getter killed it
  }
  if (mode == Mode::Update && !r.PlayedOnce) {
    r.PlayedOnce = true;
    if ((r.HookBits & HOOK_START) && !Fire(i, &Hooks::Start, generation, r.Epoch)) return false;
  }
  const std::uint32_t epoch = ++r.Epoch;
  const int prevLoops = r.CompletedLoops;
  const float prevPosition = r.Position;
  const bool wasComplete = r.Complete;
  r.CompletedLoops = c.Loops;
  r.Position = c.Position;
  r.Complete = r.Loops >= 0 && c.Loops >= r.Loops;
  if (r.Playing) r.Playing = r.Backwards ? !(c.Loops == 0 && c.Position <= 0.0f) : !r.Complete;
  const int steps = mode == Mode::Update && c.Loops > prevLoops ? c.Loops - prevLoops : 0;

  if (r.Type == Kind::Sequence) {
    if (!ApplySequence(i, prevLoops, prevPosition, mode, timelineCallbacks)) return false;
  } else {
    Apply(i);
    if (!Alive(i, generation) || r.Epoch != epoch) return false;  // a setter killed or moved it
  }
  if ((r.HookBits & HOOK_UPDATE) && !Fire(i, &Hooks::Update, generation, epoch)) return false;
  for (int k = 0; k < steps; ++k)
    if ((r.HookBits & HOOK_STEP) && !Fire(i, &Hooks::Step, generation, epoch)) return false;
  if (r.Complete && !wasComplete && (r.HookBits & HOOK_COMPLETE) && !Fire(i, &Hooks::Complete, generation, epoch))
    return false;
  return r.Complete && r.AutoKill && !r.Nested;
}

// Reads the start values: the moment a tween really starts, after its delay.
bool TweenManager::Startup(std::uint32_t i) {
  Record& r = R(i);
  Node* n = r.NodeTarget;
  switch (r.Type) {
    case Kind::Value: {
      Hooks& h = H(i);
      if (!h.Get || !h.Set) return false;
      float v[4] = {0.0f, 0.0f, 0.0f, 0.0f};
      h.Get(v);
      r.Start = glm::vec4(v[0], v[1], v[2], v[3]);
      if (r.Relative) r.End += r.Start;
      r.Change = r.End - r.Start;
      break;
    }
    case Kind::Position:
    case Kind::LocalPosition:
    case Kind::LocalScale:
    case Kind::Jump:
    case Kind::LocalJump: {
      if (!n) return false;
      const bool world = r.Type == Kind::Position || r.Type == Kind::Jump;
      const glm::vec3 s = ReadNode(n, world, r.Type == Kind::LocalScale ? 1 : 0);
      glm::vec3 e(r.End);
      if (r.Relative) e += s;
      for (int a = 0; a < 3; ++a)
        if (!(r.Axes & (1 << a))) e[a] = s[a];
      r.Start = glm::vec4(s, 0.0f);
      r.End = glm::vec4(e, 0.0f);
      r.Change = r.End - r.Start;
      break;
    }
    case Kind::Rotation:
    case Kind::LocalRotation: {
      if (!n) return false;
      const bool world = r.Type == Kind::Rotation;
      r.StartRotation = world ? n->Rotation() : n->LocalRotation();
      const glm::vec3 s = EulerFromQuat(r.StartRotation);
      const glm::vec3 e(r.End);
      glm::vec3 change;
      if (r.Relative || r.Rotation == RotateMode::LocalAxisAdd || r.Rotation == RotateMode::WorldAxisAdd)
        change = e;
      else if (r.Rotation == RotateMode::FastBeyond360)
        change = e - s;
      else
        change = {ShortestDegrees(e.x - s.x), ShortestDegrees(e.y - s.y), ShortestDegrees(e.z - s.z)};
      r.Start = glm::vec4(s, 0.0f);
      r.Change = glm::vec4(change, 0.0f);
      r.End = r.Start + r.Change;
      break;
    }
    case Kind::RotationQuat:
    case Kind::LocalRotationQuat: {
      if (!n) return false;
      r.StartRotation = r.Type == Kind::RotationQuat ? n->Rotation() : n->LocalRotation();
      if (r.Relative) {
        const glm::quat e = r.StartRotation * glm::quat(r.End.w, r.End.x, r.End.y, r.End.z);
        r.End = glm::vec4(e.x, e.y, e.z, e.w);
      }
      break;
    }
    case Kind::PunchPosition:
    case Kind::PunchScale:
    case Kind::PunchRotation: {
      if (!n) return false;
      const int what = r.Type == Kind::PunchScale ? 1 : r.Type == Kind::PunchRotation ? 2 : 0;
      r.Start = glm::vec4(ReadNode(n, false, what), 0.0f);
      break;
    }
    case Kind::Interval:
      break;
    case Kind::Sequence:
      // Nothing to play and nobody to tell: gone at once, as an empty sequence is.
      if (r.FirstItem == NONE && r.HookBits == 0) return false;
      break;
  }
  r.Started = true;
  return true;
}

void TweenManager::Apply(std::uint32_t i) {
  Record& r = R(i);
  float t;
  int leg;
  if (r.Duration <= 0.0f) {
    t = r.CompletedLoops > 0 ? 1.0f : 0.0f;
    leg = std::max(0, r.CompletedLoops - 1);
  } else if (r.Position >= r.Duration && r.CompletedLoops > 0) {
    t = 1.0f;
    leg = r.CompletedLoops - 1;
  } else {
    t = r.Position / r.Duration;
    leg = r.CompletedLoops;
  }
  if (r.Loop == LoopType::Yoyo && (leg & 1) != 0) t = 1.0f - t;
  const float base = r.Loop == LoopType::Incremental ? static_cast<float>(leg) : 0.0f;
  Node* n = r.NodeTarget;

  switch (r.Type) {
    case Kind::Value: {
      const float e = EaseValue(r.Curve, t) + base;
      float v[4];
      for (int k = 0; k < 4; ++k) v[k] = r.Start[k] + r.Change[k] * e;
      H(i).Set(v);
      break;
    }
    case Kind::Position:
    case Kind::LocalPosition:
    case Kind::LocalScale: {
      const float e = EaseValue(r.Curve, t) + base;
      const bool world = r.Type == Kind::Position;
      const int what = r.Type == Kind::LocalScale ? 1 : 0;
      // Axes not tweened keep what others set meanwhile.
      glm::vec3 v = r.Axes == 7 ? glm::vec3(0.0f) : ReadNode(n, world, what);
      for (int a = 0; a < 3; ++a)
        if (r.Axes & (1 << a)) v[a] = r.Start[a] + r.Change[a] * e;
      WriteNode(n, world, what, v);
      break;
    }
    case Kind::Rotation:
    case Kind::LocalRotation: {
      const float e = EaseValue(r.Curve, t) + base;
      const bool world = r.Type == Kind::Rotation;
      if (r.Rotation == RotateMode::LocalAxisAdd || r.Rotation == RotateMode::WorldAxisAdd) {
        const glm::quat add = QuatFromEuler(glm::vec3(r.Change) * e);
        const glm::quat q = r.Rotation == RotateMode::LocalAxisAdd ? r.StartRotation * add : add * r.StartRotation;
        if (world)
          n->SetRotation(q);
        else
          n->SetLocalRotation(q);
      } else {
        WriteNode(n, world, 2, glm::vec3(r.Start) + glm::vec3(r.Change) * e);
      }
      break;
    }
    case Kind::RotationQuat:
    case Kind::LocalRotationQuat: {
      const float e = EaseValue(r.Curve, t);
      const glm::quat q = glm::slerp(r.StartRotation, glm::quat(r.End.w, r.End.x, r.End.y, r.End.z), e);
      if (r.Type == Kind::RotationQuat)
        n->SetRotation(q);
      else
        n->SetLocalRotation(q);
      break;
    }
    case Kind::Jump:
    case Kind::LocalJump: {
      const float u = std::clamp(EaseValue(r.Curve, t), 0.0f, 1.0f);
      glm::vec3 p = glm::vec3(r.Start) + glm::vec3(r.Change) * u;
      p.y = r.Start.y + r.Change.y * EaseValue(Ease::OutQuad, u) + r.Param * JumpHop(u, r.Count);
      WriteNode(n, r.Type == Kind::Jump, 0, p);
      break;
    }
    case Kind::PunchPosition:
    case Kind::PunchScale:
    case Kind::PunchRotation: {
      const int what = r.Type == Kind::PunchScale ? 1 : r.Type == Kind::PunchRotation ? 2 : 0;
      const glm::vec3 off = PunchOffset(glm::vec3(r.End), r.Count, r.Param, r.Duration, t * r.Duration, r.Curve);
      WriteNode(n, false, what, glm::vec3(r.Start) + off);
      break;
    }
    case Kind::Interval:
    case Kind::Sequence:
      break;
  }
}

// Plays a sequence's timeline from where it was to where its cursor is now,
// loop by loop: a Restart loop snaps its children back to the start, a Yoyo loop
// turns around and plays them backwards.
bool TweenManager::ApplySequence(std::uint32_t i, int prevLoops, float prevPosition, Mode mode,
                                 bool timelineCallbacks) {
  Record& s = R(i);
  const float d = s.Duration;
  const bool yoyo = s.Loop == LoopType::Yoyo;
  auto legOf = [d](int loops, float pos) { return pos >= d && loops > 0 ? loops - 1 : loops; };
  auto inverse = [yoyo](int leg) { return yoyo && (leg & 1) != 0; };
  // Position on the timeline: the sequence's ease maps time onto it.
  auto timeline = [&](int loops, float pos) {
    float p = pos >= d && loops > 0 ? d : pos;
    if (d > 0.0f && s.Curve != Ease::Linear) p = std::clamp(d * EaseValue(s.Curve, p / d), 0.0f, d);
    return inverse(legOf(loops, pos)) ? d - p : p;
  };
  int leg = legOf(prevLoops, prevPosition);
  const int target = legOf(s.CompletedLoops, s.Position);
  const float to = timeline(s.CompletedLoops, s.Position);
  float from = timeline(prevLoops, prevPosition);
  int cycles = 0;
  while (leg != target) {
    const bool up = target > leg;
    const float edge = up != inverse(leg) ? d : 0.0f;
    if (!ApplyRange(i, from, edge, mode, timelineCallbacks)) return false;
    leg += up ? 1 : -1;
    if (++cycles >= MAX_CYCLES_PER_STEP) leg = target;
    const float start = up != inverse(leg) ? 0.0f : d;
    if (!yoyo || start != edge) {
      // Jump back to the start of the loop without firing anything on the way.
      if (!ApplyRange(i, edge, start, Mode::Goto, false)) return false;
      R(i).FreshCycle = true;
    }
    from = start;
  }
  return ApplyRange(i, from, to, mode, timelineCallbacks);
}

// Drives the sequence's entries over [from, to] of its timeline (either way round).
// Returns false when the sequence was killed or moved by a callback meanwhile.
bool TweenManager::ApplyRange(std::uint32_t i, float from, float to, Mode mode, bool timelineCallbacks) {
  Record& s = R(i);
  const std::uint32_t generation = s.Generation;
  const std::uint32_t epoch = s.Epoch;
  const bool inclusive = s.FreshCycle;
  s.FreshCycle = false;
  auto same = [&] { return Alive(i, generation) && R(i).Epoch == epoch; };
  if (to >= from) {
    // Entries that ended before `from` are passed over. Those at the head of the
    // timeline stay passed over while the sequence plays on: the walk starts
    // after them, and the head grows as entries end.
    std::uint32_t it = s.FirstItem;
    if (s.ScanLast != NONE && s.ScanEnd < from) {
      it = I(s.ScanLast).Next;
    } else {
      s.ScanLast = NONE;
      s.ScanEnd = -std::numeric_limits<float>::infinity();
    }
    bool head = true;
    for (; it != NONE; it = I(it).Next) {
      Item& item = I(it);
      if (item.Start > to) break;  // ordered by start
      if (item.End < from) {
        if (head) {
          s.ScanLast = it;
          s.ScanEnd = std::max(s.ScanEnd, item.End);
        }
        continue;
      }
      head = false;
      if (item.Child == NONE) {
        if (timelineCallbacks && item.Fn && (item.Start > from || (inclusive && item.Start >= from))) {
          item.Fn();
          if (!same()) return false;
        }
      } else if (Alive(item.Child, item.ChildGeneration)) {
        GotoChild(item.Child, to - item.Start, mode, timelineCallbacks, true);
        if (!same()) return false;
      }
    }
  } else {
    for (std::uint32_t it = s.LastItem; it != NONE; it = I(it).Prev) {
      Item& item = I(it);
      if (item.End < to || item.Start > from) continue;
      if (item.Child == NONE) {
        if (timelineCallbacks && item.Fn && item.Start < from && item.Start >= to) {
          item.Fn();
          if (!same()) return false;
        }
      } else if (Alive(item.Child, item.ChildGeneration) && R(item.Child).Started) {
        GotoChild(item.Child, std::max(0.0f, to - item.Start), mode, timelineCallbacks, false);
        if (!same()) return false;
      }
    }
  }
  return true;
}

void TweenManager::GotoChild(std::uint32_t child, float local, Mode mode, bool timelineCallbacks, bool forward) {
  Record& c = R(child);
  Cursor cur;
  if (c.Duration <= 0.0f)
    cur = forward || local > 0.0f ? Cursor{c.Loops, 0.0f} : Cursor{0, 0.0f};
  else if (c.Loops >= 1 && local > 0.0f && local < c.Duration)
    cur = Cursor{0, local};  // inside its first loop: what CursorAt gives, without the division
  else
    cur = CursorAt(c, std::min(static_cast<double>(local), static_cast<double>(c.Duration) * c.Loops));
  c.Backwards = !forward;
  GotoCursor(child, cur, mode, timelineCallbacks);  // a nested tween is never killed by finishing
}

// --- control --------------------------------------------------------------------

void TweenManager::KillIndex(std::uint32_t i) {
  Record& r = R(i);
  if (!r.Alive) return;
  Busy busy(*this);
  r.Alive = false;
  if (mTargets[i]) --mTargetCounts[BucketOf(mTargets[i])];
  ++r.Generation;  // every handle goes inert now; the record is recycled later
  r.Playing = false;
  if (!r.Nested) --mTopLevelCount;
  if (r.NodeTarget) --mNodeTweenCount;
  mPending.push_back(i);
  if (r.HookBits & HOOK_KILL) H(i).Kill();
  if (r.Type == Kind::Sequence)
    for (std::uint32_t it = r.FirstItem; it != NONE; it = I(it).Next) {
      const Item& item = I(it);
      if (item.Child != NONE && Alive(item.Child, item.ChildGeneration)) KillIndex(item.Child);
    }
}

void TweenManager::CompleteIndex(std::uint32_t i, bool withCallbacks) {
  Record& r = R(i);
  if (!r.Alive || r.Nested || r.Loops < 0 || r.Complete) return;
  Busy busy(*this);
  const std::uint32_t generation = r.Generation;
  r.DelayDone = true;
  r.ElapsedDelay = r.Delay;
  r.Locked = true;
  const bool kill = GotoCursor(i, Cursor{r.Loops, r.Duration}, Mode::Goto, withCallbacks);
  if (!Alive(i, generation)) return;
  r.Playing = false;
  if (kill) KillIndex(i);
}

void TweenManager::GotoIndex(std::uint32_t i, float seconds, bool andPlay) {
  Record& r = R(i);
  if (!r.Alive || r.Nested) return;
  Busy busy(*this);
  r.Playing = andPlay;
  r.DelayDone = true;
  r.ElapsedDelay = r.Delay;
  r.Locked = true;
  if (GotoCursor(i, CursorAt(r, std::max(0.0f, seconds)), Mode::Goto, false)) KillIndex(i);
}

void TweenManager::RewindIndex(std::uint32_t i, bool includeDelay) {
  Record& r = R(i);
  if (!r.Alive || r.Nested) return;
  Busy busy(*this);
  const std::uint32_t generation = r.Generation;
  r.Playing = false;
  if (r.Delay > 0.0f) {
    r.DelayDone = !includeDelay;
    r.ElapsedDelay = includeDelay ? 0.0f : r.Delay;
  }
  if (r.Position > 0.0f || r.CompletedLoops > 0 || !r.Started) GotoCursor(i, Cursor{0, 0.0f}, Mode::Goto, false);
  if (Alive(i, generation)) r.FreshCycle = true;
}

void TweenManager::SetHook(std::uint32_t i, std::uint32_t generation, TweenCallback Hooks::*hook, HookBit bit,
                           TweenCallback fn) {
  Record* r = Find(i, generation);
  if (!r) return;
  TweenCallback& slot = H(i).*hook;
  slot = std::move(fn);
  if (slot)
    r->HookBits |= bit;
  else
    r->HookBits &= static_cast<std::uint8_t>(~bit);
}

// --- sequences ------------------------------------------------------------------

std::uint32_t TweenManager::InsertItem(Record& seq, std::uint32_t it) {
  Item& item = I(it);
  seq.ScanLast = NONE;
  // After the last entry that starts no later: entries at one time keep their order.
  std::uint32_t after = seq.LastItem;
  while (after != NONE && I(after).Start > item.Start) after = I(after).Prev;
  item.Prev = after;
  item.Next = after == NONE ? seq.FirstItem : I(after).Next;
  if (item.Next != NONE)
    I(item.Next).Prev = it;
  else
    seq.LastItem = it;
  if (after != NONE)
    I(after).Next = it;
  else
    seq.FirstItem = it;
  return it;
}

void TweenManager::ShiftItems(Record& seq, float by) {
  seq.ScanLast = NONE;
  for (std::uint32_t it = seq.FirstItem; it != NONE; it = I(it).Next) {
    I(it).Start += by;
    I(it).End += by;
  }
}

bool TweenManager::AddToSequence(std::uint32_t seq, std::uint32_t generation, float at, const Tween& t, bool prepend) {
  Record* s = Find(seq, generation);
  if (!s || s->Type != Kind::Sequence) return false;
  if (s->Started || s->Locked || s->Nested) {
    spdlog::warn("TweenManager: a sequence takes no entries once it has started or been nested");
    return false;
  }
  Record* c = t.mManager == this ? Find(t.mIndex, t.mGeneration) : nullptr;
  if (!c) {
    spdlog::warn("TweenManager: a killed or foreign tween cannot join a sequence");
    return false;
  }
  if (t.mIndex == seq || c->Nested || c->Locked) {
    spdlog::warn("TweenManager: only a tween that has not run yet can join a sequence");
    return false;
  }
  // The sequence drives it from now on.
  Unlink(t.mIndex);
  --mTopLevelCount;
  c->Nested = true;
  c->Parent = seq;
  c->AutoKill = false;
  c->Locked = true;
  if (c->Loops < 0) c->Loops = 1;
  const float length = c->Duration * static_cast<float>(c->Loops);
  if (prepend) {
    const float shift = c->Delay + length;
    ShiftItems(*s, shift);
    s->Duration += shift;
    at = 0.0f;
  }
  // Its delay becomes a gap on the timeline.
  const float start = std::max(0.0f, at) + c->Delay;
  c->Delay = c->ElapsedDelay = 0.0f;
  c->DelayDone = true;
  const std::uint32_t it = AllocateItem();
  Item& item = I(it);
  item.Start = start;
  item.End = start + length;
  item.Child = t.mIndex;
  item.ChildGeneration = t.mGeneration;
  InsertItem(*s, it);
  s->Duration = std::max(s->Duration, item.End);
  s->LastInsert = start;
  return true;
}

// --- by target ------------------------------------------------------------------

int TweenManager::Kill(const void* target, bool complete) {
  if (!target || mTargetCounts[BucketOf(target)] == 0) return 0;
  Busy busy(*this);
  const std::uint32_t start = mSerial;
  int killed = 0;
  for (std::uint32_t i = 0; i < mHighWater; ++i) {
    if (mTargets[i] != target) continue;  // re-read: a kill's callback may grow the list
    const Record& r = R(i);
    if (!r.Alive || MadeDuring(r.Serial, start)) continue;
    const std::uint32_t root = RootOf(i);
    const std::uint32_t generation = R(root).Generation;
    if (complete) CompleteIndex(root, false);
    if (Alive(root, generation)) KillIndex(root);
    ++killed;
  }
  return killed;
}

int TweenManager::KillAll(bool complete) {
  Busy busy(*this);
  const std::uint32_t start = mSerial;
  int killed = 0;
  for (std::uint32_t i = mHead; i != NONE; i = R(i).Next) {
    const Record& r = R(i);
    if (!r.Alive || MadeDuring(r.Serial, start)) continue;
    const std::uint32_t generation = r.Generation;
    if (complete) CompleteIndex(i, false);
    if (Alive(i, generation)) KillIndex(i);
    ++killed;
  }
  return killed;
}

bool TweenManager::IsTweening(const void* target) const {
  if (!target || mTargetCounts[BucketOf(target)] == 0) return false;
  for (std::uint32_t i = 0; i < mHighWater; ++i) {
    if (mTargets[i] != target) continue;
    const Record& r = R(i);
    if (!r.Alive) continue;
    if (!R(RootOf(i)).Complete) return true;
  }
  return false;
}

int TweenManager::KillDestroyedTargets() {
  Busy busy(*this);
  const std::uint32_t start = mSerial;
  int killed = 0;
  for (std::uint32_t i = 0; i < mHighWater; ++i) {
    const Record& r = R(i);
    if (!r.Alive || !r.NodeTarget || MadeDuring(r.Serial, start)) continue;
    bool destroyed = false;
    for (const Node* n = r.NodeTarget; n && !destroyed; n = n->Parent()) destroyed = n->IsDestroyed();
    if (!destroyed) continue;
    KillIndex(RootOf(i));
    ++killed;
  }
  return killed;
}

}  // namespace engine
