#pragma once
// What the three kinds of upgrade buttons share: the labels (name, "Lv." level,
// price, the effect now and after the purchase), the rewarded twin that offers
// the same level for a rewarded advertisement when the coins run short, and
// the "MAX" look of an upgrade that cannot go further.
#include <string>

#include "ui/CustomButton.h"

class GameManager;
namespace engine {
class RichText;
}

class UpgradeButton : public CustomButton {
 public:
  static constexpr const char* MAX_TEXT = "MAX";
  static constexpr const char* LEVEL_PREFIX = "Lv.";

  // set in the scene
  CustomButton* ButtonRewarded = nullptr;
  engine::RichText* NameText = nullptr;
  engine::RichText* CostText = nullptr;
  engine::RichText* LevelText = nullptr;
  // Current effect in red, " >> ", the effect after the purchase in green.
  engine::RichText* EffectText = nullptr;

  // Whether the rewarded twin is showing.
  bool IsRewardedShown() const;

 protected:
  GameManager* Game() const;
  void SetLabels(const std::string& name, int level, const std::string& cost, const std::string& effect);
  // Not at the maximum: interactable exactly when affordable (no grey tint),
  // the twin shown exactly when not affordable and rewards are allowed. At the
  // maximum: "MAX", no twin, not interactable.
  void ApplyInteraction(bool isMax, bool canPurchase, bool rewardedAllowed);
  // The effect now and after the purchase (UIManager::ColorizedEffectText); at
  // the maximum only the effect now, there is no "after".
  static std::string EffectLabel(bool isMax, const std::string& current, const std::string& next,
                                 const std::string& prefix, const std::string& suffix);
};
