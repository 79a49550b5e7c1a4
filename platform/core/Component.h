#pragma once
// Base of every behaviour attached to a Node. The engine calls the virtual hooks;
// game code calls Initialize itself (through its owner), never the engine.
#include <cstdint>

#include "platform/core/Node.h"
#include "platform/core/Routine.h"

namespace engine {

class Collider;
class Scene;
struct Time;

class Component {
 public:
  Component() = default;
  virtual ~Component();
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  Node* GetNode() const { return mNode; }
  Scene* GetScene() const { return mNode ? mNode->GetScene() : nullptr; }
  const Time& GetTime() const;

  bool Enabled() const { return mEnabled; }
  void SetEnabled(bool enabled);
  bool IsActiveAndEnabled() const { return mEnabled && mNode && mNode->ActiveInHierarchy(); }

  // --- engine hooks ---
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  // Once, right before the component's first Update.
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void FixedUpdate() {}
  virtual void OnDestroy() {}
  // Physics: another volume started to overlap one on this node.
  virtual void OnTriggerEnter(Collider& /*other*/) {}

  // --- delayed routines owned by this component ---
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle& handle);
  void StopAllRoutines();
  bool IsRoutineRunning(RoutineHandle handle) const;

 private:
  friend class Node;
  friend class Scene;
  friend class RoutineScheduler;
  Node* mNode = nullptr;
  bool mEnabled = true;
  bool mStarted = false;
  std::uint8_t mHooks = 0;  // which frame hooks its class overrides, read once at registration
  std::uint32_t mSceneSlot = 0;
  // Routines this component owns right now; lets deactivating an object that
  // runs none skip the scheduler entirely.
  std::uint32_t mRoutineCount = 0;
  // The routine it started last (scheduler index and generation): when that is
  // the only one it still runs, stopping all of them needs no search.
  std::uint32_t mLastRoutineIndex = 0xffffffffu;
  std::uint32_t mLastRoutineGeneration = 0;
};

}  // namespace engine
