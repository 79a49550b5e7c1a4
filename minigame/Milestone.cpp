#include "minigame/Milestone.h"

#include <algorithm>

#include "core/Constants.h"
#include "core/GameManager.h"
#include "save/JsonConverter.h"

void Milestone::Initialize(GameManager* gameManager) {
  CustomBehaviour::Initialize(gameManager);
  mCurrentLevel = 0;
  mStackableAreaCount = 0;
  for (const engine::Node* cell : AreaObstacles)
    if (cell && !cell->ActiveSelf()) ++mStackableAreaCount;
  Reset();
}

void Milestone::Reset() {
  int startLevel = 0;
  if (mGameManager && mGameManager->JsonConverter)
    startLevel = mGameManager->JsonConverter->PlayerData.MoneyGunStartLevel;
  mCurrentLevel = std::clamp(startLevel, 0, Constants::MAX_MONEY_GUN_START_LEVEL);
  Value = 0.0f;
}

void Milestone::SetDisplayPoints(float averageValue, float bestValue) {
  mAverageValue = averageValue;
  mBestValue = bestValue;
}

void Milestone::UpdateValue(float amount, bool /*onStart*/) { Value += amount; }

void Milestone::Activate() { mActivated = true; }

void Milestone::DeActivate() {
  mActivated = false;
  StackedCoinCount = 0;
}

void Milestone::ActivateDoublePress() {
  mIsDoublePressActive = true;
  Reset();
  UpdateValue(0.0f, false);
}

void Milestone::DeactivateDoublePress() {
  mIsDoublePressActive = false;
  Reset();
  UpdateValue(0.0f, false);
}
