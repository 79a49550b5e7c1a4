#pragma once
// The runner: carries the money machine, the collector and the pipe down the
// track; moves forward and sideways, stamps on an interval, jumps, stops at
// milestones and at the level end, which completes the level.
#include <memory>
#include <vector>

#include "core/CustomBehaviour.h"
#include "core/enums/MilestoneStatus.h"
#include "platform/core/Event.h"
#include "platform/core/Routine.h"
#include "platform/tween/Tween.h"

class Machine;
class Collector;
class PipeObject;
class Milestone;
class MoneyGun;
class PlayerStateMachine;
namespace engine {
class VirtualCamera;
}

class Player : public CustomBehaviour {
 public:
  Player();
  ~Player() override;

  std::unique_ptr<::PlayerStateMachine> PlayerStateMachine;
  float Speed = 4.5f;          // forward, world units per second
  float LevelEndSpeed = 6.5f;  // forward on the level-end track
  float SwipeSpeed = 0.02f;    // world units of sideways movement per pixel of drag
  float Boundary = 4.6f;       // half-width of the track for the player's x
  bool CanMoveForward = false;
  bool CanMoveHorizontal = false;
  // The pipe rig: it runs from the machine to the next milestone.
  engine::Node* Pipe = nullptr;
  engine::Node* PipeShort = nullptr;
  engine::Node* PipeLong = nullptr;
  engine::Node* Zero = nullptr;
  engine::Node* First = nullptr;
  engine::Node* Fourth = nullptr;
  ::Machine* Machine = nullptr;
  ::Collector* Collector = nullptr;
  ::PipeObject* PipeObject = nullptr;
  float StampInterval = 0.9f;
  bool LevelEnd = false;
  engine::VirtualCamera* cam = nullptr;
  Milestone* ActiveMilestone = nullptr;
  bool IsDoublePressActive = false;
  bool MiniGameActive = false;  // the money gun is aiming; drags go to it too
  bool CanMiniGameMoveForward = false;
  engine::Node* temp = nullptr;  // camera target while the view travels to the gun and back
  bool IsPipeBoostActive = false;

  void Initialize(GameManager* gameManager) override;
  void Update() override;

  void StartGame();
  void Idle();
  void MoveHorizontal(float delta);
  void UpdatePressRate(int amount);
  void Jump(bool toBack);
  void LevelEndStart();
  void StopMove();
  void StopForMilestone();
  void FinishMilestoneRoutine();
  void ResetPipeSize();
  void ActivateDoublePress();
  void DeactivateDoublePress();
  void OnPipeObjectCollected();
  void OnPipeOfferAccepted();
  void OnPipeOfferRejected();
  void OnMoneyGunOfferAccepted();

  // The wait between two stamps: the interval shortened by machine upgrades, at least 0.2 s.
  float StampWait() const;
  bool IsOnMilestone() const { return mOnMilestone; }
  bool HasInteractedLevelEnd() const { return mInteractedLevelEnd; }
  MoneyGun* GetMoneyGun() const { return mMoneyGun; }
  // Milestones of the run not yet finished, in level order.
  const std::vector<Milestone*>& LevelMilestones() const { return mLevelMilestones; }

  // The milestone message at the end of a visit (the HUD shows it too).
  engine::Event<MilestoneStatus> OnMilestoneMessage;

 private:
  engine::Routine StampRoutine();
  void StartStamping();
  void StopStamping();
  void MoveForward(float d);
  void ResumeRun();
  // Every milestone of the run back at the place it had when the run started
  // (a visited one leaves its gun pose first).
  void PutMilestonesBack();
  engine::Routine MiniGameStartRoutine();
  engine::Routine MilestoneFinishRoutine();
  void ShowMilestoneMessage(Milestone* visited);
  // The follow camera follows (and aims at) target.
  void FilmTarget(engine::Node* target);
  int StartingMoney() const;

  bool mInteractedLevelEnd = false;
  std::vector<Milestone*> mLevelMilestones;
  MoneyGun* mMoneyGun = nullptr;
  engine::RoutineHandle mRoutine;
  bool mOnMilestone = false;
  engine::RoutineHandle mMiniGameRoutine;
  engine::RoutineHandle mFinishRoutine;
  float mMilestoneStopZ = 0.0f;            // the player's z when it stopped at the milestone
  std::vector<Milestone*> mAllMilestones;  // every milestone of the level, for the final sum
  std::vector<glm::vec3> mMilestoneHomes;  // their places when the run started
  // Sequences that end by moving the runner on or completing the level; a
  // return to the start stops them with the routines.
  engine::Tween mJump;
  engine::Tween mLevelEndStop;
  engine::Tween mPipePull;
  engine::SubscriptionList mSubscriptions;
};
