#pragma once
// A stop on the level track: a silo that fills with the money collected on the
// way, and a stacking area for the money-gun mini game. What is here is what the
// level relies on: set-up, a reset to the start of a visit, the two fill marks
// of the level, money poured into the silo, and the double-press switch. The
// silo levels and their displays, the chest, the money gun's poses and the
// stacking bookkeeping come with the milestone itself.
#include <vector>

#include "core/CustomBehaviour.h"

class Milestone : public CustomBehaviour {
 public:
  // --- set in the scene ---
  engine::Node* ColliderObject = nullptr;       // the trigger that stops the player
  engine::Node* PipeFinishTransform = nullptr;  // where the pipe ends while running towards it
  engine::Node* FinishTransform = nullptr;      // where the player leaves from
  engine::Node* GunPlayTransform = nullptr;     // the money gun's play pose
  engine::Node* GunDefaultTransform = nullptr;  // the money gun's rest pose
  engine::Node* BestParticleSpawn = nullptr;    // where the best-result effect appears
  // One node per stacking-area cell; an inactive node is an open cell.
  std::vector<engine::Node*> AreaObstacles;

  // Money value of the stacks placed in the area during this visit.
  int StackedCoinCount = 0;
  // Money in the silo.
  float Value = 0.0f;

  // Base set-up, counts the open cells, then a reset.
  void Initialize(GameManager* gameManager) override;
  // Back to the start of a visit: the money gun's saved start level, an empty silo.
  void Reset();
  // The two fill marks of the current level, as ratios 0..1.
  void SetDisplayPoints(float averageValue, float bestValue);
  // Pours money into the silo (onStart: the machine's money at the start of a run).
  void UpdateValue(float amount, bool onStart);
  // Poses for the mini game: at the stop, and away from it.
  void Activate();
  void DeActivate();
  // The double-press booster raises the silo thresholds while it runs.
  void ActivateDoublePress();
  void DeactivateDoublePress();

  int GetCurrentLevel() const { return mCurrentLevel; }
  int GetStackableAreaCount() const { return mStackableAreaCount; }
  float GetAverageValue() const { return mAverageValue; }
  float GetBestValue() const { return mBestValue; }
  bool IsDoublePressActive() const { return mIsDoublePressActive; }
  bool IsActivated() const { return mActivated; }

 private:
  int mCurrentLevel = 0;
  int mStackableAreaCount = 0;
  float mAverageValue = 0.0f;
  float mBestValue = 0.0f;
  bool mIsDoublePressActive = false;
  bool mActivated = false;
};
