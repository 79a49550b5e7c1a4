#include "machine/Collector.h"

#include <algorithm>

#include "core/GameManager.h"
#include "core/LAYERS.h"
#include "machine/FindInParents.h"
#include "machine/MoneyObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/tween/TweenManager.h"

void Collector::Initialize(GameManager* gameManager) {
  CustomBehaviour::Initialize(gameManager);
  mSubscriptions.Clear();
  // A sweep over a full field takes many banknotes within one wait.
  engine::ReserveRoutineFrames(COLLECTS_AHEAD, [this] { return CollectRoutine(nullptr); });
  // The banknotes' flights through the pipe are most of a level's tweens.
  if (GetScene()) engine::TweenManager::Of(GetNode()).Reserve(TWEENS_AHEAD, TWEENS_AHEAD);
  if (!gameManager) return;
  // The collector has nothing to do on these yet; its handlers go with it.
  mSubscriptions += gameManager->OnStartGame.Subscribe([] {});
  mSubscriptions += gameManager->OnLevelFailed.Subscribe([] {});
  mSubscriptions += gameManager->OnGameFinished.Subscribe([] {});
  mSubscriptions += gameManager->OnLevelCompleted.Subscribe([] {});
  mSubscriptions += gameManager->OnResetToMainMenu.Subscribe([] {});
}

float Collector::LastLegDuration(float fourthZ, float collectorZ) {
  return std::clamp((fourthZ - collectorZ) * LAST_LEG_SECONDS_PER_UNIT, 0.0f, MAX_LAST_LEG);
}

void Collector::OnTriggerEnter(engine::Collider& other) {
  engine::Node* node = other.GetNode();
  if (!node || node->Layer() != LAYERS::MONEY) return;
  MoneyObject* money = FindInParents<MoneyObject>(node);
  // A grey banknote stays on the track; one already taken (by this collector on
  // an earlier pass, or by an enemy pipe) is not taken twice.
  if (!money || money->IsGray || money->Collected) return;
  StartRoutine(CollectRoutine(money));
}

engine::Routine Collector::CollectRoutine(MoneyObject* money) {
  money->Collected = true;
  const std::uint32_t life = money->GetLife();
  co_await engine::WaitForSeconds(GetScene()->Rng().Range(0.0f, MAX_COLLECT_WAIT));
  // Meanwhile the banknote may have gone back to the pool (its floor went away)
  // and even come out again as another banknote: then it is not ours any more.
  if (!money->IsActive || money->GetLife() != life) co_return;
  engine::Node* node = money->GetNode();
  node->SetParent(GetNode()->Parent(), true);
  node->SetLocalScale(MoneyObject::COLLECTED_SCALE);
  money->Collect();
}
