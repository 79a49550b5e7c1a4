#pragma once
// What the offer panels (new machine, new pipe, double press, key chest) share:
// the No Thanks button that grows in after "NoThanksTimer" seconds, the Claim
// that goes through a rewarded advertisement, and switching both buttons.
#include <functional>
#include <memory>

#include "platform/tween/Sequence.h"

class CustomButton;
class GameManager;

class OfferButtons {
 public:
  OfferButtons() = delete;

  static constexpr float NO_THANKS_GROW_SECONDS = 1.0f;

  // Interactable again; the running reveal is killed, the button drops to scale 0
  // and grows back to 1 over a second, starting "NoThanksTimer" seconds from now.
  static void OpenNoThanksButtons(CustomButton* noThanks, engine::Sequence& reveal, const GameManager* gm);
  // Reports the tap of this placement, then asks for a rewarded advertisement;
  // onSuccess runs once it was watched, unless `alive` has gone false by then
  // (the panel was destroyed while the advertisement ran). Without an
  // advertisement the ads service says so and nothing else happens.
  static void RequestClaim(GameManager* gm, const char* placement, const std::shared_ptr<bool>& alive,
                           std::function<void()> onSuccess);
  static void SetInteraction(CustomButton* claim, CustomButton* noThanks, bool interaction);
  static void PlayClick(const GameManager* gm);
};
