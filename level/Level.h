#pragma once
// The root of one level's content. It finds its interactable furniture,
// milestones and moving platforms below its node, activates and resets them,
// and spawns the level's optional pick-ups (new pipe, key, double-press gate) at
// its spawn points. Exactly one level is active at a time; the level manager
// chooses it.
#include <vector>

#include "core/CustomBehaviour.h"
#include "platform/core/Event.h"

class Interactable;
class LevelEnd;
class Milestone;
class MovingPlatform;
class CollectablePipe;
class CollectableKey;
class DoublePressGate;
class PoolObject;

class Level : public CustomBehaviour {
 public:
  // --- set in the scene ---
  ::LevelEnd* LevelEnd = nullptr;                         // the shared track, placed here by the level manager
  engine::Node* LevelEndTransform = nullptr;              // where the level-end track goes
  engine::Node* CollectablePipeSpawnTransform = nullptr;  // none: no pipe pick-up on this level
  engine::Node* CollectableKeySpawnTransform = nullptr;   // none: no key pick-up
  engine::Node* DoublePressGateSpawnTransform = nullptr;  // none: no double-press gate

  // Every milestone below the level's node, in node order (collected at set-up).
  std::vector<Milestone*> Milestones;
  // Gates unlocked in the current run of this level.
  int UnlockedGateCount = 0;
  // Every moving platform below the level's node (collected at set-up).
  std::vector<MovingPlatform*> MovingPlatforms;

  // The spawned pick-ups; each clears its entry when it goes back to the pool.
  ::CollectablePipe* CollectablePipe = nullptr;
  ::CollectableKey* CollectableKey = nullptr;
  ::DoublePressGate* DoublePressGate = nullptr;

  // Once per level: a level that already has its back-reference ignores
  // further calls. Subscribes Reset to the rewarded-advertisement success,
  // collects its furniture, then initialises the milestones and the
  // interactables, in that order.
  void Initialize(GameManager* gameManager) override;
  void OnDestroy() override;

  // Lays the path, resets and starts the furniture, sets the milestone marks of
  // the current level number, shows the level.
  void Activate();
  // Hides the level, stops its furniture and returns its pick-ups to the pool.
  // Does nothing for a level never initialised.
  void Deactivate();
  // Milestones back to their start, gates back to their full (fresh) price.
  void Reset();
  void OnReset() { Reset(); }

  // Pick-ups from the pool at the spawn points; nothing without a spawn point.
  void SpawnCollectablePipe();
  void SpawnCollectableKey();
  void SpawnDoublePressGate();

  // The double-press booster started: raises the gate prices and silo
  // thresholds, but only between runs (never while a level is running).
  void ActivateDoublePress();
  void DeactivateDoublePress();

  // Steps of the straight path laid for the level; 0 or less means the default.
  int GetPathStepCount() const { return mPathStepCount; }
  void SetPathStepCount(int stepCount) { mPathStepCount = stepCount; }
  const std::vector<Interactable*>& GetInteractables() const { return mInteractables; }

 private:
  // Returns the pick-up to the pool (or forgets it when there is no pool).
  void DeSpawn(PoolObject* pickup);
  void DeSpawnPickups();

  int mPathStepCount = 5;
  std::vector<Interactable*> mInteractables;
  engine::SubscriptionList mSubscriptions;
};
