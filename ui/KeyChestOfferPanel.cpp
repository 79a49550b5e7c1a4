/*
 * Runs the chest offer from its opening to the handover to the next level-end panel. ShowPanel
 * writes the labels, plays one long sequence and uses up the keys; the last step of that sequence
 * brings in the No Thanks button. Claim goes through an advertisement request and ends in Claim,
 * while No Thanks goes straight on, and both finish in HidePanel. HidePanel is the one place that
 * continues the chain, so each way out must pass through it.
 */
#include "ui/KeyChestOfferPanel.h"

#include <algorithm>
#include <string>

#include "core/GameManager.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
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
}  // namespace

void KeyChestOfferPanel::Initialize(::UIManager* uiManager) {
  UIPanel::Initialize(uiManager);
  if (ButtonClaim)
    ButtonClaim->Initialize(
        uiManager, [this] { OnClaimClicked(); }, true);
  if (ButtonNoThanks)
    ButtonNoThanks->Initialize(
        uiManager, [this] { OnNoThanksClicked(); }, true);
}

// The flag is shared, so code that holds it can still read it after the panel is gone and see that
// the claim callback, which captures this, must not run.
void KeyChestOfferPanel::OnDestroy() { *mAlive = false; }

int KeyChestOfferPanel::MoneyGunStartLevel() const {
  const GameManager* gm = GetGameManager();
  return gm && gm->JsonConverter ? gm->JsonConverter->PlayerData.MoneyGunStartLevel : 0;
}

void KeyChestOfferPanel::UpdateLabels() {
  // The saved start level counts from zero and the labels from one: a saved 0 shows 1 now and 2
  // next.
  const int s = MoneyGunStartLevel() + 1;
  if (CurrentMoneyGunLevelText) CurrentMoneyGunLevelText->SetText(std::to_string(s));
  if (NextMoneyGunLevelText) NextMoneyGunLevelText->SetText(std::to_string(s + 1));
  engine::Image* gun =
      UnlockedMoneyGunImage ? UnlockedMoneyGunImage->GetNode()->GetComponent<engine::Image>() : nullptr;
  // The shown level is held inside the list: with 5 sprites, level 7 uses sprite 4. The empty test
  // has to come first, since clamping to an upper bound of -1 is not valid.
  if (gun && !GunSprites.empty())
    GunSprites[static_cast<std::size_t>(std::clamp(s, 0, static_cast<int>(GunSprites.size()) - 1))].ShowOn(gun);
}

void KeyChestOfferPanel::ShowPanel() {
  UpdateLabels();
  // Both answers switch the buttons off, so Claim must be switched on again for each new offer. No
  // Thanks starts at zero scale and waits for the end of the animation.
  if (ButtonClaim) ButtonClaim->SetInteraction(true);
  if (ButtonNoThanks) ButtonNoThanks->GetNode()->SetLocalScale(0.0f);
  UIPanel::ShowPanel();
  PlayChestAnimation();
  GameManager* gm = GetGameManager();
  if (gm && gm->PlayerManager && gm->JsonConverter && gm->JsonConverter->PlayerData.CollectedKeyCount > 2)
    gm->PlayerManager->ResetKeyCountData();
  if (gm && gm->CustomEventManager) gm->CustomEventManager->SendMoneyGunChestOfferShown(MoneyGunStartLevel() + 1);
}

void KeyChestOfferPanel::PlayChestAnimation() {
  // A sequence still running from an earlier showing would move the same nodes as the new one.
  mChestSequence.Kill();
  engine::TweenManager& tm = engine::TweenManager::Of(GetNode());
  mChestSequence = tm.CreateSequence();
  // Every piece starts where its step takes it from; hidden keys wait at triple size.
  for (engine::Image* key : KeyList) {
    if (!key) continue;
    key->SetEnabled(false);
    key->GetNode()->SetLocalScale(KEY_START_SCALE);
  }
  for (std::size_t i = 0; i < KeyList.size() && i < 3; ++i) {
    engine::Image* key = KeyList[i];
    if (!key) {
      // A missing piece leaves a pause of equal length, here and in the steps below, so the rest
      // keeps its timing.
      mChestSequence.AppendInterval(KEY_LAND_SECONDS);
      continue;
    }
    mChestSequence.AppendCallback([key] { key->SetEnabled(true); })
        .Append(tm.LocalScale(key->GetNode(), 1.0f, KEY_LAND_SECONDS).SetEase(engine::Ease::InExpo));
  }
  // The time at which the lid starts, 1.5 s with three keys. It is taken before the lid step is
  // appended, as afterwards the duration would include it.
  const float lidAt = mChestSequence.Duration(false);
  if (ChestTopOpenedImage) {
    engine::Node* open = ChestTopOpenedImage->GetNode();
    const glm::vec3 s = open->LocalScale();
    open->SetLocalScale({s.x, 0.0f, s.z});
    mChestSequence.Append(tm.LocalScaleY(open, 1.0f, LID_SECONDS));
  } else {
    mChestSequence.AppendInterval(LID_SECONDS);
  }
  mChestSequence.SetEase(engine::Ease::OutBack);
  if (ChestTopClosedImage) {
    engine::Node* closed = ChestTopClosedImage->GetNode();
    const glm::vec3 s = closed->LocalScale();
    closed->SetLocalScale({1.0f, s.y, s.z});
    // Inserted at lidAt instead of appended, so the closed lid narrows while the open one unfolds.
    mChestSequence.Insert(lidAt, tm.LocalScaleX(closed, CLOSED_LID_SCALE_X, LID_SECONDS));
  }
  if (UnlockedMoneyGunImage) {
    engine::Node* gun = UnlockedMoneyGunImage->GetNode();
    gun->SetLocalScale(0.0f);
    mChestSequence.Append(tm.LocalScale(gun, 1.0f, GUN_GROW_SECONDS).SetEase(engine::Ease::OutBack));
  } else {
    mChestSequence.AppendInterval(GUN_GROW_SECONDS);
  }
  if (MoneyGunLevelParent) {
    engine::Node* levels = MoneyGunLevelParent->GetNode();
    const glm::vec3 p = levels->LocalPosition();
    levels->SetLocalPosition({p.x, LEVELS_START_Y, p.z});
    mChestSequence.Append(tm.LocalMoveY(levels, LEVELS_END_Y, LEVELS_SLIDE_SECONDS).SetEase(engine::Ease::OutBack));
  } else {
    mChestSequence.AppendInterval(LEVELS_SLIDE_SECONDS);
  }
  // Reached after 3.5 s with three key slots: 1.5 for keys, 0.5 for the lid, 1.0 for the gun and
  // 0.5 for the levels.
  mChestSequence.AppendCallback(
      [this] { OfferButtons::OpenNoThanksButtons(ButtonNoThanks, mOpenNoThanksButtonsSequence, GetGameManager()); });
}

void KeyChestOfferPanel::OnClaimClicked() {
  OfferButtons::RequestClaim(GetGameManager(), CustomEventRwAdTypeParams::MONEY_GUN_CHEST, mAlive, [this] { Claim(); });
}

void KeyChestOfferPanel::Claim() {
  GameManager* gm = GetGameManager();
  // Both buttons go off before anything else, so a second tap cannot answer the same offer twice.
  OfferButtons::SetInteraction(ButtonClaim, ButtonNoThanks, false);
  if (Player* player = gm && gm->PlayerManager ? gm->PlayerManager->CurrentPlayer : nullptr)
    player->OnMoneyGunOfferAccepted();
  if (gm && gm->CustomEventManager) {
    gm->CustomEventManager->SendRwAdCompleted(CustomEventRwAdTypeParams::MONEY_GUN_CHEST);
    // Read after the player has accepted, and without the + 1 that the shown and No Thanks events
    // add. Moving this above the accept call could change the level reported.
    gm->CustomEventManager->SendMoneyGunChestOfferClaimed(MoneyGunStartLevel());
  }
  if (gm && gm->AdsManager) gm->AdsManager->IncreaseRwdEffectLevel(RwdEffectType::Milestone);
  HidePanel();
}

void KeyChestOfferPanel::OnNoThanksClicked() {
  GameManager* gm = GetGameManager();
  OfferButtons::SetInteraction(ButtonClaim, ButtonNoThanks, false);
  if (gm && gm->CustomEventManager)
    gm->CustomEventManager->SendMoneyGunChestOfferNoThanksTapped(MoneyGunStartLevel() + 1);
  HidePanel();
}

void KeyChestOfferPanel::HidePanel() {
  // Must be read before the base call closes the panel.
  const bool wasShown = IsShown();
  UIPanel::HidePanel();
  // Closing a panel that was not open (a restart hides every panel) hands nothing on.
  if (!wasShown || !UIManager || UIManager->IsRestarting()) return;
  UIManager->ShowLevelEndIncrementalOrNext();
}
