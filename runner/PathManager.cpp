#include "runner/PathManager.h"

#include <spdlog/spdlog.h>

#include "core/GameManager.h"
#include "level/Level.h"
#include "level/LevelEnd.h"
#include "level/LevelManager.h"
#include "platform/core/Scene.h"

namespace {
// The level-end track starts 2 units past the path's start offset, half a step
// and one unit beyond the last step's start, and sits a little lower so the
// two surfaces never fight.
constexpr float LEVEL_END_EXTRA_FORWARD = 2.0f;
constexpr float LEVEL_END_GAP = 1.0f;
constexpr float LEVEL_END_DROP = 0.07f;
}  // namespace

void PathManager::Initialize(GameManager* gameManager) { CustomBehaviour::Initialize(gameManager); }

glm::vec3 PathManager::StepPosition(int i) const {
  return GetNode()->Position() + StartPointOffset + glm::vec3(0.0f, 0.0f, StepLenght * static_cast<float>(i));
}

glm::vec3 PathManager::LevelEndPosition(int stepCount) const {
  const float along = StepLenght * static_cast<float>(stepCount - 1) + StepLenght * 0.5f + LEVEL_END_GAP;
  return GetNode()->Position() + StartPointOffset + glm::vec3(0.0f, 0.0f, LEVEL_END_EXTRA_FORWARD) +
         glm::vec3(0.0f, 0.0f, along) + glm::vec3(0.0f, -LEVEL_END_DROP, 0.0f);
}

void PathManager::RemoveLastPath() {
  if (!mLastPath) return;
  // An old path is never shown again: it goes instead of piling up hidden
  // copies level after level.
  mLastPath->SetActive(false);
  if (mLastLevelEnd && mLastLevelEndOwner && mLastLevelEndOwner->LevelEnd == mLastLevelEnd)
    mLastLevelEndOwner->LevelEnd = nullptr;
  GetScene()->Destroy(mLastPath);
  mLastPath = nullptr;
  mLastLevelEnd = nullptr;
  mLastLevelEndOwner = nullptr;
}

void PathManager::CreateStraightPath(int stepCount) {
  RemoveLastPath();
  if (!HasCreatePath) return;

  Level* level = mGameManager && mGameManager->LevelManager ? mGameManager->LevelManager->GetActivatedLevel() : nullptr;
  if (!level) {
    spdlog::warn("PathManager : no active level to lay a path in");
    return;
  }
  engine::Scene& scene = *GetScene();
  engine::Node* path = scene.CreateNode("Path", level->GetNode());
  mLastPath = path;

  for (int i = 0; i < stepCount; ++i) {
    if (!PathStepObject) break;
    engine::Node* step = scene.Instantiate(PathStepObject, path);
    if (!step) break;
    step->SetPosition(StepPosition(i));
    step->SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  }

  if (HasLevelEnd && LevelEndObject) {
    engine::Node* node = scene.Instantiate(LevelEndObject, path);
    if (!node) return;
    node->SetPosition(LevelEndPosition(stepCount));
    ::LevelEnd* levelEnd = node->GetComponentInChildren<::LevelEnd>(true);
    if (!levelEnd) {
      spdlog::error("PathManager : the level-end template \"{}\" makes no LevelEnd", LevelEndObject.Name);
      return;
    }
    levelEnd->Initialize(mGameManager);
    level->LevelEnd = levelEnd;
    mLastLevelEnd = levelEnd;
    mLastLevelEndOwner = level;
  }
}
