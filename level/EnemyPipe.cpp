/*
 * Swallows a banknote by running one tween sequence on its node: red, a wait, the waypoints, a
 * shrink to nothing, then the pool. The label's float and the mouth's pulse run beside it as
 * tweens of their own.
 */
#include "level/EnemyPipe.h"

#include "core/GameManager.h"
#include "core/PoolManager.h"
#include "machine/MoneyObject.h"
#include "platform/core/Scene.h"
#include "platform/tween/TweenManager.h"

void EnemyPipe::Initialize(GameManager* gameManager) {
  Interactable::Initialize(gameManager);
  if (!CanvasObject) return;
  mCanvasTween.Kill();
  mCanvasTween = engine::TweenManager::Of(CanvasObject)
                     .LocalMoveY(CanvasObject, CanvasObject->LocalPosition().y + FLOAT_HEIGHT, FLOAT_TIME)
                     .SetLoops(-1, engine::LoopType::Yoyo);
}

void EnemyPipe::OnInteract(MoneyObject* money) {
  if (!money) return;
  engine::Node* node = money->GetNode();
  engine::TweenManager& tm = engine::TweenManager::Of(node);
  const float delay = GetScene() ? GetScene()->Rng().Range(0.0f, MAX_DELAY) : 0.0f;
  PoolManager* pool = mGameManager ? mGameManager->PoolManager : nullptr;
  // The note may be recycled before the flight ends (its floor taken back, say):
  // its despawn kills this flight, and the life check keeps a late callback off
  // the next life.
  const std::uint32_t life = money->GetLife();

  engine::Sequence flight = tm.CreateSequence();
  // The delay counts twice, here as the pause after turning red and below as the start delay of
  // the whole sequence: with 0.2 the note turns red at 0.2 s and leaves at 0.4 s.
  flight.AppendCallback([money, life] {
    if (money->GetLife() == life) money->SetRed();
  });
  flight.AppendInterval(delay);
  // Halving the size runs alongside this first move. A waypoint that is not set is left out, and
  // the flight goes straight on to the next one.
  if (Zero) flight.Append(tm.Move(node, Zero->Position(), 0.45f)).Join(tm.LocalScale(node, 0.5f, 0.3f));
  if (First) flight.Append(tm.Move(node, First->Position(), 0.1f));
  if (Second) flight.Append(tm.Move(node, Second->Position(), 0.4f));
  if (Third) flight.Append(tm.Move(node, Third->Position(), 0.1f));
  if (Fourth) flight.Append(tm.Move(node, Fourth->Position(), 0.65f));
  flight.Append(tm.LocalScale(node, 0.0f, 0.65f));
  flight.AppendCallback([money, life, pool] {
    if (pool && money->GetLife() == life && money->IsActive) pool->DeSpawnItem(money);
  });
  flight.SetDelay(delay).SetTarget(money);

  // Notes swallowed during a pulse do not start a second one; the flag drops when the pulse's
  // tween ends.
  if (!mScaleAnim) Pulse();
}

// Two yoyo loops make one swell and one return, 0.15 s each, so 0.3 s in all.
void EnemyPipe::Pulse() {
  if (!ScaleTransform) return;
  mScaleAnim = true;
  engine::TweenManager::Of(ScaleTransform)
      .LocalScale(ScaleTransform, PULSE_SCALE, PULSE_TIME)
      .SetLoops(2, engine::LoopType::Yoyo)
      .OnKill([this] { mScaleAnim = false; });
}
