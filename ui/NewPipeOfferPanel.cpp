/*
 * Presents the next pipe beside the current one and settles the offer. Both sides are derived from
 * the saved pipe level when the panel opens. Claim, reached through the ad request, and Lost, from
 * the other button, pass the answer to the player, report it and hide the panel. HidePanel then
 * lets the UI manager go on to the key chest offer or the step after it. Unlike the machine offer,
 * no open state is saved here.
 */
#include "ui/NewPipeOfferPanel.h"

#include <string>

#include "config/RemoteConfigManager.h"
#include "core/GameManager.h"
#include "core/NumberFormat.h"
#include "platform/ui/RichText.h"
#include "runner/Player.h"
#include "save/JsonConverter.h"
#include "save/PlayerManager.h"
#include "services/AdsManager.h"
#include "services/CustomEventManager.h"
#include "services/CustomEventRwAdTypeParams.h"
#include "ui/CustomButton.h"
#include "ui/OfferButtons.h"
#include "ui/UIManager.h"

namespace {
using Kivra::Events::CustomEventRwAdTypeParams;

Player* CurrentPlayer(const GameManager* gm) {
  return gm && gm->PlayerManager ? gm->PlayerManager->CurrentPlayer : nullptr;
}

// Without save data the level is 0, the first pipe.
int PipeLevel(const GameManager* gm) {
  return gm && gm->JsonConverter ? gm->JsonConverter->PlayerData.PipeObjectLevel : 0;
}
}  // namespace

void NewPipeOfferPanel::Initialize(::UIManager* uiManager) {
  UIPanel::Initialize(uiManager);
  const GameManager* gm = GetGameManager();
  if (gm && gm->RemoteConfigManager) {
    const std::vector<int>& order = gm->RemoteConfigManager->GetNewPiperOfferOrder();
    // Pipe numbers are 1-based; a level the order does not name keeps the scene's picture.
    for (std::size_t i = 0; i + 1 < PipeSprites.size() && i < order.size(); ++i) {
      const int look = order[i] - 1;
      if (look >= 0 && static_cast<std::size_t>(look) < DefaultPipeSprites.size())
        PipeSprites[i + 1] = DefaultPipeSprites[static_cast<std::size_t>(look)];
    }
  }
  if (ButtonClaim)
    ButtonClaim->Initialize(
        uiManager, [this] { OnClaimClicked(); }, true);
  if (ButtonNoThanks)
    ButtonNoThanks->Initialize(
        uiManager, [this] { Lost(); }, true);
}

// Shared with the ad request, which can outlast the panel; a late reply can then tell that Claim
// must not run.
void NewPipeOfferPanel::OnDestroy() { *mAlive = false; }

void NewPipeOfferPanel::UpdateLabels() {
  const GameManager* gm = GetGameManager();
  const int n = PipeLevel(gm);
  const float e = gm && gm->RemoteConfigManager ? gm->RemoteConfigManager->GetNewPipeMoneyEffectRatio() : 0.0f;
  // Past the last picture, the image simply keeps what it showed before.
  auto show = [this](int index, engine::Image* image) {
    if (index >= 0 && static_cast<std::size_t>(index) < PipeSprites.size())
      PipeSprites[static_cast<std::size_t>(index)].ShowOn(image);
  };
  show(n, mImageCurrent);
  show(n + 1, mImageNext);
  // Saved levels are 0-based and the labels 1-based, so saved level 2 reads as Level 3 and Level
  // 4.
  if (mTextCurrentLevel) mTextCurrentLevel->SetText("Level " + std::to_string(n + 1));
  if (mTextNextLevel) mTextNextLevel->SetText("Level " + std::to_string(n + 2));
  // The effect is the ratio times 100 per level: with a ratio of 0.01, level 2 shows x2.0 and the
  // next one x3.0.
  const float hundred = 100.0f * static_cast<float>(n);
  if (mTextCurrentEffect) mTextCurrentEffect->SetText("x" + NumberFormat::FormatFixed(e * hundred, 1));
  if (mTextNextEffect) mTextNextEffect->SetText("x" + NumberFormat::FormatFixed(e * (hundred + 100.0f), 1));
}

void NewPipeOfferPanel::ShowPanel() {
  UpdateLabels();
  GameManager* gm = GetGameManager();
  OfferButtons::OpenNoThanksButtons(ButtonNoThanks, mOpenNoThanksButtonsSequence, gm);
  // Undoes the lock that Claim or Lost left behind at the previous offer.
  if (ButtonClaim) ButtonClaim->SetInteraction(true);
  UIPanel::ShowPanel();
  if (gm && gm->CustomEventManager) gm->CustomEventManager->SendNewPipeOfferShown(PipeLevel(gm));
}

void NewPipeOfferPanel::OnClaimClicked() {
  OfferButtons::RequestClaim(GetGameManager(), CustomEventRwAdTypeParams::NEW_PIPE, mAlive, [this] { Claim(); });
}

void NewPipeOfferPanel::Claim() {
  GameManager* gm = GetGameManager();
  // The player takes the pipe first, so the claimed event reads the pipe level after this call,
  // whereas the shown event read it before.
  if (Player* player = CurrentPlayer(gm)) player->OnPipeOfferAccepted();
  OfferButtons::SetInteraction(ButtonClaim, ButtonNoThanks, false);
  if (gm && gm->CustomEventManager) {
    gm->CustomEventManager->SendRwAdCompleted(CustomEventRwAdTypeParams::NEW_PIPE);
    gm->CustomEventManager->SendNewPipeOfferClaimed(PipeLevel(gm));
  }
  if (gm && gm->AdsManager) gm->AdsManager->IncreaseRwdEffectLevel(RwdEffectType::Milestone);
  HidePanel();
}

void NewPipeOfferPanel::Lost() {
  GameManager* gm = GetGameManager();
  // The refusal is also delivered before the event and the hiding, so the next step starts with
  // the offer settled.
  if (Player* player = CurrentPlayer(gm)) player->OnPipeOfferRejected();
  OfferButtons::SetInteraction(ButtonClaim, ButtonNoThanks, false);
  if (gm && gm->CustomEventManager) gm->CustomEventManager->SendNewPipeOfferNoThanksTapped(PipeLevel(gm));
  HidePanel();
}

void NewPipeOfferPanel::HidePanel() {
  // Must be taken before the base call hides the panel, or the check below could not tell an open
  // panel from a closed one.
  const bool wasShown = IsShown();
  UIPanel::HidePanel();
  // Closing a panel that was not open (a restart hides every panel) hands nothing on.
  if (!wasShown || !UIManager || UIManager->IsRestarting()) return;
  UIManager->ShowKeyChestOfferOrNext();
}
