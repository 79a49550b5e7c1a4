#pragma once
// The claim multiplier of the level finished panel: an arrow swings over five
// zones (x2, x3, x5, x3, x2 by default); Claim stops it and, after a rewarded
// advertisement, pays the reward times the zone's multiplier; No Thanks, which
// grows in only after a delay, pays the plain reward. Either way the panel
// closes and the game goes back to the main menu.
//
// The arrow moves in the fixed-step update and ignores the time scale: 0.25 s
// of rest, a linear turn to -20 degrees in 0.35 s, then back and forth between
// -20 and +20 in 0.7 s a leg, for ever. The zone follows every step.
#include <vector>

#include "core/CustomBehaviour.h"
#include "platform/tween/Sequence.h"

class CustomButton;
namespace engine {
class RectTransform;
class RichText;
}  // namespace engine

class ClaimMultiplierUI : public CustomBehaviour {
 public:
  static constexpr float ARROW_START_DELAY = 0.25f;
  static constexpr float BLOCK_POP_SECONDS = 1.0f;
  static constexpr float NO_THANKS_GROW_SECONDS = 1.0f;
  static constexpr int ZONE_COUNT = 5;

  // set in the scene
  CustomButton* ButtonClaim = nullptr;
  CustomButton* ButtonNoThanks = nullptr;
  engine::RectTransform* MultiplierArrow = nullptr;
  engine::RichText* TextClaimMultiplier = nullptr;
  // Zone 0 first: zone 0 lies at the largest angle.
  std::vector<engine::RichText*> ClaimMultiplierTexts;

  // The buttons, the remote zone values and their labels ("x2", "x3", "x5").
  void Initialize(GameManager* gameManager) override;
  // Pops the block in, hides No Thanks until its reveal, takes the panel's
  // plain reward, opens the group, enables Claim and starts the arrow.
  void Show();
  // Closes the block's group.
  void Hide();
  // The zone of the arrow's angle: 0 from 14.5, 1 from 5, 2 from -3.75,
  // 3 from -13.75 degrees, else 4; and the amount it offers.
  void CheckArrowPosition();
  // The zone of an angle already within -20..20.
  static int ZoneOf(float angle);

  void FixedUpdate() override;

  // --- state ---
  int AmountBeforeClaim() const { return mAmountBeforeClaim; }
  int AmountToClaim() const { return mAmountToClaim; }
  int LastMultiplierIndex() const { return mLastMultiplierIndex; }
  float ArrowStopPos() const { return mArrowStopPos; }
  bool IsArrowSwinging() const { return mArrowSwinging; }
  const std::vector<float>& MultiplierValues() const { return mClaimMultiplierValues; }
  float ZoneMultiplier(int zone) const;

 private:
  void RevealNoThanks();
  void StartArrow();
  void StopArrow() { mArrowSwinging = false; }
  void SetArrowAngle(float degrees);
  void OnClaimClicked();
  void OnClaimSucceeded();
  void OnClaimCancelled();
  void OnNoThanksClicked();
  void CloseAndReset();
  void PlayClick();

  std::vector<float> mClaimMultiplierValues;
  float mRotationLimit = 20.0f;
  float mMultiplierArrowAnimTime = 0.35f;
  float mArrowStopPos = 0.0f;
  int mAmountBeforeClaim = 0;
  int mAmountToClaim = 0;
  int mLastMultiplierIndex = 0;
  engine::Sequence mOpenNoThanksButtonsSequence;

  bool mArrowSwinging = false;
  double mArrowElapsed = 0.0;    // seconds since the arrow was started
  float mArrowFromAngle = 0.0f;  // where the first turn starts
};
