/*
 * Runs one endless yoyo tween on the node's z or x axis, chosen by MoveType, between the recorded
 * position and a point a fixed distance away. StopMove must run before a new recording, because it
 * restores the place that StartMove then records.
 */
#include "level/MovingPlatform.h"

#include "platform/tween/TweenManager.h"

void MovingPlatform::StartMove() {
  engine::Node* node = GetNode();
  // A start while moving would record a point of the shuttle as home.
  if (mTween.IsActive()) StopMove();
  mDefaultPos = node->Position();
  mHasDefaultPos = true;

  engine::TweenManager& tweens = engine::TweenManager::Of(node);
  switch (MoveType) {
    case ::MoveType::ToForward:
      mTween = tweens.MoveZ(node, mDefaultPos.z + FORWARD_DISTANCE, FORWARD_DURATION);
      break;
    case ::MoveType::ToBack:
      mTween = tweens.MoveZ(node, mDefaultPos.z - FORWARD_DISTANCE, FORWARD_DURATION);
      break;
    case ::MoveType::ToLeft:
      mTween = tweens.MoveX(node, mDefaultPos.x - SIDE_DISTANCE, SIDE_DURATION);
      break;
    case ::MoveType::ToRight:
      mTween = tweens.MoveX(node, mDefaultPos.x + SIDE_DISTANCE, SIDE_DURATION);
      break;
  }
  mTween.SetEase(engine::Ease::Linear).SetLoops(-1, engine::LoopType::Yoyo);
}

void MovingPlatform::StopMove() {
  mTween.Kill();
  mTween = {};
  // Before the first start nothing is recorded, and the platform stays where it is.
  if (mHasDefaultPos) GetNode()->SetPosition(mDefaultPos);
}
