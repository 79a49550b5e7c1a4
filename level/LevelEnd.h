#pragma once
// The level-end track: one instance for the whole game, which the level manager
// makes at start-up and moves to the end of each level it activates. It lays
// its steps once (a row of StepCount steps, each worth more than the one
// before, then a finish step), resets them at every activation, keeps the
// level's end multiplier (the best step reached) and the distance high score
// with its marker beside the track.
#include <vector>

#include "core/CustomBehaviour.h"
#include "platform/core/Event.h"
#include "platform/core/Template.h"
#include "platform/particles/Gradient.h"

class HighScore;
class LevelEndStep;

class LevelEnd : public CustomBehaviour {
 public:
  // Scene values: the track's shape.
  float StepLenght = 12.0f;              // distance between steps along the track
  int StepCount = 30;                    // steps before the finish
  float MultiplierInreaseAmount = 0.2f;  // multiplier added per step
  float FirstStepDistance = 12.0f;       // run-up from the track's start to step 0
  engine::Gradient StepColorGradient;    // step colours from first to last
  engine::Template LevelEndStepPrefab;
  engine::Template LevelEndFinishPrefab;
  ::HighScore* HighScore = nullptr;

  // The step number whose multiplier is in force.
  int LastPassedStepNumber = 0;
  // The level's end multiplier, 1 until a step is reached.
  float Multiplier = 1.0f;
  LevelEndStep* ActiveLevelEndStep = nullptr;

  // A new high score is shown, with its step number counted from 1: the HUD
  // shows its message (raised before the marker on the track moves).
  engine::Event<int> OnNewHighScore;

  void Initialize(GameManager* gameManager) override;
  void OnDestroy() override;
  // Back to the start of a level end: every step reset, no step reached,
  // multiplier 1, the high-score marker beside the step after the best one.
  virtual void OnReset();

  // A step reached (driven through or run into): its multiplier counts when it
  // beats the one in force.
  void UpdateMultiplier(float stepMultiplier, int stepNumber);
  // Stores a new furthest step in the saved record.
  void CheckLevelEndHighScore();
  // The finish is reached: the runner stops.
  void OnLevelEndFinished();
  // The runner stopped on the track: a new high score shows its marker beside it.
  void ShowHighScore();

  // The generated steps in track order, the finish last.
  const std::vector<LevelEndStep*>& Steps() const { return mSteps; }
  bool DidHighScoreSet() const { return mDidHighScoreSet; }

 protected:
  // Lays the steps and the finish, once.
  virtual void GenerateLevelEnd();

 private:
  int StepValue(int index) const;
  void PlaceHighScore();

  std::vector<LevelEndStep*> mSteps;
  bool mDidHighScoreSet = false;
  bool mGenerated = false;
  engine::SubscriptionList mSubscriptions;
};
