/*
 * Builds one sequence at start-up and uses it in both directions: forwards to bring in the cards,
 * backdrop and Play button, backwards to send them off. Play rewinds it and, after a delay, closes
 * the page and starts the run.
 */
#include "ui/TutorialPanel.h"

#include "core/GameManager.h"
#include "core/Utilities.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "ui/CustomButton.h"
#include "ui/UIManager.h"

namespace {

engine::Tween MoveY(engine::TweenManager& tm, engine::RectTransform* rect, float from, float to, float seconds) {
  // The start position is written at once, not when the tween's turn comes, so a card that starts
  // late already waits there.
  rect->AnchoredPosition.y = from;
  return tm
      .To([rect] { return rect->AnchoredPosition.y; }, [rect](float y) { rect->AnchoredPosition.y = y; }, to, seconds,
          rect)
      .SetEase(engine::Ease::OutExpo);
}

}  // namespace

void TutorialPanel::Initialize(::UIManager* uiManager) {
  UIPanel::Initialize(uiManager);
  if (ButtonPlay)
    ButtonPlay->Initialize(
        uiManager, [this] { OnPlayClicked(); }, true);
  mFadeSequence.Kill();
  engine::TweenManager& tm = engine::TweenManager::Of(GetNode());
  mFadeSequence = tm.CreateSequence();
  // One index reads all three position and time lists but only the first is checked for length, so
  // keep them equally long. Cards beyond the lists are not animated.
  for (std::size_t i = 0; i < Steps.size() && i < mStepsInitialPosList.size(); ++i)
    if (Steps[i])
      mFadeSequence.Insert(mStepsStartTimes[i],
                           MoveY(tm, Steps[i], mStepsInitialPosList[i], mStepsTargetPosList[i], MOVE_SECONDS));
  if (engine::Image* backdrop = GetImage()) {
    Utilities::SetTransparecy(backdrop, 0.0f);
    mFadeSequence.Insert(FADE_AT, tm.To([backdrop] { return backdrop->Color.a; },
                                        [backdrop](float a) { Utilities::SetTransparecy(backdrop, a); }, FADE_ALPHA,
                                        FADE_SECONDS, backdrop));
  }
  if (engine::RectTransform* play = ButtonPlay ? ButtonPlay->RectTransform() : nullptr)
    mFadeSequence.Insert(PLAY_AT, MoveY(tm, play, mButtonPlayInitialPos, mButtonPlayTargetPos, MOVE_SECONDS));
  // A finished sequence must survive, or OnPlayClicked would have nothing to rewind.
  mFadeSequence.SetAutoKill(false);
  mFadeSequence.Pause();
}

void TutorialPanel::ShowPanel() {
  UIPanel::ShowPanel();
  mFadeSequence.PlayForward();
}

void TutorialPanel::HidePanel() { Utilities::Close(GetUIGroup()); }

void TutorialPanel::OnPlayClicked() {
  mFadeSequence.PlayBackwards();
  // Another tap during the wait restarts it, so the run starts once.
  mStartCall.Kill();
  // The full sequence lasts 0.85 s (the button starts at 0.45 and moves for 0.4), so after 0.8 s
  // the rewind is almost through.
  mStartCall = engine::TweenManager::Of(GetNode()).DelayedCall(START_DELAY, [this] {
    HidePanel();
    GameManager* gm = GetGameManager();
    if (!gm) return;
    // The tutorial covers the main menu; the run must not start under it.
    if (UIManager)
      if (UIPanel* menu = UIManager->GetPanel(Panels::MainMenu); menu && menu->IsShown()) menu->HidePanel();
    gm->StartGame();
  });
}
