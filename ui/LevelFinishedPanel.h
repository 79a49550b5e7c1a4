#pragma once
// The reward at a level's end. The coins come from the machine's money, the
// mini-game result, the multiplier reached on the level-end track and the
// income upgrade; the panel shows how they add up and lets the player take
// them: through the claim multiplier (a rewarded advertisement multiplies
// them) or, with the claim multiplier switched off, with Continue and a short
// coin flight into the counting balance. Every way out hides the panel and
// goes back to the main menu. The new-machine progress may come first.
//
// A failed level (never raised by the game today) shows the fail canvas: the
// consolation coins (paid by the reward manager) and a Replay button that goes
// back to the main menu, where the same level waits.
#include "platform/core/Event.h"
#include "platform/core/Routine.h"
#include "ui/UIPanel.h"

class ClaimMultiplierUI;
class CustomButton;
class NewMachineProgressUI;
namespace engine {
class Image;
class RichText;
class UIGroup;
}  // namespace engine

class LevelFinishedPanel : public UIPanel {
 public:
  static constexpr float REWARD_ANIM_DELAY = 0.1f;
  static constexpr float REWARD_ANIM_SECONDS = 1.8f;
  static constexpr int FLYING_COINS = 5;
  static constexpr int FAIL_REWARD = 50;
  static constexpr float FAIL_SHOW_DELAY = 1.0f;

  // set in the scene
  ::NewMachineProgressUI* NewMachineProgressUI = nullptr;
  CustomButton* ButtonReplay = nullptr;
  engine::UIGroup* FailCanvas = nullptr;
  CustomButton* ButtonContinue = nullptr;
  engine::UIGroup* SuccessCanvas = nullptr;
  engine::UIGroup* RewardsGroup = nullptr;
  engine::RichText* TextDiamondReward = nullptr;
  engine::RichText* TextDiamondTotal = nullptr;
  engine::Image* ImageDiamondReward = nullptr;
  engine::Image* ImageDiamondTotal = nullptr;
  engine::RichText* LevelEndMultiplierText = nullptr;
  engine::RichText* LevelEndCoinText = nullptr;
  engine::RichText* IncomeMultiplierText = nullptr;
  engine::RichText* IncomeCoinText = nullptr;
  ::ClaimMultiplierUI* ClaimMultiplierUI = nullptr;
  // The consolation on the fail canvas.
  engine::RichText* TextFailReward = nullptr;

  using UIPanel::Initialize;
  void Initialize(::UIManager* uiManager) override;
  // The level-end chain's last step: the new-machine progress when it has
  // something to show, else the reward at once.
  virtual void ShowLevelEndSteps();
  // Base, the reward and its breakdown, the success canvas.
  void ShowPanel() override;
  void HidePanel() override { UIPanel::HidePanel(); }

  // Computes this level's reward and fills the breakdown.
  void UpdateRewardLabels();
  // The reward, and the balance as it was before the reward.
  void UpdateLabels();
  // Opens the reward block: the claim multiplier, or (switched off) pays the
  // reward, shows Continue and starts the coin flight. Pays at most once per level.
  void AnimateClaimMultiplier();
  int GetInGameRewardedCoin() const { return mDiamondReward; }
  void AnimateLevelComplete(float rewardAnimDelay);
  void InvokeAnimateRewards(float delayOnStart);

  // --- state ---
  bool IsRewardPaid() const { return mRewardPaid; }
  bool IsShowingFail() const { return mShowingFail; }

  void OnDestroy() override { mSubscriptions.Clear(); }

 private:
  engine::Routine AnimateRewards(float delayOnStart, float duration);
  engine::Routine CountRewards(float duration);
  void FlyCoins(float duration);
  void OnLevelFailed();
  void ShowFail();
  void Leave();
  bool IsClaimMultiplierOn() const;

  int mDiamondReward = 0;
  bool mRewardPaid = false;
  bool mShowingFail = false;
  engine::RoutineHandle mRewardRoutine;
  engine::RoutineHandle mCountRoutine;
  engine::SubscriptionList mSubscriptions;
};
