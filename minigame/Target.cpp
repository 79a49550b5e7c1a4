/*
 * Turns an accepted tap into a target-pressed event carrying the multiplier, then gives feedback
 * by camera shake, vibration, a paused animation and a fading reload icon. Game events switch
 * mCountdownFinished, and Clicked checks it together with the time since the last tap. Two tweens
 * outlive the tap: mReload drives the icon and mResume restarts the animation. Both are stopped on
 * a new tap and in OnDestroy, since their callbacks use this object.
 */
#include "minigame/Target.h"

#include "core/GameManager.h"
#include "core/GameOptions.h"
#include "platform/anim/Animator.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/Image.h"
#include "runner/CameraManager.h"
#include "services/VibrationsManager.h"

namespace {
constexpr glm::vec4 GREY{0.5f, 0.5f, 0.5f, 1.0f};
constexpr glm::vec4 WHITE{1.0f};
}  // namespace

void Target::Initialize(GameManager* gameManager) {
  CustomBehaviour::Initialize(gameManager);
  // Without this a repeated Initialize would leave two sets of handlers.
  mSubscriptions.Clear();
  mSubscriptions += gameManager->OnCountdownFinished.Subscribe([this] { mCountdownFinished = true; });
  // Without a countdown the target is live from the start of the run.
  mSubscriptions += gameManager->OnStartGame.Subscribe([this] {
    const GameManager* gm = GetGameManager();
    if (!gm->GameOptions || !gm->GameOptions->UseCountdown) mCountdownFinished = true;
  });
  mSubscriptions += gameManager->OnGameFinished.Subscribe([this] { mCountdownFinished = false; });
  mSubscriptions += gameManager->OnLevelCompleted.Subscribe([this] { mCountdownFinished = false; });
  mSubscriptions += gameManager->OnLevelFailed.Subscribe([this] { mCountdownFinished = false; });
  if (ReloadIcon) ReloadIcon->GetNode()->SetActive(false);
}

void Target::OnDestroy() {
  mSubscriptions.Clear();
  mReload.Kill();
  mResume.Kill();
}

void Target::Clicked() {
  const float now = static_cast<float>(GetTime().TimeSinceStart);
  if (!mCountdownFinished || now - mLastFireTime < FireInterval) return;
  // Stored before the manager is looked up, so a tap that finds no manager also uses up the
  // interval.
  mLastFireTime = now;
  GameManager* gm = GetGameManager();
  if (!gm) return;
  gm->TargetPressed(mMultiplier);
  if (gm->CameraManager) gm->CameraManager->ShakeCamera(0.0f, SHAKE_TIME);
  if (gm->VibrationsManager && gm->VibrationsManager->IsVibrationOn) gm->VibrationsManager->Vibrate();
  SetAnimationSpeed(0.0f);
  ReloadAnimation();
  // A leftover call from an earlier tap would restart the animation in the middle of the new
  // pause.
  mResume.Kill();
  mResume = engine::TweenManager::Of(GetNode()).DelayedCall(FireInterval, [this] { ResumeAnimation(); });
}

void Target::SetAnimationSpeed(float speed) {
  if (engine::Animator* animator = GetAnimator()) animator->SetFloat("Speed", speed);
}

void Target::ResumeAnimation() { SetAnimationSpeed(1.0f); }

// White to grey and back takes twice RELOAD_TINT_TIME, 2 s, which matches the default
// FireInterval: the icon disappears as the target can fire again. A different FireInterval does
// not change the fade.
void Target::ReloadAnimation() {
  if (!ReloadIcon) return;
  engine::Image* icon = ReloadIcon;
  icon->GetNode()->SetActive(true);
  engine::TweenManager& tm = engine::TweenManager::Of(icon->GetNode());
  mReload.Kill();
  icon->Color = WHITE;
  mReload = tm.To([icon] { return icon->Color; }, [icon](const glm::vec4& c) { icon->Color = c; }, GREY,
                  RELOAD_TINT_TIME, icon)
                .SetEase(engine::Ease::Linear)
                .OnComplete([this, icon] {
                  // The second half replaces the first in mReload, so a Kill reaches whichever
                  // half is running.
                  mReload = engine::TweenManager::Of(icon->GetNode())
                                .To([icon] { return icon->Color; }, [icon](const glm::vec4& c) { icon->Color = c; },
                                    WHITE, RELOAD_TINT_TIME, icon)
                                .SetEase(engine::Ease::Linear)
                                .OnComplete([icon] { icon->GetNode()->SetActive(false); });
                });
}
