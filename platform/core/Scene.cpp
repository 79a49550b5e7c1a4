#include "platform/core/Scene.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "platform/core/SlicedJob.h"

namespace engine {

namespace {

// mLive holds LIVE_WORDS words per block of 64 slots, one per frame loop: a bit
// is set while the component is active and enabled and the loop has something
// to call on it. Components that keep the base class's empty Update, LateUpdate
// or FixedUpdate (colliders, renderers...) are left out of those loops, so a
// field of 2 000 banknotes costs the Update loop only the banknotes' own logic.
// ACTIVE_WORD has every active and enabled component, for the renderer's walk.
enum LiveWord : std::size_t { UPDATE_WORD = 0, LATE_WORD = 1, FIXED_WORD = 2, ACTIVE_WORD = 3, LIVE_WORDS = 4 };
constexpr std::uint8_t HOOK_UPDATE = 1, HOOK_LATE = 2, HOOK_FIXED = 4;
[[maybe_unused]] constexpr std::uint8_t HOOK_ALL = 7;  // the fallback below, where hooks cannot be read

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
// Itanium C++ ABI (x86): a pointer to a virtual member function holds one plus
// the byte offset of its slot in the vtable. Comparing a component's slot with
// the base class's tells whether the hook is overridden, without a call.
struct PmfRep {
  std::ptrdiff_t Ptr;
  std::ptrdiff_t Adj;
};
template <typename Pmf>
std::size_t VtableSlot(Pmf pmf) {
  static_assert(sizeof(Pmf) == sizeof(PmfRep));
  PmfRep r;
  std::memcpy(&r, &pmf, sizeof r);
  return static_cast<std::size_t>(r.Ptr - 1) / sizeof(void*);
}
void* const* VtableOf(const Component* c) {
  void* const* vt;
  std::memcpy(&vt, static_cast<const void*>(c), sizeof vt);
  return vt;
}
std::uint8_t HooksOf(const Component* c) {
  static Component base;
  static const std::size_t update = VtableSlot(&Component::Update);
  static const std::size_t late = VtableSlot(&Component::LateUpdate);
  static const std::size_t fixed = VtableSlot(&Component::FixedUpdate);
  void* const* mine = VtableOf(c);
  void* const* plain = VtableOf(&base);
  std::uint8_t hooks = 0;
  if (mine[update] != plain[update]) hooks |= HOOK_UPDATE;
  if (mine[late] != plain[late]) hooks |= HOOK_LATE;
  if (mine[fixed] != plain[fixed]) hooks |= HOOK_FIXED;
  return hooks;
}
#else
// Elsewhere every hook is called; the base ones do nothing.
std::uint8_t HooksOf(const Component*) { return HOOK_ALL; }
#endif

std::size_t NextSet(const std::vector<std::uint64_t>& live, std::size_t word, std::size_t from, std::size_t end) {
  if (from >= end) return end;
  std::size_t block = from / 64;
  std::uint64_t bits = live[block * LIVE_WORDS + word] & (~std::uint64_t{0} << (from % 64));
  const std::size_t lastBlock = (end - 1) / 64;
  while (bits == 0) {
    if (++block > lastBlock) return end;
    bits = live[block * LIVE_WORDS + word];
  }
  const std::size_t i = block * 64 + static_cast<std::size_t>(std::countr_zero(bits));
  return i < end ? i : end;
}

void SetBit(std::vector<std::uint64_t>& live, std::size_t word, std::size_t slot, bool on) {
  const std::uint64_t bit = std::uint64_t{1} << (slot % 64);
  std::uint64_t& w = live[slot / 64 * LIVE_WORDS + word];
  w = on ? (w | bit) : (w & ~bit);
}

// Moves the entries of a list with holes (null entries) down over the holes,
// keeping their order, and cuts the list after the last; moved(entry, from, to)
// hears of each entry that changed place.
template <typename T, typename Moved>
void CloseUp(std::vector<T>& list, Moved moved) {
  std::size_t j = 0;
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (!list[i]) continue;
    if (j != i) {
      list[j] = std::move(list[i]);
      moved(list[j], i, j);
    }
    ++j;
  }
  list.resize(j);
}

}  // namespace

Scene::Scene(std::string name) : mName(std::move(name)) {
  mComponents.reserve(4096);
  mLive.reserve(4096 / 64 * LIVE_WORDS);
  mOwned.reserve(4096);
}

Scene::~Scene() {
  mRoutines.StopEverything();
  for (Component* c : mComponents)
    if (c) c->OnDestroy();
  // A routine an OnDestroy started must not outlive its owner.
  mRoutines.StopEverything();
  // Components go before the systems they may have registered with.
  for (auto& n : mOwned)
    if (n) n->mComponents.clear();
  mComponents.clear();
  mOwned.clear();
  mSystems.clear();
}

Node* Scene::CreateNode(std::string name, Node* parent) {
  // Building the game scene during the loading screen hands the frame back here.
  SlicedJob::YieldIfDue();
  auto node = std::make_unique<Node>(this, std::move(name));
  Node* raw = node.get();
  raw->mOwnedSlot = static_cast<std::uint32_t>(mOwned.size());
  mOwned.push_back(std::move(node));
  ++mNodeCount;
  if (parent) {
    raw->mParent = parent;
    parent->mChildren.push_back(raw);
    raw->mActiveInHierarchy = parent->mActiveInHierarchy;
  } else {
    RegisterRoot(raw);
  }
  return raw;
}

Node* Scene::Instantiate(const Template& tpl, Node* parent) {
  if (!tpl.Build) return nullptr;
  return tpl.Build(*this, parent);
}

void Scene::Destroy(Node* node) {
  if (!node || node->mDestroyed) return;
  node->mDestroyed = true;
  mPendingDestroy.push_back(node);
}

void Scene::DestroyNow(Node* n) {
  // Children first, so every component sees its parents intact in OnDestroy.
  while (!n->mChildren.empty()) DestroyNow(n->mChildren.back());
  if (n->mActiveInHierarchy) {
    for (auto& c : n->mComponents) {
      c->StopAllRoutines();
      if (c->mEnabled) c->OnDisable();
    }
    n->mActiveInHierarchy = false;
    for (auto& c : n->mComponents) SyncLive(c.get());
  } else {
    for (auto& c : n->mComponents) c->StopAllRoutines();
  }
  for (auto& c : n->mComponents) {
    c->OnDestroy();
    UnregisterComponent(c.get());
  }
  // OnDisable ran while the node was still active and may have started routines:
  // they must not run on a destroyed component.
  for (auto& c : n->mComponents) c->StopAllRoutines();
  n->mComponents.clear();
  if (n->mParent)
    n->mParent->RemoveChild(n);
  else
    UnregisterRoot(n);
  if (mMainCamera == n) mMainCamera = nullptr;
  // The node goes now; its slot stays a hole until FlushDestroyed closes the list up.
  const std::uint32_t slot = n->mOwnedSlot;
  if (slot < mOwned.size() && mOwned[slot].get() == n) {
    mOwned[slot].reset();
    ++mOwnedHoles;
    --mNodeCount;
  }
}

void Scene::CloseOwnedHoles() {
  CloseUp(mOwned, [](std::unique_ptr<Node>& n, std::size_t, std::size_t to) {
    n->mOwnedSlot = static_cast<std::uint32_t>(to);
  });
  mOwnedHoles = 0;
}

void Scene::FlushDestroyed() {
  while (!mPendingDestroy.empty()) {
    std::vector<Node*> batch;
    batch.swap(mPendingDestroy);
    for (Node* n : batch) {
      // A node destroyed together with an ancestor goes with the ancestor.
      bool ancestorPending = false;
      for (Node* p = n->mParent; p; p = p->mParent)
        if (p->mDestroyed) ancestorPending = true;
      if (!ancestorPending) DestroyNow(n);
    }
  }
  while (!mOwned.empty() && !mOwned.back()) {  // holes at the end go at once
    mOwned.pop_back();
    --mOwnedHoles;
  }
  if (mOwnedHoles >= std::max<std::size_t>(MIN_OWNED_HOLES_TO_COMPACT, mOwned.size() / 4)) CloseOwnedHoles();
  // A destroyed component leaves a hole whose live bits are clear, so the frame
  // loops skip it. The list is closed up only once holes are a good part of it,
  // which keeps a frame that destroys a coin label from walking every component.
  if (mHoles > 0 && mHoles >= std::max<std::size_t>(MIN_HOLES_TO_COMPACT, mComponents.size() / 4)) Compact();
}

void Scene::Compact() {
  // Moves each component, with its live bits, down over the holes; the order
  // (creation order) stays.
  const std::size_t before = mComponents.size();
  CloseUp(mComponents, [this](Component* c, std::size_t from, std::size_t to) {
    c->mSceneSlot = static_cast<std::uint32_t>(to);
    for (std::size_t w = 0; w < LIVE_WORDS; ++w) {
      const bool on = (mLive[from / 64 * LIVE_WORDS + w] >> (from % 64)) & 1u;
      SetBit(mLive, w, to, on);
    }
  });
  const std::size_t j = mComponents.size();
  for (std::size_t i = j; i < before; ++i)
    for (std::size_t w = 0; w < LIVE_WORDS; ++w) SetBit(mLive, w, i, false);
  mLive.resize((j + 63) / 64 * LIVE_WORDS);
  mHoles = 0;
}

Node* Scene::Find(std::string_view path) const {
  const auto slash = path.find('/');
  const std::string_view rootName = path.substr(0, slash);
  for (Node* r : Roots()) {
    if (r->Name() != rootName) continue;
    if (slash == std::string_view::npos) return r;
    if (Node* n = r->Find(path.substr(slash + 1))) return n;
  }
  return nullptr;
}

void Scene::RegisterRoot(Node* n) {
  // The holes are closed up before the list would grow: a pooled object going
  // back to rest as a root after another was taken allocates nothing.
  if (mRootHoles > 0 && mRoots.size() == mRoots.capacity()) CloseRootHoles();
  n->mRootSlot = static_cast<std::uint32_t>(mRoots.size());
  mRoots.push_back(n);
}

void Scene::CloseRootHoles() {
  CloseUp(mRoots, [](Node* r, std::size_t, std::size_t to) { r->mRootSlot = static_cast<std::uint32_t>(to); });
  mRootHoles = 0;
}

void Scene::UnregisterRoot(Node* n) {
  const std::uint32_t slot = n->mRootSlot;
  if (slot >= mRoots.size() || mRoots[slot] != n) return;
  n->mRootSlot = Node::NOT_A_ROOT;
  mRoots[slot] = nullptr;
  ++mRootHoles;
  while (!mRoots.empty() && !mRoots.back()) {  // holes at the end go at once
    mRoots.pop_back();
    --mRootHoles;
  }
  // Closed up, keeping the order, once holes are half the list.
  if (mRootHoles >= MIN_ROOT_HOLES_TO_COMPACT && mRootHoles * 2 >= mRoots.size()) CloseRootHoles();
}

void Scene::RegisterComponent(Component* c) {
  c->mSceneSlot = static_cast<std::uint32_t>(mComponents.size());
  mComponents.push_back(c);
  if (mLive.size() / LIVE_WORDS * 64 < mComponents.size()) mLive.resize(mLive.size() + LIVE_WORDS, 0);
  c->mHooks = HooksOf(c);
  SyncLive(c);
}

void Scene::UnregisterComponent(Component* c) {
  if (c->mSceneSlot < mComponents.size() && mComponents[c->mSceneSlot] == c) {
    mComponents[c->mSceneSlot] = nullptr;
    for (std::size_t w = 0; w < LIVE_WORDS; ++w) SetBit(mLive, w, c->mSceneSlot, false);
    ++mHoles;
  }
}

void Scene::SyncLive(const Component* c) {
  const std::uint32_t slot = c->mSceneSlot;
  if (slot >= mComponents.size() || mComponents[slot] != c) return;  // not registered (any more)
  const bool live = c->IsActiveAndEnabled();
  const std::uint8_t hooks = live ? c->mHooks : 0;
  // Start runs in the Update loop, so a component not yet started is in it once.
  const std::uint64_t bit = std::uint64_t{1} << (slot % 64);
  std::uint64_t* words = &mLive[slot / 64 * LIVE_WORDS];
  const auto set = [bit](std::uint64_t& w, bool on) { w = on ? (w | bit) : (w & ~bit); };
  set(words[UPDATE_WORD], live && ((hooks & HOOK_UPDATE) || !c->mStarted));
  set(words[LATE_WORD], live && (hooks & HOOK_LATE));
  set(words[FIXED_WORD], live && (hooks & HOOK_FIXED));
  set(words[ACTIVE_WORD], live);
}

std::size_t Scene::NextLive(std::size_t from, std::size_t end) const { return NextSet(mLive, UPDATE_WORD, from, end); }

std::size_t Scene::NextActive(std::size_t from) const {
  return NextSet(mLive, ACTIVE_WORD, from, mComponents.size());
}

void Scene::PrepareFirstFrame() {
  if (mTime.FrameCount != 0) return;
  for (std::size_t i = 0; i < mSystems.size(); ++i) mSystems[i].System->PrepareFirstFrame();
}

void Scene::RunPhase(FramePhase p) {
  for (std::size_t i = 0; i < mSystems.size(); ++i) mSystems[i].System->OnPhase(p);
}

void Scene::Tick(float realDelta) {
  mTime.Advance(realDelta);
  mRoutines.SetClock(mTime.FrameCount, mTime.TimeSinceStart, mTime.UnscaledTime);

  RunPhase(FramePhase::Input);

  mFixedAccumulator += mTime.DeltaTime;
  int fixedSteps = 0;
  while (mFixedAccumulator >= mTime.FixedDeltaTime && fixedSteps < 8) {
    mFixedAccumulator -= mTime.FixedDeltaTime;
    ++fixedSteps;
    const std::size_t n = mComponents.size();
    for (std::size_t i = NextSet(mLive, FIXED_WORD, 0, n); i < n; i = NextSet(mLive, FIXED_WORD, i + 1, n))
      mComponents[i]->FixedUpdate();
  }
  if (fixedSteps == 8) mFixedAccumulator = 0.0f;  // do not spiral after a long stall

  RunPhase(FramePhase::Physics);

  // Components added during Update get their first Update next frame.
  // Each step re-reads the live bits, so what an Update enables or disables
  // further on counts in this very loop, as with a check of every component.
  std::size_t n = mComponents.size();
  for (std::size_t i = NextLive(0, n); i < n; i = NextLive(i + 1, n)) {
    Component* c = mComponents[i];
    if (!c->mStarted) {
      c->mStarted = true;
      // Its bit is set, so it is live: only the Update bit can change, and it
      // leaves the loop from now on when it has no Update of its own.
      if (!(c->mHooks & HOOK_UPDATE)) SetBit(mLive, UPDATE_WORD, i, false);
      c->Start();
      if (!c->IsActiveAndEnabled()) continue;
    }
    c->Update();
  }

  mRoutines.Tick(mTime);
  RunPhase(FramePhase::Tweens);

  n = mComponents.size();
  for (std::size_t i = NextSet(mLive, LATE_WORD, 0, n); i < n; i = NextSet(mLive, LATE_WORD, i + 1, n))
    mComponents[i]->LateUpdate();

  RunPhase(FramePhase::EndOfFrame);
  FlushDestroyed();
}

}  // namespace engine
