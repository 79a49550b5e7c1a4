/*
 * Computes a level's coin reward, shows its breakdown and either pays it here or leaves it to the
 * claim multiplier. ShowLevelEndSteps is the entry: it clears the paid flag, then shows the
 * new-machine progress or goes straight to the reward. ShowPanel computes mDiamondReward, and
 * AnimateClaimMultiplier pays it and starts the coin flight and the counting balance, both of
 * which read that same field. A failed level takes a separate path through OnLevelFailed and
 * ShowFail. Both buttons end in Leave.
 */
#include "ui/LevelFinishedPanel.h"

#include <algorithm>
#include <string>

#include "config/RemoteConfigManager.h"
#include "core/GameManager.h"
#include "core/NumberFormat.h"
#include "core/Utilities.h"
#include "level/Level.h"
#include "level/LevelEnd.h"
#include "level/LevelManager.h"
#include "machine/Machine.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RichText.h"
#include "platform/ui/UIGroup.h"
#include "progression/IncrementalManager.h"
#include "runner/Player.h"
#include "save/PlayerManager.h"
#include "services/SoundManager.h"
#include "ui/ClaimMultiplierUI.h"
#include "ui/CustomButton.h"
#include "ui/NewMachineProgressUI.h"
#include "ui/UIManager.h"

namespace {
std::string Plus(const std::string& s) { return "+ " + s; }
}  // namespace

void LevelFinishedPanel::Initialize(::UIManager* uiManager) {
  UIPanel::Initialize(uiManager);
  if (ButtonReplay)
    ButtonReplay->Initialize(
        uiManager, [this] { Leave(); }, true);
  if (ButtonContinue)
    ButtonContinue->Initialize(
        uiManager, [this] { Leave(); }, true);
  GameManager* gm = GetGameManager();
  if (NewMachineProgressUI) NewMachineProgressUI->Initialize(gm);
  if (ClaimMultiplierUI) ClaimMultiplierUI->Initialize(gm);
  // A second Initialize would otherwise leave two failure handlers, and each would schedule its
  // own fail screen.
  mSubscriptions.Clear();
  if (gm) mSubscriptions += gm->OnLevelFailed.Subscribe([this] { OnLevelFailed(); });
}

// Missing config counts as switched off, which leads to the direct payment with Continue.
bool LevelFinishedPanel::IsClaimMultiplierOn() const {
  const GameManager* gm = GetGameManager();
  return gm && gm->RemoteConfigManager && gm->RemoteConfigManager->IsClaimMultiplerOn();
}

void LevelFinishedPanel::ShowLevelEndSteps() {
  // A new level's reward: nothing of it is paid yet.
  mRewardPaid = false;
  if (NewMachineProgressUI && NewMachineProgressUI->CanShowMachineProgress()) {
    // The progress block animates, then opens the new machine offer or the reward.
    Utilities::Close(RewardsGroup);
    // The reward group stays closed on this path until AnimateClaimMultiplier opens it, and
    // nothing has been paid by then.
    NewMachineProgressUI->Show();
    if (ClaimMultiplierUI) ClaimMultiplierUI->Hide();
    ShowPanel();
    return;
  }
  Utilities::Open(RewardsGroup);
  if (NewMachineProgressUI) NewMachineProgressUI->Hide();
  // ShowPanel has to come before the next two calls: it computes the reward that UpdateLabels
  // prints and AnimateClaimMultiplier pays.
  ShowPanel();
  UpdateLabels();
  AnimateClaimMultiplier();
}

void LevelFinishedPanel::ShowPanel() {
  UIPanel::ShowPanel();
  mShowingFail = false;
  // Continue belongs to the reward without the claim multiplier; until the
  // reward block decides, nothing may leave the panel unpaid.
  if (ButtonContinue) ButtonContinue->GetNode()->SetActive(false);
  UpdateRewardLabels();
  Utilities::Close(FailCanvas);
  Utilities::Open(SuccessCanvas);
}

// Multiplies the machine's money by the mini-game result and the level-end multiplier, then adds
// the income share. With 100 money, no mini-game bonus, a level-end multiplier of 2 and an income
// bonus of 0.2, the parts are 200 and 40 and the reward is 240. This only computes and prints; no
// coins are paid here. Without a player or machine the money is 0, and so is the reward.
void LevelFinishedPanel::UpdateRewardLabels() {
  const GameManager* gm = GetGameManager();
  if (!gm) return;
  const RemoteConfigManager* rc = gm->RemoteConfigManager;
  const PlayerManager* players = gm->PlayerManager;
  const Player* player = players ? players->CurrentPlayer : nullptr;
  float money = player && player->Machine ? player->Machine->TotalMoney : 0.0f;
  if (players && rc) {
    // The two results do not stack: when both are reached, only the best multiplier applies.
    if (players->IsBestReached())
      money *= rc->GetMiniGameBestMultiplier();
    else if (players->IsAverageReached())
      money *= rc->GetMiniGameAverageMultiplier();
  }
  const Level* level = gm->LevelManager ? gm->LevelManager->GetActivatedLevel() : nullptr;
  // A level without a level end leaves the money unchanged.
  const float levelEndMultiplier = level && level->LevelEnd ? level->LevelEnd->Multiplier : 1.0f;
  const float atLevelEnd = money * levelEndMultiplier;
  const IncrementalData* income =
      gm->IncrementalManager ? gm->IncrementalManager->GetIncrementalData(IncrementalTypes::Income) : nullptr;
  const int incomeLevel = income ? income->Level : 1;
  // Subtracting 1 leaves only the extra share, because the base amount is already in atLevelEnd. A
  // start of 1.0 and an increase of 0.1 at income level 3 give 1.0 + 0.2 - 1 = 0.2.
  const float incomeBonus =
      rc ? rc->GetIncIncomeStartValue() + rc->GetIncIncomeIncreaseAmount() * static_cast<float>(incomeLevel - 1) - 1.0f
         : 0.0f;
  const float incomeCoins = incomeBonus * atLevelEnd;
  // Only the sum is rounded to whole coins; the two parts go to their labels unrounded.
  mDiamondReward = NumberFormat::RoundHalfEven(atLevelEnd + incomeCoins);

  if (LevelEndCoinText) LevelEndCoinText->SetText(Plus(Utilities::ToCoinString(atLevelEnd)));
  if (IncomeCoinText) IncomeCoinText->SetText(Plus(Utilities::ToCoinString(incomeCoins)));
  if (LevelEndMultiplierText) LevelEndMultiplierText->SetText("x" + NumberFormat::FormatFixed(levelEndMultiplier, 1));
  if (IncomeMultiplierText) IncomeMultiplierText->SetText("x" + NumberFormat::FormatFixed(incomeBonus, 1));
  if (TextDiamondReward) TextDiamondReward->SetText(Utilities::ToCoinString(mDiamondReward));
  if (TextDiamondTotal && players) TextDiamondTotal->SetText(Utilities::ToCoinString(players->GetTotalCoinCount()));
}

// With a reward of 240, a balance of 1000 shows 1000 before the payment, and the 1240 after it
// still shows 1000. That gives the counting animation its starting point.
void LevelFinishedPanel::UpdateLabels() {
  const GameManager* gm = GetGameManager();
  if (TextDiamondReward) TextDiamondReward->SetText(Utilities::ToCoinString(mDiamondReward));
  // The balance before this level's reward, whether or not it is paid in yet.
  if (TextDiamondTotal && gm && gm->PlayerManager)
    TextDiamondTotal->SetText(
        Utilities::ToCoinString(gm->PlayerManager->GetTotalCoinCount() - (mRewardPaid ? mDiamondReward : 0)));
}

void LevelFinishedPanel::AnimateClaimMultiplier() {
  Utilities::Open(RewardsGroup);
  if (IsClaimMultiplierOn()) {
    if (ClaimMultiplierUI) ClaimMultiplierUI->Show();
    if (ButtonContinue) ButtonContinue->GetNode()->SetActive(false);
    // Leaves before the payment below, so mRewardPaid stays false and Continue stays hidden while
    // the claim multiplier is in charge.
    return;
  }
  GameManager* gm = GetGameManager();
  if (!mRewardPaid && gm && gm->PlayerManager) {
    // The flag is set before the coins are added, so a call back into this method during the
    // payment cannot pay a second time.
    mRewardPaid = true;
    gm->PlayerManager->CoinCountUpdated(mDiamondReward);
  }
  if (ClaimMultiplierUI) ClaimMultiplierUI->Hide();
  if (ButtonContinue) ButtonContinue->GetNode()->SetActive(true);
  InvokeAnimateRewards(REWARD_ANIM_DELAY);
}

// The delay argument is ignored; the flight uses REWARD_ANIM_DELAY.
void LevelFinishedPanel::AnimateLevelComplete(float /*rewardAnimDelay*/) {
  UpdateLabels();
  AnimateClaimMultiplier();
}

// Both handles are stopped because the count runs as its own routine. Stopping only the first
// would leave an old count writing to the balance label alongside the new one.
void LevelFinishedPanel::InvokeAnimateRewards(float delayOnStart) {
  StopRoutine(mRewardRoutine);
  StopRoutine(mCountRoutine);
  mRewardRoutine = StartRoutine(AnimateRewards(delayOnStart, REWARD_ANIM_SECONDS));
}

// FlyCoins only sets up tweens and returns at once, so the flight and the count start together and
// share one duration.
engine::Routine LevelFinishedPanel::AnimateRewards(float delayOnStart, float duration) {
  if (delayOnStart > 0.0f) co_await engine::WaitForSeconds(delayOnStart);
  FlyCoins(duration);
  mCountRoutine = StartRoutine(CountRewards(duration));
}

void LevelFinishedPanel::FlyCoins(float duration) {
  if (!ImageDiamondReward || !ImageDiamondTotal) return;
  const auto* fromRect = ImageDiamondReward->GetNode()->GetComponent<engine::RectTransform>();
  const auto* toRect = ImageDiamondTotal->GetNode()->GetComponent<engine::RectTransform>();
  if (!fromRect || !toRect) return;
  // The panel covers the canvas, so canvas points are its own points.
  const glm::vec2 from = fromRect->CanvasRect().Center();
  const glm::vec2 to = toRect->CanvasRect().Center();
  const glm::vec2 size = fromRect->Size();
  engine::Scene& scene = *GetScene();
  engine::TweenManager& tm = engine::TweenManager::Of(GetNode());
  for (int i = 1; i <= FLYING_COINS; ++i) {
    engine::Node* coin = scene.CreateNode("FlyingCoin", GetNode());
    auto* rect = coin->AddComponent<engine::RectTransform>();
    // With both anchors at the parent's origin, AnchoredPosition can take the canvas points
    // directly.
    rect->SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
    rect->AnchoredPosition = from;
    rect->SizeDelta = size;
    auto* image = coin->AddComponent<engine::Image>();
    image->Sprite = ImageDiamondReward->Sprite;
    image->Color = ImageDiamondReward->Color;
    // Flying coins must not catch taps meant for the buttons beneath them.
    image->RaycastTarget = false;
    coin->SetLocalScale(ImageDiamondReward->GetNode()->LocalScale() * 0.6f);
    // All coins start together but arrive one after another: with 5 coins and 1.8 seconds they
    // land at 0.36, 0.72, 1.08, 1.44 and 1.8 seconds, the last as the count ends.
    const float seconds = static_cast<float>(i) / static_cast<float>(FLYING_COINS) * duration;
    tm.LocalScale(coin, 1.0f, seconds);
    tm.To([rect] { return rect->AnchoredPosition; }, [rect](glm::vec2 p) { rect->AnchoredPosition = p; }, to, seconds,
          coin)
        .OnComplete([coin] { coin->GetScene()->Destroy(coin); });
  }
}

// Counts from the balance before the reward up to the current one, so the reward must already be
// paid. A reward of 180 over 1.8 seconds adds 100 coins per second, and a balance of 1180 counts
// up from 1000. A zero reward never enters the loop.
engine::Routine LevelFinishedPanel::CountRewards(float duration) {
  UpdateLabels();
  const GameManager* gm = GetGameManager();
  if (!gm || !gm->PlayerManager || !TextDiamondTotal || duration <= 0.0f) co_return;
  const float rate = static_cast<float>(mDiamondReward) / duration;
  const float end = static_cast<float>(gm->PlayerManager->GetTotalCoinCount());
  float shown = end - static_cast<float>(mDiamondReward);
  TextDiamondTotal->SetText(Utilities::ToCoinString(shown));
  while (end > shown) {
    co_await engine::NextFrame();
    // Scaling by the frame time keeps the count's length independent of the frame rate.
    shown += rate * GetTime().DeltaTime;
    // The last step lands on the balance, never past it.
    TextDiamondTotal->SetText(Utilities::ToCoinString(std::min(shown, end)));
  }
}

// Swaps the canvases at once but opens the panel only after FAIL_SHOW_DELAY. The fixed consolation
// replaces any computed reward, and ShowFail prints it.
void LevelFinishedPanel::OnLevelFailed() {
  mDiamondReward = FAIL_REWARD;
  Utilities::Close(SuccessCanvas);
  Utilities::Open(FailCanvas);
  // A tween, not a routine: the panel's node may still be inactive.
  engine::TweenManager::Of(GetNode()).DelayedCall(FAIL_SHOW_DELAY, [this] { ShowFail(); }).SetTarget(this);
}

void LevelFinishedPanel::ShowFail() {
  // Calls the base directly: this class's ShowPanel would recompute the reward over the
  // consolation, clear the fail state and open the success canvas.
  UIPanel::ShowPanel();
  mShowingFail = true;
  if (ButtonContinue) ButtonContinue->GetNode()->SetActive(false);
  if (ClaimMultiplierUI) ClaimMultiplierUI->Hide();
  // Set again because a ShowPanel during the delay would have swapped the canvases back.
  Utilities::Close(SuccessCanvas);
  Utilities::Open(FailCanvas);
  if (TextFailReward) TextFailReward->SetText(Plus(Utilities::ToCoinString(mDiamondReward)));
}

// Pays nothing itself. Continue becomes visible only in the branch of AnimateClaimMultiplier that
// handles the payment, so the reward is settled before this exit is offered.
void LevelFinishedPanel::Leave() {
  GameManager* gm = GetGameManager();
  if (gm && gm->SoundManager) gm->SoundManager->PlayClickSound(ClickSounds::Click);
  HidePanel();
  if (gm) gm->ResetToMainMenu();
}
