/*
 * Drives one level through its life: Initialize collects the content below the node, Activate
 * prepares a run and shows it, Deactivate hides it and returns the pick-ups. The collected lists
 * are filled once and walked by the later calls, so content added below the node afterwards is not
 * driven. A spawned pick-up and the level point at each other until the pick-up goes back to the
 * pool.
 */
#include "level/Level.h"

#include <spdlog/spdlog.h>

#include "config/RemoteConfigManager.h"
#include "core/Constants.h"
#include "core/GameManager.h"
#include "core/PoolManager.h"
#include "level/CollectableKey.h"
#include "level/CollectablePipe.h"
#include "level/DoublePressGate.h"
#include "level/Interactable.h"
#include "level/LevelManager.h"
#include "level/MovingPlatform.h"
#include "minigame/IMiniGameHud.h"
#include "minigame/Milestone.h"
#include "runner/PathManager.h"
#include "runner/Player.h"
#include "save/PlayerManager.h"
#include "services/AdsManager.h"

void Level::Initialize(GameManager* gameManager) {
  if (IsInitialized()) return;
  CustomBehaviour::Initialize(gameManager);

  // The subscription lasts until OnDestroy, not until Deactivate, so a level that is initialised
  // but hidden also resets when a rewarded advertisement succeeds.
  mSubscriptions.Clear();
  if (gameManager && gameManager->AdsManager)
    mSubscriptions += gameManager->AdsManager->OnRewardedSuccess.Subscribe([this] { Reset(); });

  // The level's own content only: the path and the shared level-end track are
  // laid later and are not the level's furniture.
  engine::Node* node = GetNode();
  mInteractables.clear();
  Milestones.clear();
  MovingPlatforms.clear();
  node->GetComponentsInChildren(mInteractables, true);
  node->GetComponentsInChildren(Milestones, true);
  node->GetComponentsInChildren(MovingPlatforms, true);

  for (Milestone* milestone : Milestones) milestone->Initialize(gameManager);
  for (Interactable* interactable : mInteractables) interactable->Initialize(gameManager);
}

void Level::OnDestroy() { mSubscriptions.Clear(); }

void Level::Activate() {
  UnlockedGateCount = 0;
  // The default is stored, not just used, so GetPathStepCount returns it from here on.
  if (mPathStepCount <= 0) mPathStepCount = Constants::DEFAULT_PATH_LENGHT;
  GameManager* gm = mGameManager;
  if (gm && gm->PathManager) gm->PathManager->CreateStraightPath(mPathStepCount);
  if (gm && gm->PlayerManager && gm->PlayerManager->CurrentPlayer) gm->PlayerManager->CurrentPlayer->ResetPipeSize();

  for (Interactable* interactable : mInteractables) interactable->Activate();

  // The marks of the level being played, for each milestone.
  const int levelNumber = gm && gm->LevelManager ? gm->LevelManager->CurrentLevelNumber : 1;
  // Both marks stay 0 when there is no remote configuration, and the milestones and the HUD still
  // receive them.
  float average = 0.0f;
  float best = 0.0f;
  if (gm && gm->RemoteConfigManager) {
    average = gm->RemoteConfigManager->GetMiniGameAverageValue(levelNumber);
    best = gm->RemoteConfigManager->GetMiniGameBestValue(levelNumber);
  }
  // Each milestone is switched off and reset before it gets its marks, so nothing from the
  // previous run is left when the new values arrive.
  for (Milestone* milestone : Milestones) {
    milestone->DeActivate();
    milestone->Reset();
    milestone->SetDisplayPoints(average, best);
  }
  if (gm && gm->MiniGameHud) gm->MiniGameHud->SetDisplayPoints(average, best);

  for (MovingPlatform* platform : MovingPlatforms) platform->StartMove();
  // Shown last, once path, furniture, milestones and platforms are ready.
  GetNode()->SetActive(true);
}

// The node is hidden first, so the furniture is switched off and the pick-ups leave out of sight.
void Level::Deactivate() {
  if (!IsInitialized()) return;
  GetNode()->SetActive(false);
  for (Interactable* interactable : mInteractables) interactable->Deactivate();
  DeSpawnPickups();
  for (MovingPlatform* platform : MovingPlatforms) platform->StopMove();
}

void Level::Reset() {
  for (Milestone* milestone : Milestones) milestone->Reset();
  for (Interactable* interactable : mInteractables) interactable->ResetForReUse();
}

// --- pick-ups ---

void Level::SpawnCollectablePipe() {
  const PlayerManager* players = mGameManager ? mGameManager->PlayerManager : nullptr;
  // A player whose pipe level is at its maximum has no use for the pick-up. Without a
  // PlayerManager this test is skipped and the pipe can still spawn.
  if (players && players->IsPipeLevelMax()) return;
  if (!CollectablePipeSpawnTransform) return;
  PoolManager* pool = mGameManager ? mGameManager->PoolManager : nullptr;
  if (!pool) {
    spdlog::warn("Level : no PoolManager; the pipe pick-up of {} is not spawned", GetNode()->Name());
    return;
  }
  // One pick-up of a kind per level: an earlier one goes back first.
  DeSpawn(CollectablePipe);
  auto* pipe =
      pool->SpawnItem<::CollectablePipe>(ObjectTypes::CollectablePipe, CollectablePipeSpawnTransform->Position());
  // When the pool yields nothing the entry stays null, since the earlier pick-up has already gone
  // back.
  if (!pipe) return;
  // Both directions are needed: the level finds the pick-up to return it, and the pick-up finds
  // the level to clear its entry.
  pipe->Level = this;
  CollectablePipe = pipe;
}

void Level::SpawnCollectableKey() {
  const PlayerManager* players = mGameManager ? mGameManager->PlayerManager : nullptr;
  // The key follows the money gun's start level, not the pipe level; the rest runs as for the
  // pipe.
  if (players && players->IsMoneyGunStartLevelMax()) return;
  if (!CollectableKeySpawnTransform) return;
  PoolManager* pool = mGameManager ? mGameManager->PoolManager : nullptr;
  if (!pool) {
    spdlog::warn("Level : no PoolManager; the key pick-up of {} is not spawned", GetNode()->Name());
    return;
  }
  DeSpawn(CollectableKey);
  auto* key = pool->SpawnItem<::CollectableKey>(ObjectTypes::CollectableKey, CollectableKeySpawnTransform->Position());
  if (!key) return;
  key->Level = this;
  CollectableKey = key;
}

void Level::SpawnDoublePressGate() {
  // No upgrade limit applies here, unlike the pipe and the key: a spawn point and a pool are
  // enough.
  if (!DoublePressGateSpawnTransform) return;
  PoolManager* pool = mGameManager ? mGameManager->PoolManager : nullptr;
  if (!pool) {
    spdlog::warn("Level : no PoolManager; the double-press gate of {} is not spawned", GetNode()->Name());
    return;
  }
  DeSpawn(DoublePressGate);
  auto* gate =
      pool->SpawnItem<::DoublePressGate>(ObjectTypes::DoublePressGate, DoublePressGateSpawnTransform->Position());
  if (!gate) return;
  gate->Level = this;
  DoublePressGate = gate;
}

// The pointer is taken by value, so it can still be compared after the pool return has set the
// level's own entry to null.
void Level::DeSpawn(PoolObject* pickup) {
  if (!pickup) return;
  PoolManager* pool = mGameManager ? mGameManager->PoolManager : nullptr;
  // The pick-up clears its entry here when it reaches the pool.
  if (pool) pool->DeSpawnItem(pickup);
  // These comparisons matter when there is no pool: nothing has cleared the entry then, and the
  // level has to forget the pick-up itself.
  if (CollectablePipe == pickup) CollectablePipe = nullptr;
  if (CollectableKey == pickup) CollectableKey = nullptr;
  if (DoublePressGate == pickup) DoublePressGate = nullptr;
}

void Level::DeSpawnPickups() {
  DeSpawn(CollectablePipe);
  DeSpawn(CollectableKey);
  DeSpawn(DoublePressGate);
}

// --- double press ---

void Level::ActivateDoublePress() {
  const PlayerManager* players = mGameManager ? mGameManager->PlayerManager : nullptr;
  // Prices stay as they are once the run has started. Without a PlayerManager the raise goes
  // through.
  if (players && players->IsLevelStarted()) return;
  for (Interactable* interactable : mInteractables) interactable->ActivateDoublePress();
  for (Milestone* milestone : Milestones) milestone->ActivateDoublePress();
}

// Unlike the raise, this has no check for a running level, so prices can be restored at any
// moment.
void Level::DeactivateDoublePress() {
  for (Interactable* interactable : mInteractables) interactable->DeactivateDoublePress();
  for (Milestone* milestone : Milestones) milestone->DeactivateDoublePress();
}
