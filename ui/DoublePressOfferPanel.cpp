/*
 * Runs the offer of the double press booster. Showing it starts the machine picture bobbing and
 * reports the offer; the player then either claims, which goes through OfferButtons and comes back
 * to Claim, or declines, which asks for an interstitial. Both ways end in HidePanel, which stops
 * the bob and brings the main menu back.
 */
#include "ui/DoublePressOfferPanel.h"

#include "core/GameManager.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "progression/BoosterBase.h"
#include "progression/BoosterManager.h"
#include "services/AdsManager.h"
#include "services/CustomEventManager.h"
#include "services/CustomEventRwAdTypeParams.h"
#include "ui/CustomButton.h"
#include "ui/OfferButtons.h"
#include "ui/UIManager.h"

namespace {
using Kivra::Events::CustomEventRwAdTypeParams;

// Null when the game manager or the booster manager is missing, so callers test the result before
// using it.
BoosterBase* DoublePress(const GameManager* gm) {
  return gm && gm->BoosterManager ? gm->BoosterManager->GetBooster(BoosterTypes::DoublePress) : nullptr;
}
}  // namespace

void DoublePressOfferPanel::Initialize(::UIManager* uiManager) {
  UIPanel::Initialize(uiManager);
  if (ButtonClaim)
    ButtonClaim->Initialize(
        uiManager, [this] { OnClaimClicked(); }, true);
  if (ButtonNoThanks)
    ButtonNoThanks->Initialize(
        uiManager, [this] { OnNoThanksClicked(); }, true);
  // Taken once at set-up, before any bob has moved the picture; Bob measures from it every time.
  if (engine::RectTransform* rect = mPressMachine ? mPressMachine->GetRectTransform() : nullptr)
    mDefaultYPosition = rect->AnchoredPosition;
}

// The flag is shared with the claim request, which can outlive this panel; its callback captures
// this.
void DoublePressOfferPanel::OnDestroy() { *mAlive = false; }

void DoublePressOfferPanel::ShowPanel() {
  GameManager* gm = GetGameManager();
  OfferButtons::OpenNoThanksButtons(ButtonNoThanks, mOpenNoThanksButtonsSequence, gm);
  // Claim and OnNoThanksClicked switch the buttons off on closing, so a second showing has to
  // switch this one on again.
  if (ButtonClaim) ButtonClaim->SetInteraction(true);
  if (ButtonNoThanks) ButtonNoThanks->GetNode()->SetLocalScale(0.0f);
  UIPanel::ShowPanel();
  Bob();
  if (BoosterBase* booster = DoublePress(gm)) booster->OfferShowed();
  if (gm && gm->CustomEventManager) gm->CustomEventManager->SendDoublePressOfferShown();
}

void DoublePressOfferPanel::Bob() {
  mPressMachineTween.Kill();
  engine::RectTransform* rect = mPressMachine ? mPressMachine->GetRectTransform() : nullptr;
  if (!rect) return;
  // A killed tween leaves the picture wherever it was; without this reset the next bob would start
  // from that offset and swing over a shorter or longer range.
  rect->AnchoredPosition = mDefaultYPosition;
  // Runs between the stored y and BOB_HEIGHT above it; from a y of 100 the far end is 100 +
  // BOB_HEIGHT. A loop count of -1 repeats without end, so HidePanel must kill it.
  mPressMachineTween =
      engine::TweenManager::Of(rect->GetNode())
          .To([rect] { return rect->AnchoredPosition.y; }, [rect](float y) { rect->AnchoredPosition.y = y; },
              mDefaultYPosition.y + BOB_HEIGHT, BOB_SECONDS, rect)
          .SetEase(engine::Ease::InOutQuad)
          .SetLoops(-1, engine::LoopType::Yoyo);
}

void DoublePressOfferPanel::OnClaimClicked() {
  // Nothing is granted here; the booster starts when the request calls Claim.
  OfferButtons::RequestClaim(GetGameManager(), CustomEventRwAdTypeParams::DOUBLE_PRESS_OFFER, mAlive,
                             [this] { Claim(); });
}

void DoublePressOfferPanel::Claim() {
  GameManager* gm = GetGameManager();
  if (BoosterBase* booster = DoublePress(gm)) booster->Activate();
  // Off before hiding, so a further tap on either button is ignored by CustomButton.
  OfferButtons::SetInteraction(ButtonClaim, ButtonNoThanks, false);
  HidePanel();
  if (gm && gm->CustomEventManager) {
    gm->CustomEventManager->SendDoublePressOfferClaimed();
    gm->CustomEventManager->SendRwAdCompleted(CustomEventRwAdTypeParams::DOUBLE_PRESS_OFFER);
  }
}

void DoublePressOfferPanel::OnNoThanksClicked() {
  GameManager* gm = GetGameManager();
  if (gm && gm->AdsManager) gm->AdsManager->ShowInterstitial();
  OfferButtons::SetInteraction(ButtonClaim, ButtonNoThanks, false);
  HidePanel();
  if (gm && gm->CustomEventManager) gm->CustomEventManager->SendDoublePressOfferNoThanksTapped();
}

void DoublePressOfferPanel::HidePanel() {
  mPressMachineTween.Kill();
  // Read before the base call hides the panel; hiding a panel that wasn't shown must not open the
  // main menu.
  const bool wasShown = IsShown();
  UIPanel::HidePanel();
  // During a restart the menu is left to others.
  if (!wasShown || !UIManager || UIManager->IsRestarting()) return;
  if (UIPanel* menu = UIManager->GetPanel(Panels::MainMenu)) menu->ShowPanel();
}
