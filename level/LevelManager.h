#pragma once
// Maps the player's endless level number onto the scene's fixed list of levels
// and keeps exactly one of them active. The remote unique order is played once,
// then the remote recurring order in a cycle for ever; an unfinished level of
// the recurring part is replayed on the same layout even if the remote lists
// changed meanwhile. Also places the one shared level-end track at the end of
// the active level, spawns the level's optional pick-ups, and reports level
// start, completion and failure.
#include <map>
#include <string>
#include <vector>

#include "core/CustomBehaviour.h"
#include "core/enums/IncrementalTypes.h"
#include "platform/core/Event.h"
#include "platform/core/Template.h"

class Level;
class LevelEnd;

class LevelManager : public CustomBehaviour {
 public:
  // The level number being played: copied from the saved level number each
  // time a level is activated, so after a completion it still names the level
  // just completed until the next activation.
  int CurrentLevelNumber = 1;
  // All levels of the scene, in list order (set in the scene).
  std::vector<Level*> Levels;
  // Index in Levels of the active level; -1 before the first activation.
  int ActivatedLevelNumber = -1;
  // The one level-end track, made from LevelEndObjectTemplate at start-up.
  ::LevelEnd* LevelEndObject = nullptr;
  // The level-end track template (set in the scene).
  engine::Template LevelEndObjectTemplate;

  // Base; the level-end track; the stored level-passed flag; the first
  // activation; the six handlers, which go with the manager.
  void Initialize(GameManager* gameManager) override;

  // Chooses the level for the current level number, activates it alone,
  // spawns its pick-ups, places and resets the level-end track, and saves the
  // chosen index as the selected level.
  void ActivateCurrentLevel();

  // The active level, or null before the first activation.
  Level* GetActivatedLevel() const;
  // Index in Levels of the current level by the remote orders (unchecked
  // against the scene: the lists are 1-based positions in Levels).
  int GetNormalLevelOrder() const;
  // The pass through the recurring order the current level belongs to: 0 in
  // the unique part, 1 for the first pass.
  int GetRecurringCount() const;
  // The current level lies beyond the unique order.
  bool IsLastLevelPlayed() const;
  bool IsLastUniqueLevelPlayed() const { return IsLastLevelPlayed(); }
  // Sets the level-passed flag, stores it (1 or 0) and flushes the store.
  void UpdateCurrentLevelPassedData(bool isPassed);
  bool IsCurrentLevelPassed() const { return mCurrentLevelPassed; }
  // The level's index in Levels, -1 when it is not listed.
  int GetLevelIndex(const Level* level) const;
  // The index of the current level and of the one after it, with a debug line.
  int GetCurrentLevel() const;
  int GetNextLevel() const;

 private:
  void CreateLevelEnd();
  void PlaceLevelEnd();
  // The order's index for the level at 0-based position i of the endless run.
  int OrderIndex(int i) const;
  // index when it names a level of the scene; otherwise a warning and the
  // index wrapped onto the list.
  int ToSceneIndex(int index) const;
  const std::vector<int>& UniqueOrder() const;
  const std::vector<int>& RecurringOrder() const;

  void HandleStartGame();
  void HandleLevelCompleted();
  void HandleLevelFailed();
  void HandleIncrementalPurchased(IncrementalTypes type, int cost);

  bool mCurrentLevelPassed = false;
  engine::SubscriptionList mSubscriptions;
};
