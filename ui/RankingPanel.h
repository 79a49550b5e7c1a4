#pragma once
// A four-place ranking board: names, coin rewards and the player's own place,
// which can pulse. Nothing in the game opens it yet; a later feature fills it
// and shows it.
#include <string>
#include <vector>

#include "platform/tween/Tween.h"
#include "ui/RankSlot.h"
#include "ui/UIPanel.h"

class RankingPanel : public UIPanel {
 public:
  static constexpr float PLAYER_PULSE_SCALE = 1.2f;
  static constexpr float PLAYER_PULSE_SECONDS = 0.25f;

  std::vector<RankSlot> RankSlots;  // set in the scene, at least four

  using UIPanel::Initialize;
  void Initialize(::UIManager* uiManager) override;
  void SetNames(const std::string& first, const std::string& second, const std::string& third,
                const std::string& fourth);
  void SetRewardCoins(int first, int second, int third, int fourth);
  // Slot i from element i; a list shorter than the board fills what it has and says so.
  void SetNames(const std::vector<std::string>& names);
  void SetRewardCoins(const std::vector<int>& rewards);
  // Highlights slot `order` (and only it); with animation the slot pulses without end.
  void SetPlayerRank(int order, bool withAnimation);
  void UpdateLabelsFromList(const std::vector<std::string>& names, const std::vector<int>& rewards, int playerOrder,
                            bool withAnimation);
  void ShowPanel() override;
  void HidePanel() override;

  bool IsPlayerPulsing() const { return mPlayerScaleTween.IsActive(); }

 private:
  engine::Tween mPlayerScaleTween;
  engine::Node* mPulsingSlot = nullptr;
};
