/*
 * Drives the run's overlay from game events and forwards touches to the input manager. Initialize
 * wires the start of a run to ShowPanel, its finish or a reset to HidePanel, and coin and
 * high-score events to the methods that write those labels. ShowPanel refreshes coins, level
 * number, guide and progression bar before the base class opens the panel. The mini game pushes
 * its own values in through UpdateMiniGameDisplay, SetDisplayPoints and ShowMilestoneMessage.
 * Scene pointers may be null, and each part that is absent is skipped.
 */
#include "ui/HudPanel.h"

#include <spdlog/spdlog.h>

#include <string>

#include "core/GameManager.h"
#include "core/GameOptions.h"
#include "core/Utilities.h"
#include "level/LevelEnd.h"
#include "level/LevelManager.h"
#include "minigame/MiniGameDisplay.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RichText.h"
#include "runner/InputManager.h"
#include "save/PlayerManager.h"
#include "ui/LevelProgressionBar.h"

namespace {
constexpr float STACK_PULSE_SCALE = 1.3f;
constexpr float STACK_PULSE_SECONDS = 0.15f;
}  // namespace

void HudPanel::Initialize(::UIManager* uiManager) {
  UIPanel::Initialize(uiManager);
  GameManager* gm = GetGameManager();
  // The same condition guards the bar in ShowPanel, so the bar is only filled there when the
  // option also had it initialised here. Keep the two in step.
  if (LevelProgressionBar && gm && gm->GameOptions && gm->GameOptions->UseLevelProgressionBar)
    LevelProgressionBar->Initialize(gm);
  if (MiniGameDisplay && gm) {
    MiniGameDisplay->Initialize(gm);
    // The level activated at start-up gave its marks before the display could place them.
    MiniGameDisplay->SetPoints(mAveragePoint, mBestPoint);
  }
  // Dropping the old handlers first lets Initialize run again without a second set, which would
  // show or pulse everything twice per event.
  mSubscriptions.Clear();
  if (!gm) return;
  mSubscriptions += gm->OnStartGame.Subscribe([this] { ShowPanel(); });
  mSubscriptions += gm->OnGameFinished.Subscribe([this] { HidePanel(); });
  mSubscriptions += gm->OnResetToMainMenu.Subscribe([this] { HidePanel(); });
  if (gm->PlayerManager)
    mSubscriptions += gm->PlayerManager->OnCoinCountChanged.Subscribe([this](int) { UpdateCoinLabel(); });
  // The level-end track is made by the level manager's start-up, before the UI's.
  if (gm->LevelManager && gm->LevelManager->LevelEndObject)
    mSubscriptions += gm->LevelManager->LevelEndObject->OnNewHighScore.Subscribe(
        [this](int stepNumber) { ShowNewHighScoreMessage(stepNumber); });
}

void HudPanel::UpdateCoinLabel() {
  const GameManager* gm = GetGameManager();
  if (!CoinCount || !gm || !gm->PlayerManager) return;
  CoinCount->SetText(Utilities::ToCoinString(gm->PlayerManager->GetTotalCoinCount()));
  Utilities::ScaleUpDownAnimation(CoinCount->GetNode());
}

// Everything is written before the base call, so the panel opens with this run's values and not
// with those of the last one.
void HudPanel::ShowPanel() {
  const GameManager* gm = GetGameManager();
  UpdateCoinLabel();
  if (LevelNumber && gm && gm->LevelManager)
    LevelNumber->SetText("LEVEL " + std::to_string(gm->LevelManager->CurrentLevelNumber));
  ActivateGuide();
  if (LevelProgressionBar && gm && gm->GameOptions && gm->GameOptions->UseLevelProgressionBar)
    LevelProgressionBar->FillAmount(0.0f);
  UIPanel::ShowPanel();
}

void HudPanel::ActivateGuide() {
  for (engine::Node* guide : SwipeGuides)
    if (guide) guide->SetActive(false);
  // The enum value is the list index. A value past the end of the list, or an empty slot, shows no
  // guide at all, because the loop above has already switched every one off.
  const auto index = static_cast<std::size_t>(GuideType);
  if (index < SwipeGuides.size() && SwipeGuides[index]) SwipeGuides[index]->SetActive(true);
}

// Runs on each accepted touch; the ActiveSelf test makes every call after the first do nothing
// until ActivateGuide shows the guide again.
void HudPanel::CloseGuide() {
  const auto index = static_cast<std::size_t>(GuideType);
  if (index < SwipeGuides.size() && SwipeGuides[index] && SwipeGuides[index]->ActiveSelf())
    SwipeGuides[index]->SetActive(false);
}

void HudPanel::UpdateMiniGameDisplay(float ratio, std::string_view ratioText, int stackedCoin) {
  if (MiniGameBarImage) MiniGameBarImage->SetFillAmount(ratio);
  if (MiniGameBarText) MiniGameBarText->SetText(ratioText);
  if (!MiniGameStackedCoinText) return;
  // Full digits: the stack is counted coin by coin.
  std::string text(1, '$');
  text += std::to_string(stackedCoin);
  MiniGameStackedCoinText->SetText(text);
  if (mMiniGameTextAnim) return;
  mMiniGameTextAnim = true;
  engine::Node* label = MiniGameStackedCoinText->GetNode();
  // Two yoyo loops make one pulse: up to 1.3 in 0.15 s and back in another 0.15 s, so the label
  // ends at the scale it started from.
  engine::TweenManager::Of(label)
      .LocalScale(label, STACK_PULSE_SCALE, STACK_PULSE_SECONDS)
      .SetLoops(2, engine::LoopType::Yoyo);
}

void HudPanel::SetDisplayPoints(float averageValue, float bestValue) {
  mAveragePoint = averageValue;
  mBestPoint = bestValue;
  if (MiniGameDisplay) MiniGameDisplay->SetPoints(averageValue, bestValue);
}

const char* HudPanel::MilestoneMessageText(MilestoneStatus status) {
  switch (status) {
    case MilestoneStatus::BestPerformance:
      return BEST_PERFORMANCE_TEXT;
    case MilestoneStatus::OverAverage:
      return OVER_AVERAGE_TEXT;
    default:
      return BELOW_AVERAGE_TEXT;
  }
}

void HudPanel::ShowMilestoneMessage(MilestoneStatus status) {
  for (engine::Node* n : {BelowAverage, OverAverage, BestPerformance})
    if (n) n->SetActive(false);
  // A status that is neither of the two named ones falls to BelowAverage, as the default case of
  // MilestoneMessageText does; a new status needs a branch in both.
  engine::Node* shown = status == MilestoneStatus::BestPerformance ? BestPerformance
                        : status == MilestoneStatus::OverAverage   ? OverAverage
                                                                   : BelowAverage;
  if (shown) shown->SetActive(true);
  spdlog::info("HudPanel : milestone message \"{}\"", MilestoneMessageText(status));
  if (!MilestoneMessageBg) return;
  engine::Node* bg = MilestoneMessageBg;
  engine::TweenManager& tm = engine::TweenManager::Of(bg);
  bg->SetActive(true);
  bg->SetLocalScale(0.0f);
  // The message lasts 2 s in all: 0.25 growing from zero, 1.6 standing, 0.15 shrinking. The
  // closing callback then switches the node off.
  tm.CreateSequence()
      .Append(tm.LocalScale(bg, 1.0f, 0.25f))
      .AppendInterval(1.6f)
      .Append(tm.LocalScale(bg, 0.0f, 0.15f))
      .AppendCallback([bg] { bg->SetActive(false); });
}

void HudPanel::ShowNewHighScoreMessage(int meterAmount) {
  // Steps become metres here: step 5 reads "60m" at 12 metres per step. The text is set even when
  // there is no background to animate.
  if (HighScoreMeterText) HighScoreMeterText->SetText(std::to_string(meterAmount * METERS_PER_STEP) + "m");
  if (!HighScoreMessageBg) return;
  engine::Node* bg = HighScoreMessageBg;
  engine::TweenManager& tm = engine::TweenManager::Of(bg);
  bg->SetActive(true);
  bg->SetLocalScale(0.0f);
  tm.CreateSequence()
      .Append(tm.LocalScale(bg, 1.0f, 0.12f))
      .AppendInterval(1.8f)
      .Append(tm.LocalScale(bg, 0.0f, 0.08f))
      .AppendCallback([bg] { bg->SetActive(false); });
}

void HudPanel::OnPointerDown(const engine::PointerEventData& eventData) {
  const GameManager* gm = GetGameManager();
  // While input is not interactable the touch is dropped whole, so the guide stays up until a
  // touch that really counts.
  if (!gm || !gm->InputManager || !gm->InputManager->Interactable) return;
  gm->InputManager->Touched(eventData);
  CloseGuide();
}

void HudPanel::OnPointerUp(const engine::PointerEventData& eventData) {
  // Unlike the press, the release does not ask for Interactable: a touch that began before input
  // was switched off must still be ended.
  if (const GameManager* gm = GetGameManager(); gm && gm->InputManager) gm->InputManager->TouchEnd(eventData);
}
