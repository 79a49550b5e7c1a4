/*
 * Runs the choice between a multiplied reward and the plain one. Show takes the plain amount
 * before it starts the arrow, because each arrow check multiplies that amount and stores the zone
 * and the offer. Claim stops the arrow, which freezes both, and hands over to the ads service,
 * whose callbacks pay the stored offer or give the buttons back. A paid claim and No Thanks both
 * end in CloseAndReset. Initialize has to come before Show, as it sets the button handlers and the
 * zone values.
 */
#include "ui/ClaimMultiplierUI.h"

#include <spdlog/spdlog.h>

#include <cmath>

#include "config/RemoteConfigManager.h"
#include "core/GameManager.h"
#include "core/NumberFormat.h"
#include "core/Utilities.h"
#include "platform/core/Node.h"
#include "platform/core/Time.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RichText.h"
#include "save/PlayerManager.h"
#include "services/AdsManager.h"
#include "services/CustomEventManager.h"
#include "services/CustomEventRwAdTypeParams.h"
#include "services/SoundManager.h"
#include "ui/CustomButton.h"
#include "ui/LevelFinishedPanel.h"
#include "ui/UIManager.h"

namespace {
// Lower bounds of zones 0 to 3 in degrees, each inclusive. The zones are not mirrored around 0:
// within limits of 20 degrees, zone 0 spans 5.5 and zone 4 spans 6.25.
constexpr float ZONE_0_FROM = 14.5f;
constexpr float ZONE_1_FROM = 5.0f;
constexpr float ZONE_2_FROM = -3.75f;
constexpr float ZONE_3_FROM = -13.75f;
constexpr float ANGLE_PRECISION = 1000.0f;
constexpr const char* CLAIM_PLACEMENT = Kivra::Events::CustomEventRwAdTypeParams::LEVEL_END_CLAIM;
}  // namespace

void ClaimMultiplierUI::Initialize(GameManager* gameManager) {
  CustomBehaviour::Initialize(gameManager);
  ::UIManager* ui = gameManager ? gameManager->UIManager : nullptr;
  if (ButtonClaim)
    ButtonClaim->Initialize(
        ui, [this] { OnClaimClicked(); }, true);
  if (ButtonNoThanks)
    ButtonNoThanks->Initialize(
        ui, [this] { OnNoThanksClicked(); }, true);
  // Emptied first, so that without a configuration all zones fall back to a multiplier of 1
  // instead of keeping old values.
  mClaimMultiplierValues.clear();
  if (gameManager && gameManager->RemoteConfigManager)
    mClaimMultiplierValues = gameManager->RemoteConfigManager->GetClaimMultiplierValues();
  // A short list is only logged; the labels and the offer still work through ZoneMultiplier.
  if (static_cast<int>(mClaimMultiplierValues.size()) < ZONE_COUNT)
    spdlog::error("ClaimMultiplierUI : ClaimMultiplierValues holds {} values, the arrow needs {}",
                  mClaimMultiplierValues.size(), ZONE_COUNT);
  for (std::size_t i = 0; i < ClaimMultiplierTexts.size(); ++i)
    if (ClaimMultiplierTexts[i])
      ClaimMultiplierTexts[i]->SetText("x" + NumberFormat::FormatGeneral(ZoneMultiplier(static_cast<int>(i))));
}

float ClaimMultiplierUI::ZoneMultiplier(int zone) const {
  // A short remote list pays the plain reward in the zones it lacks.
  if (zone < 0 || zone >= static_cast<int>(mClaimMultiplierValues.size())) return 1.0f;
  return mClaimMultiplierValues[static_cast<std::size_t>(zone)];
}

void ClaimMultiplierUI::Show() {
  engine::Node* node = GetNode();
  engine::TweenManager& tm = engine::TweenManager::Of(node);
  // The button's tweens are killed before the shrink, so that an earlier grow does not compete for
  // its scale.
  if (ButtonNoThanks) {
    tm.Kill(ButtonNoThanks->GetNode());
    tm.LocalScale(ButtonNoThanks->GetNode(), 0.0f, 0.01f);
  }
  tm.Kill(node);
  node->SetLocalScale(0.0f);
  // The reveal hangs on the end of this pop. With the fallback wait of 2 s, No Thanks is full size
  // 1 + 2 + 1 = 4 s after Show.
  tm.LocalScale(node, 1.0f, BLOCK_POP_SECONDS).SetEase(engine::Ease::OutBack).OnComplete([this] { RevealNoThanks(); });
  const GameManager* gm = GetGameManager();
  const auto* panel = gm && gm->UIManager ? gm->UIManager->GetPanel<LevelFinishedPanel>(Panels::Finish) : nullptr;
  // Must be set before StartArrow, whose first check already multiplies it. A missing panel makes
  // the reward 0.
  mAmountBeforeClaim = panel ? panel->GetInGameRewardedCoin() : 0;
  Utilities::Open(GetUIGroup());
  if (ButtonClaim) ButtonClaim->SetInteraction(true);
  // No Thanks stays off until its reveal, even when the block is shown again.
  if (ButtonNoThanks) ButtonNoThanks->SetInteraction(false);
  StartArrow();
}

void ClaimMultiplierUI::Hide() { Utilities::Close(GetUIGroup()); }

void ClaimMultiplierUI::RevealNoThanks() {
  if (!ButtonNoThanks) return;
  ButtonNoThanks->SetInteraction(true);
  // An earlier reveal may still be waiting; killing it restarts the wait in full and leaves one
  // grow running.
  mOpenNoThanksButtonsSequence.Kill();
  engine::Node* button = ButtonNoThanks->GetNode();
  engine::TweenManager& tm = engine::TweenManager::Of(button);
  const GameManager* gm = GetGameManager();
  const int wait = gm && gm->RemoteConfigManager ? gm->RemoteConfigManager->GetNoThanksTimer() : 2;
  mOpenNoThanksButtonsSequence = tm.CreateSequence();
  // The wait is the position of the grow within the sequence, so no separate timer is needed.
  mOpenNoThanksButtonsSequence.Insert(static_cast<float>(wait), tm.LocalScale(button, 1.0f, NO_THANKS_GROW_SECONDS));
}

// --- the arrow ---

void ClaimMultiplierUI::StartArrow() {
  if (!MultiplierArrow) return;
  engine::TweenManager::Of(MultiplierArrow->GetNode()).Kill(MultiplierArrow->GetNode());
  // The first turn interpolates straight from this angle to -20, so it has to be signed: starting
  // from 350 instead of -10 would sweep 370 degrees.
  mArrowFromAngle = Utilities::ConvertToAngle180(MultiplierArrow->GetNode()->LocalEulerAngles().z);
  mArrowElapsed = 0.0;
  mArrowSwinging = true;
  // Claim may come before the arrow's first step: the offer must already be this level's.
  CheckArrowPosition();
}

void ClaimMultiplierUI::FixedUpdate() {
  if (!mArrowSwinging || !MultiplierArrow) return;
  const engine::Time& time = GetTime();
  // Fixed steps come at the scaled rate; each stands for its share of real time.
  if (time.TimeScale <= 0.0f) return;
  // A fixed step of 0.02 s at a time scale of 0.5 counts as 0.04 s.
  mArrowElapsed += static_cast<double>(time.FixedDeltaTime) / static_cast<double>(time.TimeScale);
  // The angle is worked out from the total time and not added up step by step, so a long step
  // cannot carry the arrow past its limits.
  const double turn = mArrowElapsed - ARROW_START_DELAY;
  if (turn < 0.0) return;
  const double first = mMultiplierArrowAnimTime;
  float angle = 0.0f;
  if (turn < first) {
    const float t = static_cast<float>(turn / first);
    // Linear from the starting angle: from 0, half of the first turn gives -10.
    angle = mArrowFromAngle + (-mRotationLimit - mArrowFromAngle) * t;
  } else {
    // A leg crosses the full swing and takes twice the first turn's time. Even legs rise from -20,
    // odd ones fall from 20. At turn = 1.4, (1.4 - 0.35) / 0.7 is 1.5 legs: whole is 1, t is 0.5,
    // and the falling arrow passes 20 - 40 * 0.5 = 0.
    const double leg = 2.0 * first;
    const double legs = (turn - first) / leg;
    const double whole = std::floor(legs);
    const float t = static_cast<float>(legs - whole);
    const bool rising = static_cast<long long>(whole) % 2 == 0;
    angle = rising ? -mRotationLimit + 2.0f * mRotationLimit * t : mRotationLimit - 2.0f * mRotationLimit * t;
  }
  SetArrowAngle(angle);
  CheckArrowPosition();
}

void ClaimMultiplierUI::SetArrowAngle(float degrees) {
  if (MultiplierArrow) MultiplierArrow->GetNode()->SetLocalEulerAngles({0.0f, 0.0f, degrees});
}

// The tests go from the largest bound down, so their order matters: 10 fails the first, passes the
// second and lies in zone 1.
int ClaimMultiplierUI::ZoneOf(float angle) {
  if (angle >= ZONE_0_FROM) return 0;
  if (angle >= ZONE_1_FROM) return 1;
  if (angle >= ZONE_2_FROM) return 2;
  if (angle >= ZONE_3_FROM) return 3;
  return 4;
}

void ClaimMultiplierUI::CheckArrowPosition() {
  float angle = MultiplierArrow ? MultiplierArrow->GetNode()->LocalEulerAngles().z : 0.0f;
  // An angle read back from a rotation carries float noise (14.5 comes back as
  // 14.49999); a thousandth of a degree keeps the zone bounds where they are.
  angle = std::round(angle * ANGLE_PRECISION) / ANGLE_PRECISION;
  Utilities::ClampWithin180Angle(angle, -mRotationLimit, mRotationLimit);
  mArrowStopPos = angle;
  mLastMultiplierIndex = ZoneOf(angle);
  // The product is a float and becomes whole coins here: 35 coins at 2.5 make 87.5 before
  // truncation. The payment uses this stored value, so it matches the text.
  mAmountToClaim =
      NumberFormat::Truncate(ZoneMultiplier(mLastMultiplierIndex) * static_cast<float>(mAmountBeforeClaim));
  if (TextClaimMultiplier) TextClaimMultiplier->SetText(Utilities::ToCoinString(mAmountToClaim));
}

// --- the buttons ---

void ClaimMultiplierUI::PlayClick() {
  const GameManager* gm = GetGameManager();
  if (gm && gm->SoundManager) gm->SoundManager->PlayClickSound(ClickSounds::Click);
}

void ClaimMultiplierUI::OnClaimClicked() {
  GameManager* gm = GetGameManager();
  if (!gm) return;
  const float multiplier = ZoneMultiplier(mLastMultiplierIndex);
  if (gm->CustomEventManager) {
    gm->CustomEventManager->SendLevelEndClaimMultiplierTapped(multiplier, mAmountBeforeClaim);
    gm->CustomEventManager->SendRwAdTapped(CLAIM_PLACEMENT);
  }
  // From here no step changes the offer, so the amount paid after the advertisement is the one on
  // show at the click.
  StopArrow();
  // Both buttons stay off while the advertisement runs, so that neither a second claim nor the
  // plain reward can be taken meanwhile.
  if (ButtonClaim) ButtonClaim->SetInteraction(false);
  if (ButtonNoThanks) ButtonNoThanks->SetInteraction(false);
  PlayClick();
  // Without an ads service the claim counts as cancelled, which gives the buttons back.
  if (!gm->AdsManager) {
    OnClaimCancelled();
    return;
  }
  gm->AdsManager->ShowRewarded([this] { OnClaimSucceeded(); }, [this] { OnClaimCancelled(); });
}

void ClaimMultiplierUI::OnClaimSucceeded() {
  GameManager* gm = GetGameManager();
  if (!gm) return;
  const float multiplier = ZoneMultiplier(mLastMultiplierIndex);
  if (gm->CustomEventManager) {
    gm->CustomEventManager->SendLevelEndClaimMultiplierClaimed(multiplier, mAmountBeforeClaim);
    gm->CustomEventManager->SendRwAdCompleted(CLAIM_PLACEMENT);
  }
  // The offer already contains the plain reward, so nothing else is paid.
  if (gm->PlayerManager) gm->PlayerManager->CoinCountUpdated(mAmountToClaim);
  PlayClick();
  CloseAndReset();
  if (gm->AdsManager) gm->AdsManager->IncreaseRwdEffectLevel(RwdEffectType::IncrementalStartValue);
}

void ClaimMultiplierUI::OnClaimCancelled() {
  // The arrow stays where it stopped; Claim can be tried again at once, and No
  // Thanks grows in again after its timer so that a player without any
  // advertisement can still take the plain reward and play on.
  if (ButtonClaim) ButtonClaim->SetInteraction(true);
  if (ButtonNoThanks) {
    engine::TweenManager::Of(ButtonNoThanks->GetNode()).Kill(ButtonNoThanks->GetNode());
    // RevealNoThanks grows the button from the scale it has, so it is set to 0 here first.
    ButtonNoThanks->GetNode()->SetLocalScale(0.0f);
    RevealNoThanks();
  }
}

void ClaimMultiplierUI::OnNoThanksClicked() {
  GameManager* gm = GetGameManager();
  if (!gm) return;
  if (gm->CustomEventManager) gm->CustomEventManager->SendLevelEndClaimMultiplierNoThanksTapped(mAmountBeforeClaim);
  PlayClick();
  StopArrow();
  // Off before the payment, so that a second tap does not pay again.
  if (ButtonClaim) ButtonClaim->SetInteraction(false);
  if (ButtonNoThanks) ButtonNoThanks->SetInteraction(false);
  if (gm->PlayerManager) gm->PlayerManager->CoinCountUpdated(mAmountBeforeClaim);
  CloseAndReset();
}

void ClaimMultiplierUI::CloseAndReset() {
  GameManager* gm = GetGameManager();
  if (!gm) return;
  // A missing UI manager or panel does not hold up the return to the main menu.
  if (gm->UIManager)
    if (UIPanel* finished = gm->UIManager->GetPanel(Panels::Finish)) finished->HidePanel();
  gm->ResetToMainMenu();
}
