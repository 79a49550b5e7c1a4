/*
 * Steers, aims and fires a gun. StartShoot picks the base interval for the level and starts a
 * coroutine that fires, waits and repeats until StopShoot; MoveForward and MoveHorizontal shift
 * the gun and re-aim it. Aim looks for the finish first, where it calls the player's finish
 * routine, and then moves the target marker to the hit on the stacking area. The interval is read
 * from Level when shooting starts, so SetLevel has to come before StartShoot.
 */
#include "minigame/MoneyGun.h"

#include <algorithm>

#include "config/RemoteConfigManager.h"
#include "core/Constants.h"
#include "core/GameManager.h"
#include "core/LAYERS.h"
#include "core/NumberFormat.h"
#include "core/PoolManager.h"
#include "core/enums/ObjectTypes.h"
#include "core/enums/SFXSounds.h"
#include "machine/BankrollObject.h"
#include "machine/Machine.h"
#include "minigame/CrossBow.h"
#include "minigame/Milestone.h"
#include "minigame/TargetPlaceObject.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/core/Scene.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/Image.h"
#include "runner/InputManager.h"
#include "runner/Player.h"
#include "save/JsonConverter.h"
#include "save/PlayerManager.h"
#include "services/SoundManager.h"

namespace {
Player* CurrentPlayer(const GameManager* gm) {
  return gm && gm->PlayerManager ? gm->PlayerManager->CurrentPlayer : nullptr;
}
// A missing record counts as level 1, at which the (level - 1) terms of the two upgrade formulas
// vanish.
int UpgradeLevel(const GameManager* gm, std::size_t index) {
  if (!gm || !gm->JsonConverter) return 1;
  const auto& upgrades = gm->JsonConverter->PlayerData.LevelEndIncrementalData;
  return index < upgrades.size() ? upgrades[index].Level : 1;
}
constexpr std::size_t FIRE_POWER_RECORD = 0;
constexpr std::size_t FIRE_RATE_RECORD = 1;
}  // namespace

void MoneyGun::Initialize(GameManager* gameManager) {
  CustomBehaviour::Initialize(gameManager);
  if (TargetPlaceObject) TargetPlaceObject->MoneyGun = this;
  if (Pointer) Pointer->SetActive(false);
  if (!gameManager) return;
  if (gameManager->RemoteConfigManager) ForwardSpeed = gameManager->RemoteConfigManager->GetMiniGameForwardSpeed();
  mSubscriptions.Clear();  // a level set up again initialises its milestones again
  if (gameManager->InputManager) {
    // Every milestone has a gun; only the one the player stands at is steered.
    mSubscriptions += gameManager->InputManager->OnMiniGameDrag.Subscribe([this](glm::vec3 delta) {
      const Player* player = CurrentPlayer(GetGameManager());
      if (player && player->GetMoneyGun() == this) MoveHorizontal(delta);
    });
  }
}

// The drag handler captures this, so it must not outlive the gun.
void MoneyGun::OnDestroy() { mSubscriptions.Clear(); }

void MoneyGun::SetLevel(int level) {
  // Levels count from 1 and meshes from 0; a level of 0 or below leaves the present look
  // untouched.
  if (level <= 0) return;
  Level = level;
  for (std::size_t i = 0; i < Meshes.size(); ++i)
    if (Meshes[i]) Meshes[i]->SetActive(static_cast<int>(i) == level - 1);

  // These start as the values for level 9 and up, and each band overrides what differs: level 3
  // gets sprite 1 at z 0, while level 8 gets sprite 3 and keeps z at -0.32.
  std::size_t sprite = 4;
  glm::vec3 scale{3.0f, 2.0f, 2.0f};
  float z = -0.32f;
  if (level <= 2) {
    sprite = 0, scale = {1.0f, 1.0f, 1.0f}, z = 0.0f;
  } else if (level <= 4) {
    sprite = 1, scale = {2.0f, 1.0f, 1.0f}, z = 0.0f;
  } else if (level <= 6) {
    sprite = 2, scale = {3.0f, 1.0f, 1.0f}, z = 0.0f;
  } else if (level <= 8) {
    sprite = 3, scale = {2.0f, 2.0f, 2.0f};
  }
  if (sprite < PointerSprites.size()) {
    if (PointerImage) PointerImage->Sprite = PointerSprites[sprite];
    if (PointerBGImage) PointerBGImage->Sprite = PointerSprites[sprite];
  }
  if (Pointer) {
    Pointer->SetLocalScale(scale);
    Pointer->SetLocalPosition({0.0f, POINTER_HEIGHT, z});
  }
}

// Poses just the mesh of the current level, so after a SetLevel the newly shown mesh needs another
// call.
void MoneyGun::CopyPose(const std::vector<engine::Node*>& poses, bool play) {
  if (Level < 1) return;
  const std::size_t i = static_cast<std::size_t>(Level - 1);
  if (i >= Meshes.size() || i >= poses.size() || !Meshes[i] || !poses[i]) return;
  engine::Node* look = Meshes[i];
  const engine::Node* pose = poses[i];
  look->SetLocalScale(pose->LocalScale());
  glm::vec3 at = pose->Position();
  if (play) at += glm::vec3(0.0f, 0.0f, -PLAY_POSE_BACK);
  look->SetPosition(at);
  look->SetRotation(pose->Rotation());
}

void MoneyGun::ChangeDefaultToPlay() { CopyPose(GunsPlayTransforms, true); }

void MoneyGun::ResetToDefault() { CopyPose(GunsDefaultTransforms, false); }

void MoneyGun::MoveForward() {
  engine::Node* self = GetTransform();
  // Scaled by frame time, so this expects one call per frame: speed 1 at 0.02 s moves 0.02 units.
  self->Translate(self->Forward() * (ForwardSpeed * GetTime().DeltaTime));
  Aim();
}

void MoneyGun::MoveHorizontal(const glm::vec3& delta) {
  if (!Gun) return;
  const GameManager* gm = GetGameManager();
  const float swipe = gm && gm->RemoteConfigManager ? gm->RemoteConfigManager->GetMiniGameSwipeSpeed() : 0.01f;
  // The step follows the barrel's right axis, but the limit applies to x alone. At the fallback
  // speed a drag of 20 moves 0.2 units.
  glm::vec3 p = Gun->Position() + Gun->Right() * (delta.x * swipe);
  p.x = std::clamp(p.x, -Constants::MONEY_GUN_BOUNDARY, Constants::MONEY_GUN_BOUNDARY);
  Gun->SetPosition(p);
  if (Player* player = CurrentPlayer(gm); player && player->cam) player->cam->Offset.x = p.x;
  Aim();
}

void MoneyGun::Aim() {
  if (!Gun) return;
  engine::Scene* scene = GetScene();
  if (!scene) return;
  engine::PhysicsWorld& physics = scene->GetSystem<engine::PhysicsWorld>();
  const glm::vec3 from = Gun->Position();
  const glm::vec3 dir = Gun->Forward();
  engine::RaycastHit hit;
  // Each cast has its own layer mask, so the stacking area cannot hide the finish. The gun check
  // keeps the guns of other milestones from ending the visit.
  if (physics.Raycast(from, dir, AIM_DISTANCE, LayerMask(LAYERS::MILESTONE_FINISH), hit)) {
    if (Player* player = CurrentPlayer(GetGameManager()); player && player->GetMoneyGun() == this)
      player->FinishMilestoneRoutine();
  }
  if (physics.Raycast(from, dir, AIM_DISTANCE, LayerMask(LAYERS::STACK_AREA), mRay)) {
    if (MoneyTargetTransform) MoneyTargetTransform->SetPosition(mRay.Point);
  }
}

float MoneyGun::ShootWait() const {
  const GameManager* gm = GetGameManager();
  float startRatio = 0.0f;
  float ratio = 0.01f;
  if (gm && gm->RemoteConfigManager) {
    startRatio = gm->RemoteConfigManager->GetFireRateStartValue();
    ratio = gm->RemoteConfigManager->GetFireRateIncreaseRatio();
  }
  const int level = UpgradeLevel(gm, FIRE_RATE_RECORD);
  // The upgrade takes a share off the base interval: 0.5 s with start 0, ratio 0.01 and level 11
  // gives 0.5 * (1 - 0.10) = 0.45 s. The floor below keeps high levels from driving the wait to
  // zero or less.
  const float wait = mShootInterval * (1.0f - (startRatio + ratio * static_cast<float>(level - 1)));
  return std::max(wait, Constants::MONEY_GUN_MINIMUM_SHOOT_INTERVAL);
}

int MoneyGun::BulletValue() const {
  const GameManager* gm = GetGameManager();
  const Player* player = CurrentPlayer(gm);
  const int startValue = player && player->Machine ? player->Machine->StartValue : 1;
  return startValue * 10;
}

int MoneyGun::StackValue() const {
  const GameManager* gm = GetGameManager();
  const Player* player = CurrentPlayer(gm);
  int powerStart = 0;
  int powerStep = 0;
  if (gm && gm->RemoteConfigManager) {
    powerStart = gm->RemoteConfigManager->GetFirePowerStartValue();
    powerStep = gm->RemoteConfigManager->GetFirePowerIncreaseAmount();
  }
  const double share = player && player->IsDoublePressActive ? 0.5 : 1.0;
  const int power = UpgradeLevel(gm, FIRE_POWER_RECORD);
  // The double press halves the bullet value alone; the upgrade counts in full. Bullet value 30,
  // start 0, step 2 and power level 4 give 15 + 6 = 21.
  const double v = share * BulletValue() + powerStart + static_cast<double>(powerStep) * (power - 1);
  return NumberFormat::Truncate(v);
}

void MoneyGun::StartShoot() {
  const GameManager* gm = GetGameManager();
  if (gm && gm->RemoteConfigManager) {
    const std::vector<float>& list = gm->RemoteConfigManager->GetMiniGameGunShootFrequencyList();
    // A list shorter than the level range repeats its last entry: level 10 with five entries uses
    // index 4. An empty list leaves the previous interval in place.
    if (!list.empty())
      mShootInterval = list[static_cast<std::size_t>(std::clamp(Level, 1, static_cast<int>(list.size())) - 1)];
  }
  if (Pointer) Pointer->SetActive(true);
  for (::CrossBow* bow : {CrossBow, CrossBowSecond})
    if (bow) bow->SetBulletValue(BulletValue());
  // Stopping the old routine keeps a second StartShoot from running two firing loops. mShooting is
  // raised before Aim so that a stop triggered inside Aim can clear it again.
  StopRoutine(mRoutine);
  mShooting = true;
  Aim();
  // The aim may already meet the finish line, which stops the gun at once.
  if (!mShooting) return;
  mRoutine = StartRoutine(ShootRoutine());
}

void MoneyGun::StopShoot() {
  if (Pointer) Pointer->SetActive(false);
  StopRoutine(mRoutine);
  mShooting = false;
  mBarActive = false;
}

engine::Routine MoneyGun::ShootRoutine() {
  // One routine for the whole run of shots (mRoutine stops it).
  for (;;) {
    // The first shot goes out at once. The wait is worked out anew each round, so a changed
    // upgrade counts from the next wait on.
    mBarActive = true;
    remainingTime = 0.0f;
    if (Bar) Bar->SetFillAmount(0.0f);
    Shoot();
    co_await engine::WaitForSeconds(ShootWait());
    mBarActive = false;
  }
}

void MoneyGun::Update() {
  if (!mBarActive) return;
  remainingTime += GetTime().DeltaTime;
  // The bar follows the base interval: with fire-rate upgrades the next shot comes early.
  if (Bar && mShootInterval > 0.0f) Bar->SetFillAmount(remainingTime / mShootInterval);
}

void MoneyGun::Shoot() {
  // A blocked grid skips the shot without sound, recoil or count; the routine tries again after
  // the usual wait.
  if (!TargetPlaceObject || !TargetPlaceObject->CanPlace) return;
  GameManager* gm = GetGameManager();
  if (!gm) return;
  if (gm->SoundManager) gm->SoundManager->PlaySFXSound(SFXSounds::Shoot);
  const int value = StackValue();
  Player* player = CurrentPlayer(gm);
  engine::Node* parent = player && player->ActiveMilestone ? player->ActiveMilestone->GetNode() : nullptr;
  const std::size_t index = static_cast<std::size_t>(std::max(Level, 1) - 1);
  // A level beyond the list spawns no stacks, though the count and the recoil still follow.
  if (gm->PoolManager && index < TargetPlaceObject->TargetObjectsList.size()) {
    const glm::vec3 spawnAt = MoneySpawnTransform ? MoneySpawnTransform->Position() : GetTransform()->Position();
    for (engine::Node* target : TargetPlaceObject->TargetObjectsList[index].Targets) {
      auto* stack = gm->PoolManager->SpawnItem<BankrollObject>(ObjectTypes::Bankroll, spawnAt, parent);
      if (!stack) break;
      LastBankroll = stack;
      stack->GetNode()->SetPosition(spawnAt);
      stack->SetValue(value);
      stack->Place(TargetPlaceObject::GetPlace(target));
    }
  }
  ++mShotCount;
  if (GunObject) {
    // The running recoil is ended before the rest rotation is read; otherwise a half-tilted pose
    // could become the new rest.
    mRecoil.Kill(true);
    const glm::quat rest = GunObject->Rotation();
    const glm::quat kicked = glm::angleAxis(glm::radians(RECOIL_ANGLE), glm::vec3(0.0f, 0.0f, 1.0f)) * rest;
    mRecoil = engine::TweenManager::Of(GunObject)
                  .RotateQuaternion(GunObject, kicked, RECOIL_TIME)
                  .SetLoops(2, engine::LoopType::Yoyo);
  }
  for (::CrossBow* bow : {CrossBow, CrossBowSecond})
    if (bow) bow->BulletAnimation();
}
