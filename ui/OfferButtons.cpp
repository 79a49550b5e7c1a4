/*
 * Shared behaviour for the two buttons of an offer: the decline button grows in late, and the
 * claim is paid for by a rewarded advertisement. No state is kept here; the caller owns the reveal
 * sequence and the alive flag and passes them in, and missing buttons or services are skipped.
 */
#include "ui/OfferButtons.h"

#include <spdlog/spdlog.h>

#include "config/RemoteConfigManager.h"
#include "core/GameManager.h"
#include "platform/tween/TweenManager.h"
#include "services/AdsManager.h"
#include "services/CustomEventManager.h"
#include "services/SoundManager.h"
#include "ui/CustomButton.h"

void OfferButtons::OpenNoThanksButtons(CustomButton* noThanks, engine::Sequence& reveal, const GameManager* gm) {
  if (!noThanks) return;
  noThanks->SetInteraction(true);
  // An earlier reveal still running would go on writing the scale, so it is killed before the
  // button drops to 0.
  reveal.Kill();
  engine::Node* node = noThanks->GetNode();
  node->SetLocalScale(0.0f);
  const int wait = gm && gm->RemoteConfigManager ? gm->RemoteConfigManager->GetNoThanksTimer() : 2;
  engine::TweenManager& tm = engine::TweenManager::Of(node);
  reveal = tm.CreateSequence();
  reveal.Insert(static_cast<float>(wait), tm.LocalScale(node, 1.0f, NO_THANKS_GROW_SECONDS));
}

void OfferButtons::RequestClaim(GameManager* gm, const char* placement, const std::shared_ptr<bool>& alive,
                                std::function<void()> onSuccess) {
  if (!gm) return;
  if (gm->CustomEventManager) gm->CustomEventManager->SendRwAdTapped(placement);
  if (!gm->AdsManager) {
    spdlog::error("Offer : no ads service; the rewarded claim of {} cannot be offered", placement);
    return;
  }
  // The callback holds the flag weakly, so a waiting advertisement does not keep it alive; an
  // expired flag and a false one both drop the claim.
  std::weak_ptr<bool> weak = alive;
  gm->AdsManager->ShowRewarded(
      [weak, fn = std::move(onSuccess)] {
        if (auto a = weak.lock(); a && *a && fn) fn();
      },
      nullptr);
}

void OfferButtons::SetInteraction(CustomButton* claim, CustomButton* noThanks, bool interaction) {
  if (claim) claim->SetInteraction(interaction);
  if (noThanks) noThanks->SetInteraction(interaction);
}

void OfferButtons::PlayClick(const GameManager* gm) {
  if (gm && gm->SoundManager) gm->SoundManager->PlayClickSound(ClickSounds::Click);
}
