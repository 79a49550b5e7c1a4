/*
 * Moves the runner along +z, keeps the pipe attached, stamps money on a timer and runs the
 * milestone visits. After Initialize and StartGame, Update drives the run; StopForMilestone starts
 * MiniGameStartRoutine, FinishMilestoneRoutine starts MilestoneFinishRoutine, and ResumeRun puts
 * the runner back on the track. StopMove ends the level and Idle returns the runner to the start.
 * Jumps and routines can outlast the situation that began them, so their later steps check
 * mOnMilestone or mInteractedLevelEnd before acting, and Idle kills them.
 */
#include "runner/Player.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>

#include "config/RemoteConfigManager.h"
#include "core/Constants.h"
#include "core/GameManager.h"
#include "core/NumberFormat.h"
#include "core/enums/CameraTypes.h"
#include "core/enums/CharacterStates.h"
#include "core/enums/IncrementalTypes.h"
#include "level/Level.h"
#include "level/LevelEnd.h"
#include "level/LevelManager.h"
#include "machine/Collector.h"
#include "machine/Machine.h"
#include "machine/PipeObject.h"
#include "minigame/IMiniGameHud.h"
#include "minigame/Milestone.h"
#include "minigame/MoneyGun.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/core/Scene.h"
#include "platform/tween/TweenManager.h"
#include "runner/CameraManager.h"
#include "runner/PlayerStateMachine.h"
#include "save/JsonConverter.h"
#include "save/PlayerManager.h"
#include "services/CustomEventManager.h"
#include "services/VibrationsManager.h"

namespace {
constexpr float MIN_STAMP_INTERVAL = 0.2f;
constexpr float PIPE_X = -5.2f;
constexpr float PIPE_X_LEVEL_END = -7.5f;
constexpr float LEVEL_END_EXTRA_BOUNDARY = 2.3f;
constexpr float JUMP_DISTANCE = 9.0f;
constexpr float JUMP_POWER = 2.5f;
constexpr float JUMP_TIME = 1.1f;
constexpr float MINI_GAME_CAMERA_TIME = 1.0f;
}  // namespace

Player::Player() = default;
// Destroying the owned state machine needs its complete type, which is included above.
Player::~Player() = default;

void Player::Initialize(GameManager* gameManager) {
  CustomBehaviour::Initialize(gameManager);
  if (Machine) Machine->Initialize(gameManager);
  if (Collector) Collector->Initialize(gameManager);
  if (PipeObject) PipeObject->Initialize(gameManager);
  mSubscriptions += gameManager->OnRestartGame.Subscribe([this] { Idle(); });

  PlayerStateMachine = std::make_unique<::PlayerStateMachine>(this);
  PlayerStateMachine->ChangeStateTo(CharacterStates::Idle, false);

  if (const RemoteConfigManager* rc = gameManager->RemoteConfigManager) {
    Speed = rc->GetForwardSpeed();
    LevelEndSpeed = rc->GetLevelEndForwardSpeed();
    SwipeSpeed = rc->GetSwipeSpeed();
  }
  // MoveHorizontal returns at once while its flag is off, so the flag is raised for this one call.
  // A zero delta lines up the pipe, joints and camera with the runner; steering then stays closed
  // until StartGame.
  CanMoveHorizontal = true;
  MoveHorizontal(0.0f);
  CanMoveHorizontal = false;

  if (Machine) {
    Machine->TotalMoney = static_cast<float>(StartingMoney());
    Machine->UpdateDisplay(Machine->TotalMoney);
  }
}

// Level 1 earns nothing extra: an amount of 50 gives 0 at level 1 and 150 at level 4. A save
// without an entry for this upgrade counts as level 1.
int Player::StartingMoney() const {
  const GameManager* gm = GetGameManager();
  if (!gm || !gm->RemoteConfigManager || !gm->JsonConverter) return 0;
  const auto& upgrades = gm->JsonConverter->PlayerData.IncrementalData;
  const int index = static_cast<int>(IncrementalTypes::StartingMoney);
  const int level = index < static_cast<int>(upgrades.size()) ? upgrades[index].Level : 1;
  const int amount = NumberFormat::RoundHalfEven(gm->RemoteConfigManager->GetIncStartingMoneyIncreaseAmount());
  // In floating point: a large amount times a large level saturates instead of wrapping.
  return NumberFormat::RoundHalfEven(static_cast<double>(amount) * (static_cast<double>(level) - 1.0));
}

void Player::Update() {
  if (CanMoveForward) MoveForward((LevelEnd ? LevelEndSpeed : Speed) * GetTime().DeltaTime);
  if (CanMiniGameMoveForward && mMoneyGun) mMoneyGun->MoveForward();
}

// PipeLong's z scale is its length in world units (ResetPipeSize sets it so). Taking off d while
// the pipe advances by d keeps the far end in place: a start at -4 with length 104 ends at 100,
// and after 10 units a start at 6 with length 94 still does.
void Player::MoveForward(float d) {
  engine::Node* self = GetTransform();
  self->SetPosition(self->Position() + glm::vec3(0, 0, d));
  if (Pipe) Pipe->SetPosition(Pipe->Position() + glm::vec3(0, 0, d));
  if (PipeLong) {
    glm::vec3 s = PipeLong->LocalScale();
    s.z -= d;
    PipeLong->SetLocalScale(s);
  }
  if (!LevelEnd && Fourth) Fourth->SetPosition(Fourth->Position() - glm::vec3(0, 0, d));
}

void Player::MoveHorizontal(float delta) {
  if (!CanMoveHorizontal) return;
  engine::Node* self = GetTransform();
  glm::vec3 p = self->Position();
  // The delta is already the finger's travel for this frame, so it is not multiplied by the frame
  // time.
  p.x += SwipeSpeed * delta;
  const float limit = LevelEnd ? Boundary + LEVEL_END_EXTRA_BOUNDARY : Boundary;
  p.x = std::clamp(p.x, -limit, limit);
  self->SetPosition(p);

  if (Pipe) {
    glm::vec3 pp = Pipe->Position();
    // The pipe's x is fixed for each part of the track and does not follow the runner; PipeShort
    // bridges the distance between them.
    pp.x = LevelEnd ? PIPE_X_LEVEL_END : PIPE_X;
    Pipe->SetPosition(pp);
  }
  // At x = 0 the length is 4, and at x = -1 it is 3. On the level end the pipe stands 2.3 further
  // out (-7.5 instead of -5.2), so 2.3 is added here too; these constants must change together.
  if (PipeShort) PipeShort->SetLocalScale({p.x + 4.0f + (LevelEnd ? LEVEL_END_EXTRA_BOUNDARY : 0.0f), 1.0f, 1.0f});
  for (engine::Node* joint : {First, Zero}) {
    if (!joint) continue;
    glm::vec3 jp = joint->Position();
    jp.x = p.x;
    joint->SetPosition(jp);
  }
  if (cam && GetGameManager() && GetGameManager()->CameraManager) {
    const CameraOption platform = GetGameManager()->CameraManager->GetCameraOption(CameraTypes::Platform);
    // Computed from the stored Platform setting, not from the camera's current offset, so repeated
    // calls do not add up. At x = 2 the offset drops by 0.5, which makes a camera following the
    // runner go only three quarters of the way sideways.
    cam->Offset.x = platform.Offset.x - 0.25f * p.x;
  }
}

float Player::StampWait() const {
  float ratio = 0.05f;
  int upgrades = 0;
  if (const GameManager* gm = GetGameManager()) {
    if (gm->RemoteConfigManager) ratio = gm->RemoteConfigManager->GetNewMachinePressRateRatio();
    if (gm->JsonConverter) upgrades = gm->JsonConverter->PlayerData.MachineUpgradeLevel;
  }
  // With an interval of 1.0 and a ratio of 0.05, 4 upgrades give 0.8 s; 19 would give 0.05 s and
  // are held at the 0.2 s minimum.
  return std::max(MIN_STAMP_INTERVAL, StampInterval * (1.0f - ratio * static_cast<float>(upgrades)));
}

// Each point of amount takes 0.02 s off the interval, so 10 points take 0.2 s. A negative amount
// lengthens it again, up to the default at most.
void Player::UpdatePressRate(int amount) {
  StampInterval = std::clamp(StampInterval - 2.0f * static_cast<float>(amount) / 100.0f, MIN_STAMP_INTERVAL,
                             Constants::DEFAULT_STAMP_INTERVAL);
}

engine::Routine Player::StampRoutine() {
  // One routine for the whole run of stamps (mRoutine stops it).
  for (;;) {
    if (Machine) {
      engine::Node* m = Machine->GetNode();
      engine::TweenManager& tm = engine::TweenManager::Of(m);
      engine::Sequence seq = tm.CreateSequence();
      // The press is relative to the rest height, so the double press's lift stays.
      const float rest = 1.0f + (Machine->IsDoublePressActive ? Machine::DOUBLE_PRESS_LIFT : 0.0f);
      // Down, stamp at the lowest point, then up: 0.14 s in all, which fits inside the shortest
      // wait of 0.2 s, so one press is over before the next begins.
      seq.Append(tm.LocalMoveY(m, rest - 1.0f, 0.08f));
      seq.AppendCallback([this] {
        if (Machine) Machine->StampMoney();
      });
      seq.Append(tm.LocalMoveY(m, rest, 0.06f));
    }
    // The wait is worked out anew after every press, so a changed press rate counts from the next
    // wait without restarting the routine.
    co_await engine::WaitForSeconds(StampWait());
  }
}

void Player::StartStamping() {
  // Stopping first keeps a single stamping routine alive, however often this is called.
  StopStamping();
  mRoutine = StartRoutine(StampRoutine());
}

void Player::StopStamping() { StopRoutine(mRoutine); }

void Player::StartGame() {
  mInteractedLevelEnd = false;
  CanMoveForward = true;
  CanMoveHorizontal = true;
  StampInterval = Constants::DEFAULT_STAMP_INTERVAL;
  StartStamping();
  mLevelMilestones.clear();
  ActiveMilestone = nullptr;
  if (GameManager* gm = GetGameManager(); gm && gm->LevelManager) {
    if (Level* level = gm->LevelManager->GetActivatedLevel()) mLevelMilestones = level->Milestones;
  }
  mAllMilestones = mLevelMilestones;
  mMilestoneHomes.clear();
  // The homes are taken before a visit can move a milestone, and they match mAllMilestones index
  // by index; PutMilestonesBack depends on both.
  for (const Milestone* m : mAllMilestones) mMilestoneHomes.push_back(m->GetNode()->Position());
  if (mLevelMilestones.empty())
    spdlog::error("Player : the active level has no milestone");
  else
    ActiveMilestone = mLevelMilestones.front();
  // Must follow the choice of ActiveMilestone, whose PipeFinishTransform sets the far end of the
  // pipe.
  ResetPipeSize();
}

// Puts the pipe 4 units behind the runner and its far end at the active milestone's pipe finish,
// or 500 units ahead when there is none.
void Player::ResetPipeSize() {
  engine::Node* self = GetTransform();
  const float z = self->Position().z;
  if (Pipe) {
    glm::vec3 p = Pipe->Position();
    p.z = z - 4.0f;
    Pipe->SetPosition(p);
  }
  if (Fourth) {
    glm::vec3 f = Fourth->Position();
    f.z = ActiveMilestone && ActiveMilestone->PipeFinishTransform ? ActiveMilestone->PipeFinishTransform->Position().z
                                                                  : z + 500.0f;
    Fourth->SetPosition(f);
    // Measured after Pipe and Fourth have been placed: a far end at 100 and a PipeLong at -4 give
    // a length of 104.
    if (PipeLong) PipeLong->SetLocalScale({1.0f, 1.0f, f.z - PipeLong->Position().z});
  }
}

// Also the handler for a restart, so it may arrive at any moment of a run. Whatever could still
// move the runner or resume the run is stopped before positions are reset.
void Player::Idle() {
  CanMoveForward = false;
  StopStamping();
  // A run left in the middle of a milestone visit ends it here.
  StopRoutine(mMiniGameRoutine);
  StopRoutine(mFinishRoutine);
  if (mMoneyGun) mMoneyGun->StopShoot();
  // A jump or the level-end stop still under way would move the runner on, or
  // complete the level, after the return.
  mJump.Kill();
  mLevelEndStop.Kill();
  // Completing this tween calls ResumeRun, which would set the returned runner going again.
  mPipePull.Kill();
  PutMilestonesBack();
  ActiveMilestone = nullptr;
  mOnMilestone = false;
  MiniGameActive = false;
  CanMiniGameMoveForward = false;
  engine::Node* self = GetTransform();
  // Read before the runner goes to the origin: the pipe goes back by this distance and PipeLong
  // regains the length that MoveForward took off.
  const float travelled = self->Position().z;
  self->SetPosition(glm::vec3(0.0f));
  if (Pipe) Pipe->SetPosition(Pipe->Position() - glm::vec3(0, 0, travelled));
  if (PipeLong) {
    glm::vec3 s = PipeLong->LocalScale();
    s.z += travelled;
    PipeLong->SetLocalScale(s);
  }
  GameManager* gm = GetGameManager();
  if (Machine) {
    Machine->ResetWidth();
    // Taken apart quietly: the runner is back at the origin, where no part breaks.
    Machine->RemoveLength(0, false);
    // One row more than the saved level: level 3 builds four rows, and without a save two are
    // built.
    const int rows = gm && gm->JsonConverter ? gm->JsonConverter->PlayerData.MachineLengthLevel + 1 : 2;
    for (int i = 0; i < rows; ++i) Machine->EvolveLength();
    Machine->TotalMoney = static_cast<float>(StartingMoney());
    Machine->UpdateDisplay(Machine->TotalMoney);
    // A press cut short can leave the machine off its rest height, so it is brought back to 1.
    engine::TweenManager::Of(Machine->GetNode()).LocalMoveY(Machine->GetNode(), 1.0f, 0.1f);
  }
  if (PipeObject && gm && gm->JsonConverter) PipeObject->SetLevel(gm->JsonConverter->PlayerData.PipeObjectLevel);
  CanMoveHorizontal = true;
  MoveHorizontal(0.0f);
  CanMoveHorizontal = false;
  if (gm && gm->CameraManager) gm->CameraManager->SwitchCamera(CameraTypes::Platform);
  if (Collector) {
    engine::Node* c = Collector->GetNode();
    glm::vec3 lp = c->LocalPosition();
    // The sequence in StopMove shifts the collector, and killing it midway leaves it there; the
    // fixed local z restores its place.
    lp.z = -9.0f;
    c->SetLocalPosition(lp);
  }
  LevelEnd = false;
}

// Forward motion is off for the whole jump, since Update would otherwise add to the tween's
// travel. From z = 50 a forward jump lands at 59 and one to the back at 41; the pipe covers the
// same distance in the same time.
void Player::Jump(bool toBack) {
  CanMoveForward = false;
  engine::Node* self = GetTransform();
  engine::TweenManager& tm = engine::TweenManager::Of(self);
  const float dz = toBack ? -JUMP_DISTANCE : JUMP_DISTANCE;
  // A new jump replaces one still in the air, so two tweens do not both steer the runner.
  mJump.Kill();
  engine::Sequence seq = tm.CreateSequence();
  seq.AppendCallback([this] { StopStamping(); });
  seq.Append(
      tm.Jump(self, self->Position() + glm::vec3(0, 0, dz), JUMP_POWER, 1, JUMP_TIME).SetEase(engine::Ease::Linear));
  if (Pipe) seq.Join(tm.MoveZ(Pipe, Pipe->Position().z + dz, JUMP_TIME));
  seq.OnComplete([this] {
    // A stop during the jump holds: the level end's, and a milestone's.
    if (mInteractedLevelEnd || mOnMilestone) return;
    StartStamping();
    CanMoveForward = true;
  });
  mJump = seq;
}

void Player::LevelEndStart() {
  if (mOnMilestone) return;
  LevelEnd = true;
  GameManager* gm = GetGameManager();
  if (gm && gm->LevelManager) {
    if (Level* level = gm->LevelManager->GetActivatedLevel(); level && level->LevelEnd)
      level->LevelEnd->Multiplier = 1.0f;
  }
  if (gm && gm->CameraManager) gm->CameraManager->SwitchCamera(CameraTypes::LevelEnd);
  // LevelEnd is already set, so this zero move applies the wider boundary and the level-end pipe
  // position at once, without waiting for a drag.
  MoveHorizontal(0.0f);
}

void Player::StopMove() {
  // Later calls in the same run do nothing; StartGame clears the flag again.
  if (mInteractedLevelEnd) return;
  mInteractedLevelEnd = true;
  GameManager* gm = GetGameManager();
  if (gm && gm->LevelManager)
    if (Level* level = gm->LevelManager->GetActivatedLevel(); level && level->LevelEnd)
      level->LevelEnd->ShowHighScore();
  if (gm && gm->VibrationsManager) gm->VibrationsManager->PlayVibration(engine::HapticKind::LightImpact);
  CanMoveForward = false;
  CanMoveHorizontal = false;
  StopStamping();
  if (!Collector) {
    if (gm) gm->LevelCompleted();
    return;
  }
  engine::Node* c = Collector->GetNode();
  engine::TweenManager& tm = engine::TweenManager::Of(c);
  // Both targets are taken from the starting z, so the collector goes 15 units ahead and then 30
  // back. LevelCompleted waits for both legs, two seconds in all.
  const float startZ = c->Position().z;
  engine::Sequence seq = tm.CreateSequence();
  seq.Append(tm.MoveZ(c, startZ + 15.0f, 1.0f));
  seq.Append(tm.MoveZ(c, startZ - 15.0f, 1.0f));
  seq.OnComplete([this] {
    if (GameManager* g = GetGameManager()) g->LevelCompleted();
  });
  mLevelEndStop = seq;
}

void Player::StopForMilestone() {
  GameManager* gm = GetGameManager();
  // A visit needs an active milestone and cannot start inside another one.
  if (!gm || !ActiveMilestone || mOnMilestone) return;
  gm->MiniGameStarted();
  // The collider stays off for the length of the visit; ResumeRun turns it on again.
  if (ActiveMilestone->ColliderObject) ActiveMilestone->ColliderObject->SetActive(false);
  if (gm->VibrationsManager) gm->VibrationsManager->PlayVibration(engine::HapticKind::LightImpact);
  CanMoveForward = false;
  CanMoveHorizontal = false;
  StopStamping();
  if (Collector) {
    engine::Node* c = Collector->GetNode();
    engine::TweenManager& tm = engine::TweenManager::Of(c);
    const float z = c->LocalPosition().z;
    engine::Sequence seq = tm.CreateSequence();
    seq.Append(tm.LocalMoveZ(c, z + 15.0f, 0.25f));
    seq.Append(tm.LocalMoveZ(c, z, 0.25f));
  }
  // Set before the routine starts, because the routine takes a cleared flag as the end of the
  // visit.
  mOnMilestone = true;
  mMoneyGun = ActiveMilestone->MoneyGun;
  // Recorded before the runner is carried to the finish point; MilestoneFinishRoutine needs it to
  // work out how far the pipe lags behind.
  mMilestoneStopZ = GetTransform()->Position().z;
  ActiveMilestone->Activate();
  StopRoutine(mMiniGameRoutine);
  mMiniGameRoutine = StartRoutine(MiniGameStartRoutine());
}

// The camera and its manager each hold a target of their own, so both are changed together.
void Player::FilmTarget(engine::Node* target) {
  if (cam) {
    cam->Follow = target;
    cam->LookAt = target;
  }
  if (GameManager* gm = GetGameManager(); gm && gm->CameraManager) gm->CameraManager->SetTarget(target);
}

// Runs in three steps: the view travels to the gun, the aim is shown and the runner is placed at
// the finish point, and after a delay the shooting starts. The visit can end during either wait,
// hence the check after each.
engine::Routine Player::MiniGameStartRoutine() {
  GameManager* gm = GetGameManager();
  Milestone* milestone = ActiveMilestone;
  // The view travels from the runner to the gun's play pose.
  if (temp) {
    temp->SetPosition(GetTransform()->Position());
    if (milestone->GunPlayTransform)
      engine::TweenManager::Of(temp).Move(temp, milestone->GunPlayTransform->Position(), MINI_GAME_CAMERA_TIME);
    FilmTarget(temp);
  }
  if (gm->CameraManager) gm->CameraManager->SwitchCamera(CameraTypes::MiniGame);
  co_await engine::WaitForSeconds(MINI_GAME_CAMERA_TIME);
  if (!mOnMilestone) co_return;

  if (mMoneyGun) FilmTarget(mMoneyGun->GetNode());
  MiniGameActive = true;
  if (mMoneyGun && mMoneyGun->Pointer) mMoneyGun->Pointer->SetActive(true);
  if (mMoneyGun) mMoneyGun->Aim();
  // A jump that carried the runner into the milestone ends here, where the
  // runner is put, rather than pulling it back onto its arc.
  mJump.Kill();
  if (milestone->FinishTransform) GetTransform()->SetPosition(milestone->FinishTransform->Position());
  const float delay = gm->RemoteConfigManager ? gm->RemoteConfigManager->GetMiniGameStartDelayTime() : 0.65f;
  co_await engine::WaitForSeconds(delay);
  // The aim may already have reached the finish line.
  if (!mOnMilestone) co_return;

  if (!mMoneyGun) {
    // Nothing to play at a milestone without a gun: the visit ends at once.
    spdlog::warn("Player : {} has no money gun; its visit ends without the mini game", milestone->GetNode()->Name());
    FinishMilestoneRoutine();
    co_return;
  }
  mMoneyGun->StartShoot();
  CanMiniGameMoveForward = true;
  if (gm->PlayerManager) gm->PlayerManager->ResetMilestoneReachPoint();
  // ResumeRun removes each stop once it is left, so a single entry means this is the last stop of
  // the level.
  if (mLevelMilestones.size() == 1 && gm->CustomEventManager)
    gm->CustomEventManager->SendMilestoneMoneyGun(milestone->GetCurrentLevel());
}

void Player::FinishMilestoneRoutine() {
  // Only the first call of a visit gets through, so the finish routine is not started twice.
  if (!mOnMilestone) return;
  if (mMoneyGun) mMoneyGun->StopShoot();
  CanMiniGameMoveForward = false;
  mOnMilestone = false;
  MiniGameActive = false;
  // The start routine may be the caller (its first aim): it is left to see
  // mOnMilestone cleared and end by itself.
  StopRoutine(mFinishRoutine);
  mFinishRoutine = StartRoutine(MilestoneFinishRoutine());
}

engine::Routine Player::MilestoneFinishRoutine() {
  GameManager* gm = GetGameManager();
  Milestone* milestone = ActiveMilestone;
  const glm::vec3 finish =
      milestone && milestone->FinishTransform ? milestone->FinishTransform->Position() : GetTransform()->Position();
  // The view starts from the gun and glides to the finish point, so the target does not jump
  // straight from one to the other.
  if (temp) {
    temp->SetPosition(mMoneyGun ? mMoneyGun->GetNode()->Position() : GetTransform()->Position());
    engine::TweenManager::Of(temp).Move(temp, finish, 0.4f).SetEase(engine::Ease::OutSine);
    FilmTarget(temp);
  }
  if (gm->CameraManager) gm->CameraManager->SwitchCamera(CameraTypes::Platform);
  co_await engine::WaitForSeconds(0.2f);

  // The pipe is pulled forward by the distance the player was carried over the
  // stacking area, so it starts behind the player again.
  if (mLevelMilestones.size() > 1 && Pipe) {
    // A runner stopped at z = 100 with the finish point at 130 has its pipe pulled 30 units. The
    // run resumes only when the pull completes; on the last stop, or without a pipe, it resumes at
    // once.
    mPipePull = engine::TweenManager::Of(Pipe)
                    .MoveZ(Pipe, Pipe->Position().z + (finish.z - mMilestoneStopZ), 0.2f)
                    .OnComplete([this] { ResumeRun(); });
  } else {
    ResumeRun();
  }
  // The visited milestone, not ActiveMilestone: on the last stop the resume
  // above has already cleared it.
  ShowMilestoneMessage(milestone);
  co_await engine::WaitForSeconds(0.2f);

  gm->MiniGameFinished();
  FilmTarget(GetTransform());
}

void Player::ShowMilestoneMessage(Milestone* visited) {
  GameManager* gm = GetGameManager();
  const PlayerManager* players = gm ? gm->PlayerManager : nullptr;
  MilestoneStatus status = MilestoneStatus::BelowAverage;
  // The best result is tested first, since it takes precedence over the average one. Without a
  // PlayerManager the status stays BelowAverage.
  if (players && players->IsBestReached()) {
    status = MilestoneStatus::BestPerformance;
  } else if (players && players->IsAverageReached()) {
    status = MilestoneStatus::OverAverage;
  }
  if (status == MilestoneStatus::BestPerformance && visited) visited->PlayBestParticle();
  if (gm && gm->MiniGameHud) gm->MiniGameHud->ShowMilestoneMessage(status);
  OnMilestoneMessage.Raise(status);
}

// The order matters: the collider is restored while ActiveMilestone still names the visited one,
// and the pipe is resized only after the next milestone is settled.
void Player::ResumeRun() {
  if (ActiveMilestone && ActiveMilestone->ColliderObject) ActiveMilestone->ColliderObject->SetActive(true);
  StartStamping();
  // The front entry is the stop just left; what remains are the places still ahead.
  if (!mLevelMilestones.empty()) mLevelMilestones.erase(mLevelMilestones.begin());
  auto swapPlaces = [](Milestone* a, Milestone* b) {
    if (!a || !b || a == b) return;
    const glm::vec3 pa = a->GetNode()->Position();
    a->GetNode()->SetPosition(b->GetNode()->Position());
    b->GetNode()->SetPosition(pa);
  };
  if (mLevelMilestones.empty()) {
    // The milestone that travelled down the track, and every one it swapped
    // places with, go back to their own places, so the next play of the level
    // meets them in order (with three or more, one swap back is not enough).
    if (mAllMilestones.size() > 1) PutMilestonesBack();
    ActiveMilestone = nullptr;
  } else if (ActiveMilestone) {
    // The milestone just left is carried to the next stop and used again there;
    // it leaves its gun pose (and its grid shift) first so the swap is exact.
    ActiveMilestone->SetForReUse();
    // With A, B and C, A first swaps with B and serves the second stop, then swaps with C and
    // serves the third. By then B stands at A's home and C at B's.
    swapPlaces(ActiveMilestone, mLevelMilestones.front());
    ActiveMilestone->Reset();
  }
  if (Machine) {
    Machine->TotalMoney = 0.0f;
    if (mLevelMilestones.empty()) {
      // Only after the last stop does the machine carry money on: the coins stacked at all
      // milestones, added as integers and converted once. Between stops it restarts from 0.
      long long sum = 0;
      for (const Milestone* m : mAllMilestones) sum += m->StackedCoinCount;
      Machine->TotalMoney = static_cast<float>(sum);
    }
    Machine->UpdateDisplay(Machine->TotalMoney);
  }
  ResetPipeSize();
  CanMoveForward = true;
  CanMoveHorizontal = true;
  // The runner was set down at the finish point without MoveHorizontal, so this zero move brings
  // its x inside the boundary and realigns the pipe, joints and camera.
  MoveHorizontal(0.0f);
}

void Player::PutMilestonesBack() {
  // The two lists must pair up by index; before the first StartGame both are empty and nothing
  // moves.
  if (mMilestoneHomes.size() != mAllMilestones.size()) return;
  for (std::size_t i = 0; i < mAllMilestones.size(); ++i) {
    Milestone* m = mAllMilestones[i];
    // Without the grid shift of a visit, which its next activation would undo again.
    if (m->IsActivated()) m->SetForReUse();
    m->GetNode()->SetPosition(mMilestoneHomes[i]);
  }
}

// Kept both here and in the machine; StampRoutine reads the machine's flag for its rest height.
void Player::ActivateDoublePress() {
  IsDoublePressActive = true;
  if (Machine) Machine->ActivateDoublePress();
}

void Player::DeactivateDoublePress() {
  IsDoublePressActive = false;
  if (Machine) Machine->DeactivateDoublePress();
}

void Player::OnPipeObjectCollected() {
  IsPipeBoostActive = true;
  GameManager* gm = GetGameManager();
  // Shows one level above the saved one without touching the save: a saved level of 2 shows 3
  // until the offer is answered.
  if (PipeObject && gm && gm->JsonConverter) PipeObject->SetLevel(gm->JsonConverter->PlayerData.PipeObjectLevel + 1);
}

void Player::OnPipeOfferAccepted() {
  IsPipeBoostActive = false;
  GameManager* gm = GetGameManager();
  if (!gm || !gm->JsonConverter) return;
  // Accepting makes the boosted level permanent: the save is raised and written before the pipe
  // object is set from it.
  ++gm->JsonConverter->PlayerData.PipeObjectLevel;
  gm->JsonConverter->SavePlayerData();
  if (PipeObject) PipeObject->SetLevel(gm->JsonConverter->PlayerData.PipeObjectLevel);
}

void Player::OnPipeOfferRejected() {
  IsPipeBoostActive = false;
  GameManager* gm = GetGameManager();
  // The saved level was not changed by the boost, so setting it again undoes the preview.
  if (PipeObject && gm && gm->JsonConverter) PipeObject->SetLevel(gm->JsonConverter->PlayerData.PipeObjectLevel);
}

void Player::OnMoneyGunOfferAccepted() {
  GameManager* gm = GetGameManager();
  if (!gm || !gm->JsonConverter) return;
  // Only the saved value rises here; no gun already in play is touched.
  ++gm->JsonConverter->PlayerData.MoneyGunStartLevel;
  gm->JsonConverter->SavePlayerData();
}
