/*
 * Runs a booster from start to end: Activate arms the timer tween, whose end calls Deactivate, the
 * same way out that the return to the main menu takes. Without a timer it runs until something
 * calls Deactivate. Subscriptions made in Initialize last until OnDestroy or the next Initialize.
 */
#include "progression/BoosterBase.h"

#include <spdlog/spdlog.h>

#include "core/GameManager.h"
#include "platform/tween/TweenManager.h"

void BoosterBase::Initialize(GameManager* gameManager) {
  CustomBehaviour::Initialize(gameManager);
  // Clearing first keeps a repeated Initialize from subscribing twice.
  mSubscriptions.Clear();
  if (!IsActive || !gameManager) return;
  mSubscriptions += gameManager->OnStartGame.Subscribe([this] { OnStartGame(); });
  if (ResetOnMainMenu) mSubscriptions += gameManager->OnResetToMainMenu.Subscribe([this] { OnResetToMainMenu(); });
}

void BoosterBase::OnDestroy() {
  // The timer's call-back points here; it must not outlive the booster.
  mTimerTween.Kill();
  mSubscriptions.Clear();
}

bool BoosterBase::Activate() {
  if (HasTimer) {
    if (!StartTimer()) return false;
    spdlog::info("{} Booster Start", ToString(boosterTypes));
    // Running before the listeners hear of it, so they find it running.
    mIsRunning = true;
    OnActive.Raise(Duration);
    return true;
  }
  mIsRunning = true;
  OnActive.Raise(0.0f);
  return true;
}

void BoosterBase::Deactivate() {
  mTimerTween.Kill();
  mIsRunning = false;
  // Raised even when the booster was not running, so listeners must accept an end without a start.
  OnDeactive.Raise();
}

bool BoosterBase::StartTimer() {
  if (mTimerTween.IsPlaying()) return false;
  mTimerTween = engine::TweenManager::Of(GetNode()).DelayedCall(Duration, [this] { Deactivate(); });
  return true;
}

void BoosterBase::TryAndActivateOfferToShow() {
  Activate();
  ActivateOfferToShow();
}
