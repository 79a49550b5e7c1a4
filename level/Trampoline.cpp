/*
 * Resets the looks on activation and plays one throw on the first touch after it. mInteracted
 * guards the throw, and a single sequence holds the whole animation, so stopping that sequence
 * stops every part of it.
 */
#include "level/Trampoline.h"

#include "core/GameManager.h"
#include "platform/tween/TweenManager.h"
#include "runner/Player.h"
#include "save/PlayerManager.h"

namespace {

// Copies position and rotation but not scale, which Activate sets separately.
void PutAt(engine::Node* look, const engine::Node* pose) {
  if (!look || !pose) return;
  look->SetPosition(pose->Position());
  look->SetRotation(pose->Rotation());
}

}  // namespace

void Trampoline::Initialize(GameManager* gameManager) {
  Interactable::Initialize(gameManager);
  mInteracted = false;
  const bool negative = Type == TrampolineType::Negative;
  if (Green) Green->SetActive(!negative);
  if (Red) Red->SetActive(negative);
}

void Trampoline::StopAnimation() {
  mSequence.Kill();
  mSequence.Reset();
}

void Trampoline::Activate() {
  StopAnimation();
  mInteracted = false;
  PutAt(Green, GreenIdleTransform);
  PutAt(Red, RedIdleTransform);
  // A finished throw leaves the look at scale 0, so without this it would stay invisible on the
  // next play.
  if (engine::Node* look = Look()) look->SetLocalScale(1.0f);
}

// A throw still playing when the level goes away ends there; the next
// activation puts the look back.
void Trampoline::Deactivate() { StopAnimation(); }

void Trampoline::OnInteract() {
  if (mInteracted) return;
  mInteracted = true;

  engine::Node* look = Look();
  const engine::Node* pose = ActivePose();
  if (look && pose) {
    engine::TweenManager& tm = engine::TweenManager::Of(look);
    StopAnimation();
    mSequence = tm.CreateSequence();
    // Flip (0.35 s) and bounce (twice 0.25 s) start together and are over at 0.5 s. After the 0.8
    // s wait the look sinks from 1.3 s to 1.55 s.
    mSequence.Append(tm.Move(look, pose->Position(), FLIP_TIME).SetEase(engine::Ease::InOutBack))
        .Join(tm.RotateQuaternion(look, pose->Rotation(), FLIP_TIME).SetEase(engine::Ease::InOutBack))
        .Join(tm.LocalScale(look, BOUNCE_SCALE, BOUNCE_TIME)
                  .SetEase(engine::Ease::InOutBack)
                  .SetLoops(2, engine::LoopType::Yoyo))
        .AppendInterval(SINK_DELAY)
        .Append(tm.LocalScale(look, 0.0f, SINK_TIME).SetEase(engine::Ease::InOutBack));
  }

  // The jump does not depend on the animation: the player is thrown even when the look or its pose
  // is not set.
  GameManager* gm = mGameManager;
  if (gm && gm->PlayerManager && gm->PlayerManager->CurrentPlayer)
    gm->PlayerManager->CurrentPlayer->Jump(Type == TrampolineType::Positive);
}
