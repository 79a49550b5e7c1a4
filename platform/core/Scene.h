#pragma once
// The scene owns its nodes and runs the frame:
//   pointer events -> fixed updates -> physics step and trigger callbacks ->
//   Update (creation order) -> routines -> tweens -> LateUpdate -> end of frame
//   (deferred destruction). Drawing happens outside, by reading the scene.
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Node.h"
#include "platform/core/Random.h"
#include "platform/core/Routine.h"
#include "platform/core/Template.h"
#include "platform/core/Time.h"

namespace engine {

enum class FramePhase { Input, Physics, Tweens, EndOfFrame };

// A subsystem that takes part in the frame (input routing, physics, tweens...).
// Systems are created on first use and live as long as the scene.
class SceneSystem {
 public:
  virtual ~SceneSystem() = default;
  virtual void OnPhase(FramePhase /*phase*/) {}
  // Once, after a scene built during a loading screen is set up and before its
  // first frame: work of that frame that can be done ahead without changing it.
  virtual void PrepareFirstFrame() {}
};

// The scene's roots in the order they became roots. Leaving the list leaves a
// hole (a pooled object taken from the middle of two thousand resting roots
// would otherwise move the rest of the list); iterating skips the holes.
class RootList {
 public:
  class Iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = Node*;
    using difference_type = std::ptrdiff_t;
    using pointer = Node* const*;
    using reference = Node* const&;
    Iterator() = default;
    Iterator(Node* const* at, Node* const* end) : mAt(at), mEnd(end) { Skip(); }
    reference operator*() const { return *mAt; }
    Iterator& operator++() {
      ++mAt;
      Skip();
      return *this;
    }
    Iterator operator++(int) {
      Iterator was = *this;
      ++*this;
      return was;
    }
    bool operator==(const Iterator& o) const { return mAt == o.mAt; }
    bool operator!=(const Iterator& o) const { return mAt != o.mAt; }

   private:
    void Skip() {
      while (mAt != mEnd && !*mAt) ++mAt;
    }
    Node* const* mAt = nullptr;
    Node* const* mEnd = nullptr;
  };
  explicit RootList(const std::vector<Node*>& slots) : mSlots(slots) {}
  Iterator begin() const { return Iterator(mSlots.data(), mSlots.data() + mSlots.size()); }
  Iterator end() const { return Iterator(mSlots.data() + mSlots.size(), mSlots.data() + mSlots.size()); }

 private:
  const std::vector<Node*>& mSlots;
};

class Scene {
 public:
  explicit Scene(std::string name = "Scene");
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& Name() const { return mName; }

  Node* CreateNode(std::string name, Node* parent = nullptr);
  Node* Instantiate(const Template& tpl, Node* parent = nullptr);
  // Destruction is deferred to the end of the frame (or an explicit Flush).
  void Destroy(Node* node);
  RootList Roots() const { return RootList(mRoots); }
  // Nodes handed to Destroy this frame and not gone yet.
  bool HasPendingDestroy() const { return !mPendingDestroy.empty(); }
  Node* Find(std::string_view path) const;  // "Root/Child"
  std::size_t NodeCount() const { return mNodeCount; }

  Node* MainCamera() const { return mMainCamera; }
  void SetMainCamera(Node* camera) { mMainCamera = camera; }

  Time& GetTime() { return mTime; }
  const Time& GetTime() const { return mTime; }
  RoutineScheduler& Routines() { return mRoutines; }
  Random& Rng() { return mRandom; }

  template <typename T>
  T& GetSystem() {
    for (auto& s : mSystems)
      if (s.Type == typeid(T)) return *static_cast<T*>(s.System.get());
    auto sys = std::make_unique<T>(*this);
    T& ref = *sys;
    mSystems.push_back({typeid(T), std::move(sys)});
    return ref;
  }
  template <typename T>
  T* FindSystem() const {
    for (auto& s : mSystems)
      if (s.Type == typeid(T)) return static_cast<T*>(s.System.get());
    return nullptr;
  }

  // Advances one frame by realDelta seconds.
  void Tick(float realDelta);
  // Lets the systems do ahead what the first frame would do (before any frame).
  void PrepareFirstFrame();
  // Runs the deferred destructions now.
  void FlushDestroyed();

  // Components in creation order (for tools and tests).
  template <typename F>
  void ForEachComponent(F&& f) const {
    for (Component* c : mComponents)
      if (c) f(*c);
  }
  // Only the active and enabled ones, in the same order, without touching the
  // others (a frame's picture reads a few thousand of tens of thousands).
  template <typename F>
  void ForEachActiveComponent(F&& f) const {
    for (std::size_t i = NextActive(0); i < mComponents.size(); i = NextActive(i + 1)) f(*mComponents[i]);
  }

 private:
  friend class Node;
  friend class Component;
  void RegisterRoot(Node* n);
  void UnregisterRoot(Node* n);
  void CloseRootHoles();
  void RegisterComponent(Component* c);
  void UnregisterComponent(Component* c);
  void DestroyNow(Node* n);
  void RunPhase(FramePhase p);
  // Keeps the component's bit in mLive equal to IsActiveAndEnabled(); called
  // after every change of its enabled flag or its node's activity.
  void SyncLive(const Component* c);
  void Compact();
  void CloseOwnedHoles();
  // First slot >= from (and < end) whose component is active and enabled, else end.
  std::size_t NextLive(std::size_t from, std::size_t end) const;
  // First slot >= from whose component is active and enabled, else the end.
  std::size_t NextActive(std::size_t from) const;

  struct SystemEntry {
    std::type_index Type;
    std::unique_ptr<SceneSystem> System;
  };

  std::string mName;
  // Owns every node, in creation order; a destroyed node leaves a hole (nullptr)
  // found through its mOwnedSlot, closed up now and then.
  std::vector<std::unique_ptr<Node>> mOwned;
  std::size_t mOwnedHoles = 0;
  std::vector<Node*> mRoots;  // with holes (nullptr) where roots left, closed up now and then
  std::size_t mRootHoles = 0;
  std::vector<Component*> mComponents;
  // One bit per slot of mComponents: set while that component is active and
  // enabled. The frame loops visit set bits only, so the pools' inactive
  // objects cost nothing per frame.
  std::vector<std::uint64_t> mLive;
  std::vector<Node*> mPendingDestroy;
  std::vector<SystemEntry> mSystems;
  std::size_t mNodeCount = 0;
  std::size_t mHoles = 0;  // destroyed components' empty slots in mComponents
  static constexpr std::size_t MIN_HOLES_TO_COMPACT = 256;
  static constexpr std::size_t MIN_ROOT_HOLES_TO_COMPACT = 64;
  static constexpr std::size_t MIN_OWNED_HOLES_TO_COMPACT = 256;
  Node* mMainCamera = nullptr;
  Time mTime;
  RoutineScheduler mRoutines;
  Random mRandom;
  float mFixedAccumulator = 0.0f;
};

}  // namespace engine
