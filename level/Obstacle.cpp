/*
 * Keeps at most one endless turn on the knife: Activate kills the earlier tween before starting
 * another, and Deactivate also drops the handle.
 */
#include "level/Obstacle.h"

#include "platform/tween/TweenManager.h"

void Obstacle::Activate() {
  mTween.Kill();
  if (!Knife) return;
  mTween = engine::TweenManager::Of(Knife)
               .LocalRotate(Knife, {360.0f, 0.0f, 0.0f}, RotateTime, engine::RotateMode::LocalAxisAdd)
               .SetEase(engine::Ease::Linear)
               .SetLoops(-1, engine::LoopType::Restart);
}

void Obstacle::Deactivate() {
  mTween.Kill();
  mTween.Reset();
}
