/*
 * Runs the machine offer from opening to its answer. ShowPanel saves a flag that the offer is
 * open; Claim and Lost clear it, tell the player's machine the outcome, report the event and hide
 * the panel. Claim is reached through the ad request, Lost directly from its button. HidePanel
 * then passes control to the level finished panel, so both answers continue the same flow.
 */
#include "ui/NewMachineOfferPanel.h"

#include <cmath>
#include <string>

#include "config/RemoteConfigManager.h"
#include "core/GameManager.h"
#include "core/NumberFormat.h"
#include "machine/Machine.h"
#include "platform/ui/Image.h"
#include "platform/ui/RichText.h"
#include "runner/Player.h"
#include "save/JsonConverter.h"
#include "save/PlayerManager.h"
#include "services/AdsManager.h"
#include "services/CustomEventManager.h"
#include "services/CustomEventRwAdTypeParams.h"
#include "ui/CustomButton.h"
#include "ui/LevelFinishedPanel.h"
#include "ui/OfferButtons.h"
#include "ui/UIManager.h"

namespace {
using Kivra::Events::CustomEventRwAdTypeParams;

Machine* PlayerMachine(const GameManager* gm) {
  const Player* player = gm && gm->PlayerManager ? gm->PlayerManager->CurrentPlayer : nullptr;
  return player ? player->Machine : nullptr;
}
}  // namespace

void NewMachineOfferPanel::Initialize(::UIManager* uiManager) {
  UIPanel::Initialize(uiManager);
  if (ButtonClaim)
    ButtonClaim->Initialize(
        uiManager, [this] { OnClaimClicked(); }, true);
  if (ButtonNoThanks)
    ButtonNoThanks->Initialize(
        uiManager, [this] { Lost(); }, true);
  GameManager* gm = GetGameManager();
  if (!gm || !gm->JsonConverter) return;
  // The flag is still set only if neither Claim nor Lost ran after the offer was saved as open.
  if (gm->JsonConverter->PlayerData.MachineOfferShown) {
    // The game stopped while the offer was open: it counts as refused.
    ForgetOffer();
    if (Machine* machine = PlayerMachine(gm)) machine->RejectNewMachine();
  }
}

// The ad request holds the same shared flag, so a reply that comes after the panel is gone can be
// recognized before Claim touches it.
void NewMachineOfferPanel::OnDestroy() { *mAlive = false; }

// Claim, Lost and the start-up check all close the saved offer here; the write happens at once, so
// the next start does not refuse an answered offer again.
void NewMachineOfferPanel::ForgetOffer() {
  GameManager* gm = GetGameManager();
  if (!gm || !gm->JsonConverter) return;
  gm->JsonConverter->PlayerData.MachineOfferShown = false;
  gm->JsonConverter->PlayerData.MachineOfferLastFillRatio = 0.0f;
  gm->JsonConverter->SavePlayerData();
}

void NewMachineOfferPanel::SetOfferImages(const PanelSprite& machineIcon, const PanelSprite& machineBg) {
  machineBg.ShowOn(BgImage);
  machineIcon.ShowOn(FilledImage);
}

void NewMachineOfferPanel::UpdateLabels() {
  const GameManager* gm = GetGameManager();
  if (RatioText) RatioText->SetText("100%");
  if (!gm || !gm->JsonConverter || !gm->RemoteConfigManager) return;
  const PlayerData& data = gm->JsonConverter->PlayerData;
  const RemoteConfigManager& config = *gm->RemoteConfigManager;
  const int u = data.MachineUpgradeLevel;

  const float r = config.GetNewMachinePressRateRatio();
  if (RateChangeObj) RateChangeObj->SetActive(r != 0.0f);
  if (r != 0.0f && RateChangeText) {
    // The rate grows in proportion to the upgrade level: with r = 0.25 and level 2 the text goes
    // from 50 to 75 percent. A ratio of 0 hides the block instead.
    const int current = NumberFormat::Floor(r * static_cast<float>(u) * 100.0f);
    const int target = NumberFormat::Floor(r * static_cast<float>(u + 1) * 100.0f);
    RateChangeText->SetText(
        ::UIManager::ColorizedEffectText(std::to_string(current), std::to_string(target), "+", "%"));
  }

  // The current upgrade level indexes the list of added rows. With {0, 1}, level 0 hides the
  // block, while level 1 and a length of 3 show the step from 3 to 4.
  const std::vector<int>& parts = config.GeNewMachineNewPartList();
  // A machine past the end of the list brings no row.
  const int p = u >= 0 && static_cast<std::size_t>(u) < parts.size() ? parts[static_cast<std::size_t>(u)] : 0;
  if (PartChangeObj) PartChangeObj->SetActive(p != 0);
  if (p != 0 && PartChangeText)
    PartChangeText->SetText(::UIManager::ColorizedEffectText(std::to_string(data.MachineLengthLevel),
                                                             std::to_string(data.MachineLengthLevel + p), "+", ""));
}

void NewMachineOfferPanel::ShowPanel() {
  UpdateLabels();
  GameManager* gm = GetGameManager();
  OfferButtons::OpenNoThanksButtons(ButtonNoThanks, mOpenNoThanksButtonsSequence, gm);
  // Claim and Lost both leave the buttons disabled, so each opening has to enable this one again.
  if (ButtonClaim) ButtonClaim->SetInteraction(true);
  if (FilledImage) FilledImage->SetFillAmount(1.0f);
  if (gm && gm->JsonConverter) {
    // Saved before the panel appears, so a stop at any later moment is seen by Initialize. The
    // fill ratio goes back to 0 because the next machine's progress starts empty.
    gm->JsonConverter->PlayerData.MachineOfferShown = true;
    gm->JsonConverter->PlayerData.MachineOfferLastFillRatio = 0.0f;
    gm->JsonConverter->SavePlayerData();
  }
  UIPanel::ShowPanel();
  if (gm && gm->CustomEventManager && gm->JsonConverter)
    gm->CustomEventManager->SendNewMachineOfferShown(gm->JsonConverter->PlayerData.MachineUpgradeLevel,
                                                     gm->JsonConverter->PlayerData.LastShownMachineNumber);
}

void NewMachineOfferPanel::OnClaimClicked() {
  OfferButtons::RequestClaim(GetGameManager(), CustomEventRwAdTypeParams::NEW_MACHINE_OFFER, mAlive,
                             [this] { Claim(); });
}

void NewMachineOfferPanel::Claim() {
  GameManager* gm = GetGameManager();
  ForgetOffer();
  // The events below read the upgrade level after this call, so they report whatever the machine
  // has made of it.
  if (Machine* machine = PlayerMachine(gm)) machine->AcceptNewMachine();
  // Locks both buttons so that another tap during the closing cannot answer the offer twice.
  OfferButtons::SetInteraction(ButtonClaim, ButtonNoThanks, false);
  if (gm && gm->CustomEventManager) {
    gm->CustomEventManager->SendRwAdCompleted(CustomEventRwAdTypeParams::NEW_MACHINE_OFFER);
    if (gm->JsonConverter)
      gm->CustomEventManager->SendNewMachineOfferClaimed(gm->JsonConverter->PlayerData.MachineUpgradeLevel,
                                                         gm->JsonConverter->PlayerData.LastShownMachineNumber);
  }
  if (gm && gm->AdsManager) {
    gm->AdsManager->IncreaseRwdEffectLevel(RwdEffectType::Gate);
    gm->AdsManager->IncreaseRwdEffectLevel(RwdEffectType::Milestone);
    gm->AdsManager->ActivateGateBaseBoost();
  }
  HidePanel();
}

void NewMachineOfferPanel::Lost() {
  GameManager* gm = GetGameManager();
  ForgetOffer();
  // The refusal reaches the machine before the panel closes, so the flow that HidePanel continues
  // already sees the outcome.
  if (Machine* machine = PlayerMachine(gm)) machine->RejectNewMachine();
  OfferButtons::SetInteraction(ButtonClaim, ButtonNoThanks, false);
  if (gm && gm->CustomEventManager && gm->JsonConverter)
    gm->CustomEventManager->SendNewMachineOfferNoThanksTapped(gm->JsonConverter->PlayerData.MachineUpgradeLevel,
                                                              gm->JsonConverter->PlayerData.LastShownMachineNumber);
  HidePanel();
}

void NewMachineOfferPanel::HidePanel() {
  // Read before the base call, which ends the shown state that decides whether the flow goes on.
  const bool wasShown = IsShown();
  UIPanel::HidePanel();
  // Closing a panel that was not open (a restart hides every panel) hands nothing on.
  if (!wasShown || !UIManager || UIManager->IsRestarting()) return;
  if (auto* finished = UIManager->GetPanel<LevelFinishedPanel>(Panels::Finish)) finished->AnimateClaimMultiplier();
}
