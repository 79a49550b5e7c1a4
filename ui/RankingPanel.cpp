/*
 * Fills the places of a ranking board and marks the player's own. The overloads with four values
 * pass on to the list versions, and UpdateLabelsFromList sets names, rewards and rank in one call.
 * The slot that pulses is remembered, so a later rank change can undo its scaling.
 */
#include "ui/RankingPanel.h"

#include <spdlog/spdlog.h>

#include "core/Utilities.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/RichText.h"

void RankingPanel::Initialize(::UIManager* uiManager) { UIPanel::Initialize(uiManager); }

void RankingPanel::SetNames(const std::string& first, const std::string& second, const std::string& third,
                            const std::string& fourth) {
  SetNames(std::vector<std::string>{first, second, third, fourth});
}

void RankingPanel::SetRewardCoins(int first, int second, int third, int fourth) {
  SetRewardCoins(std::vector<int>{first, second, third, fourth});
}

void RankingPanel::SetNames(const std::vector<std::string>& names) {
  if (names.size() < RankSlots.size())
    spdlog::error("RankingPanel : {} names for {} places; the places after them keep their names", names.size(),
                  RankSlots.size());
  // Stops at the shorter of the two lengths; names beyond the last slot are dropped without a
  // message.
  for (std::size_t i = 0; i < RankSlots.size() && i < names.size(); ++i)
    if (RankSlots[i].Name) RankSlots[i].Name->SetText(names[i]);
}

void RankingPanel::SetRewardCoins(const std::vector<int>& rewards) {
  if (rewards.size() < RankSlots.size())
    spdlog::error("RankingPanel : {} rewards for {} places; the places after them keep their rewards", rewards.size(),
                  RankSlots.size());
  for (std::size_t i = 0; i < RankSlots.size() && i < rewards.size(); ++i)
    if (RankSlots[i].Coin) RankSlots[i].Coin->SetText(std::to_string(rewards[i]));
}

void RankingPanel::SetPlayerRank(int order, bool withAnimation) {
  // Ranks count from 0, so a board of four accepts 0 to 3. A rank outside the board changes
  // nothing, and the earlier highlight stays.
  if (order < 0 || order >= static_cast<int>(RankSlots.size())) {
    spdlog::error("RankingPanel : no place {} on a board of {}", order, RankSlots.size());
    return;
  }
  // One player, one place: a highlight or pulse of an earlier rank goes.
  for (const RankSlot& slot : RankSlots)
    if (slot.PlayerBg) slot.PlayerBg->SetActive(false);
  mPlayerScaleTween.Kill();
  // A killed tween leaves the slot at whatever scale it had reached, perhaps 1.1, so the scale is
  // put back by hand.
  if (mPulsingSlot) mPulsingSlot->SetLocalScale(1.0f);
  mPulsingSlot = nullptr;
  const RankSlot& slot = RankSlots[static_cast<std::size_t>(order)];
  if (slot.PlayerBg) slot.PlayerBg->SetActive(true);
  if (withAnimation && slot.Slot) {
    mPulsingSlot = slot.Slot;
    // Endless loops that restart: the slot grows from 1 to 1.2 in a quarter of a second, then
    // jumps back.
    mPlayerScaleTween = engine::TweenManager::Of(slot.Slot)
                            .LocalScale(slot.Slot, PLAYER_PULSE_SCALE, PLAYER_PULSE_SECONDS)
                            .SetLoops(-1, engine::LoopType::Restart);
  }
}

void RankingPanel::UpdateLabelsFromList(const std::vector<std::string>& names, const std::vector<int>& rewards,
                                        int playerOrder, bool withAnimation) {
  SetNames(names);
  SetRewardCoins(rewards);
  SetPlayerRank(playerOrder, withAnimation);
}

void RankingPanel::ShowPanel() { UIPanel::ShowPanel(); }

void RankingPanel::HidePanel() {
  // An endless tween would otherwise keep running behind the closed panel.
  mPlayerScaleTween.Kill();
  Utilities::Close(GetUIGroup());
}
