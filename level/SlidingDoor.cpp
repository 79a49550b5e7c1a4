/*
 * Slides the gate with one endless yoyo tween, started in Activate at one end of its path, and
 * pushes it with a second, short tween on z from UpdateValue. The two can run together because
 * pushes are limited to gates sliding along x. Positions are reset from the place recorded in
 * Initialize.
 */
#include "level/SlidingDoor.h"

#include "platform/core/Node.h"
#include "platform/tween/TweenManager.h"

void SlidingDoor::Initialize(GameManager* gameManager) {
  mDefaultPosition = GetNode()->Position();
  Door::Initialize(gameManager);
}

void SlidingDoor::Activate() {
  Door::Activate();
  StopSlide();
  engine::Node* node = GetNode();
  // Also undoes the pushes of the last play, which had moved the gate along z.
  node->SetPosition(mDefaultPosition);
  engine::TweenManager& tm = engine::TweenManager::Of(node);
  glm::vec3 from = mDefaultPosition;
  switch (SlidingType) {
    case ::SlidingType::ToRight:
      // The ends are world x values, not offsets from the gate's place: it starts at -2.3 and
      // reaches 2.3 after 3 s.
      from.x = -SIDE_X;
      node->SetPosition(from);
      mMoveTween = tm.MoveX(node, SIDE_X, SIDE_TIME);
      break;
    case ::SlidingType::ToLeft:
      from.x = SIDE_X;
      node->SetPosition(from);
      mMoveTween = tm.MoveX(node, -SIDE_X, SIDE_TIME);
      break;
    case ::SlidingType::ToBack:
      // With a recorded z of 10 and a ZDifference of 1.5 the gate runs from 11.5 to 8.5 and back.
      from.z = mDefaultPosition.z + ZDifference;
      node->SetPosition(from);
      mMoveTween = tm.MoveZ(node, mDefaultPosition.z - ZDifference, AnimTime);
      break;
    case ::SlidingType::ToFront:
      from.z = mDefaultPosition.z - ZDifference;
      node->SetPosition(from);
      mMoveTween = tm.MoveZ(node, mDefaultPosition.z + ZDifference, AnimTime);
      break;
  }
  mMoveTween.SetEase(engine::Ease::Linear).SetLoops(-1, engine::LoopType::Yoyo);
}

void SlidingDoor::Deactivate() {
  Door::Deactivate();
  StopSlide();
  GetNode()->SetPosition(mDefaultPosition);
}

void SlidingDoor::UpdateValue(int effect, int endValue) {
  Door::UpdateValue(effect, endValue);
  // Stamps that arrive during a push add no further push; a new one can start once the 0.15 s are
  // over.
  if (effect == 0 || mMovingBack) return;
  if (SlidingType != ::SlidingType::ToRight && SlidingType != ::SlidingType::ToLeft) return;
  engine::Node* node = GetNode();
  mMovingBack = true;
  mPushTween = engine::TweenManager::Of(node)
                   .MoveZ(node, node->Position().z + PUSH_DISTANCE, PUSH_TIME)
                   .OnComplete([this] { mMovingBack = false; })
                   .OnKill([this] { mMovingBack = false; });
}

void SlidingDoor::Interacted() {
  Door::Interacted();
  // Ends just the slide; a push under way still finishes.
  if (mMoveTween.IsActive()) mMoveTween.Kill();
}

void SlidingDoor::StopSlide() {
  if (mMoveTween.IsActive()) mMoveTween.Kill();
  if (mPushTween.IsActive()) mPushTween.Kill();
  mMovingBack = false;
}
