/*
 * Prepares the saw in Activate and spins it later, when the start event reaches OnStartGame
 * through the base's subscription. Deactivate ends the spin and takes the volume out of play.
 */
#include "level/SawStatic.h"

#include "platform/physics/Collider.h"
#include "platform/tween/TweenManager.h"

void SawStatic::Initialize(GameManager* gameManager) {
  ObstacleBase::Initialize(gameManager);
  mVolume = GetNode()->GetComponentInChildren<engine::Collider>(true);
  if (Blade) mBladeRest = Blade->LocalRotation();
}

void SawStatic::Activate() {
  mTween.Kill();
  mTween.Reset();
  if (Blade) Blade->SetLocalRotation(mBladeRest);
  if (mVolume) {
    mVolume->SetIsTrigger(true);
    mVolume->SetEnabled(true);
  }
}

void SawStatic::Deactivate() {
  mTween.Kill();
  mTween.Reset();
  if (mVolume) {
    mVolume->SetEnabled(false);
    mVolume->SetIsTrigger(false);
  }
}

void SawStatic::OnStartGame() {
  // The subscription outlives a deactivation, so the hierarchy check is what keeps saws of
  // inactive levels still.
  if (!Blade || mTween.IsActive() || !GetNode()->ActiveInHierarchy()) return;
  mTween = engine::TweenManager::Of(Blade)
               .LocalRotate(Blade, {0.0f, 0.0f, -360.0f}, RotateSpeed, engine::RotateMode::LocalAxisAdd)
               .SetEase(engine::Ease::Linear)
               .SetLoops(-1, engine::LoopType::Restart);
}
