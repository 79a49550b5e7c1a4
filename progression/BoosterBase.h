#pragma once
// A temporary power-up: started by a purchase, an offer or a gate, it runs
// for Duration seconds of game time when it has a timer, and may end with the
// return to the main menu. OnActive and OnDeactive tell the game that it
// started and ended. An offer of the booster waiting to be shown is a separate
// flag, set by a gate drive-through and cleared once the offer panel shows.
#include "core/CustomBehaviour.h"
#include "core/enums/BoosterTypes.h"
#include "platform/core/Event.h"
#include "platform/tween/Tween.h"

class BoosterBase : public CustomBehaviour {
 public:
  static constexpr float DEFAULT_DURATION = 30.0f;

  // --- scene data and state, in declared order ---
  BoosterTypes boosterTypes = BoosterTypes::DoublePress;
  // The booster exists for the player at all (the double press sets it from its purchase state).
  bool IsActive = true;
  // How it is bought: 0 off, 1 coins (a rewarded advertisement when short of
  // coins), -1 rewarded advertisement only; any other value: on, but its
  // button does nothing.
  int PurchaseState = -1;
  bool HasTimer = true;
  float Duration = DEFAULT_DURATION;  // seconds of scaled game time
  bool ResetOnMainMenu = true;
  // Which offer slot its pending offer belongs to: the level end or the main menu.
  bool IsLevelEndOffer = false;

  // Raised on start with the duration (0 without a timer) and on end.
  engine::Event<float> OnActive;
  engine::Event<> OnDeactive;

  // Base; when IsActive, listens to the start of a run and, with
  // ResetOnMainMenu, to the return to the main menu.
  void Initialize(GameManager* gameManager) override;
  void OnDestroy() override;

  // Starts the booster. With a timer it is refused (false, nothing changed)
  // while the previous timer still plays.
  virtual bool Activate();
  // Ends it: the timer is stopped without completing, OnDeactive is raised.
  virtual void Deactivate();
  virtual bool IsRunning() const { return mIsRunning; }
  // False while the previous timer still plays; otherwise a timer that ends the
  // booster after Duration seconds of scaled game time.
  virtual bool StartTimer();
  virtual float GetPrice() const { return 0.0f; }
  virtual void ShowButton(bool /*fromInitialize*/) {}
  // A gate drive-through: starts the booster (when it can) and in any case
  // leaves an offer of it pending.
  virtual void TryAndActivateOfferToShow();
  virtual void ActivateOfferToShow() { mHasOffer = true; }
  virtual void OfferShowed() { mHasOffer = false; }
  virtual bool HasOfferToShow(bool isLevelEndOffer) const { return mHasOffer && IsLevelEndOffer == isLevelEndOffer; }

  void OnStartGame() { ShowButton(true); }
  void OnResetToMainMenu() { Deactivate(); }
  int GetPurchaseState() const { return PurchaseState; }

 protected:
  engine::Tween mTimerTween;
  bool mIsRunning = false;
  bool mHasOffer = false;
  engine::SubscriptionList mSubscriptions;
};
