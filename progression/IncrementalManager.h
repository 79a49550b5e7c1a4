#pragma once
// The between-level upgrades: owns their records in the saved player record,
// prices them, applies a purchase (coins, level, its immediate effect on the
// machine and the level-end track, the rewarded-effect raises) and reports it.
//
// The starting records of a new player have one source: JsonConverter's
// StartingUpgrades, which the converter already gives a record without
// upgrades when it loads. This manager's own definition lists are filled from
// the same source when the scene leaves them empty, and its first-start step
// fills only lists that are still empty, so the two never disagree and a
// record already saved is never touched.
#include <optional>
#include <vector>

#include "core/CustomBehaviour.h"
#include "core/enums/IncrementalTypes.h"
#include "core/enums/LevelEndIncrementalTypes.h"
#include "platform/core/Event.h"
#include "save/IncrementalData.h"
#include "save/IncrementalMergeData.h"
#include "save/LevelEndIncrementalData.h"

class ILevelEndIncrementalOffer;

class IncrementalManager : public CustomBehaviour {
 public:
  // The starting records for a new player (scene data), each list in type order.
  ::IncrementalMergeData IncrementalMergeData;
  std::vector<::IncrementalData> IncrementalDataList;
  std::vector<::LevelEndIncrementalData> LevelEndIncrementalDataList;

  // A main upgrade was bought: its type and the coins paid (0 for a rewarded purchase).
  engine::Event<IncrementalTypes, int> OnIncrementalPurchased;
  // The merge upgrade was bought, with the coins paid.
  engine::Event<int> OnMergePurchased;
  // A money-gun upgrade of the level-end panel was bought, with the coins paid.
  engine::Event<LevelEndIncrementalTypes, int> OnLevelEndIncrementalPurchased;

  // Base, the definitions and their check, then the first-start filling.
  void Initialize(GameManager* gameManager) override;
  // Empty saved upgrade lists take the starting records and the record is
  // saved; lists already saved stay as they are.
  void InitializeCustomOptions();

  // --- the saved records ---
  std::vector<::IncrementalData>* GetIncrementalDataList() const;
  std::vector<::LevelEndIncrementalData>* GetLevelEndIncrementalDataList() const;
  ::IncrementalMergeData* GetIncrementalMergeData() const;
  // The first saved record of that type, or nullptr when the saved list has none.
  ::IncrementalData* GetIncrementalData(IncrementalTypes type) const;
  ::LevelEndIncrementalData* GetLevelEndIncrementalData(LevelEndIncrementalTypes type) const;

  // Level + 1 and the player record saved. False (and an error logged) when
  // there is no record of that type.
  bool UpdateIncrementalDataLevel(IncrementalTypes type);
  bool UpdateLevelEndIncrementalDataLevel(LevelEndIncrementalTypes type);
  void UpdateIncrementalMergeLevel();

  // --- prices ---
  // round(base x rwdEffect + increment x (L - 1) + expoRatio x (L - 1) x L / 2)
  // in single precision, halves to the even neighbour; kept inside int.
  static int CalculatePrice(float baseValue, float increment, float expoRatio, float rwdEffect, int level);
  // The base-value factor of every upgrade price: 1 until a rewarded upgrade
  // has raised the IncrementalStartValue effect level.
  float GetIncrementalRwdEffect() const;
  // MaxLevel -1 has no limit.
  static bool IsMaxLevel(int level, int maxLevel) { return maxLevel != -1 && level >= maxLevel; }
  bool IsMaxLevel(IncrementalTypes type) const;
  bool IsMaxLevel(LevelEndIncrementalTypes type) const;
  // The coin price of the next level; none at the maximum or without a record.
  std::optional<int> GetPrice(IncrementalTypes type) const;
  std::optional<int> GetPrice(LevelEndIncrementalTypes type) const;
  // The price of an upgrade at a given level, with the rewarded effect, whether
  // or not that level is past the maximum; empty for an unknown type or
  // without a configuration.
  std::optional<int> PriceAtLevel(IncrementalTypes type, int level) const;
  std::optional<int> PriceAtLevel(LevelEndIncrementalTypes type, int level) const;
  // InitialCost x Multiplier^(L - 1) truncated, or CostList entry L - 1; none
  // when the cost list has no entry for the level.
  std::optional<int> GetIncrementalMergePrice() const;

  // --- purchases: cost is the coin price, 0 (or less) after a rewarded advertisement ---
  // False, with nothing taken or changed, when there is no record of that type.
  bool IncrementalPurchased(IncrementalTypes type, int cost);
  bool LevelEndIncrementalPurchased(LevelEndIncrementalTypes type, int cost);
  void MergePurchased(int cost);

  // Whether the level-end upgrade panel has any button to show; false without the panel.
  bool CanShowLevelEndIncremetals() const;
  // The level-end upgrade panel, set by the panel itself when the UI starts.
  const ILevelEndIncrementalOffer* LevelEndIncrementalOffer = nullptr;

  // --- analytics of a purchase (after the level went up) ---
  void SendIncrementalCustomEvents(IncrementalTypes type, int cost);
  void SendLevelEndIncrementalCustomEvents(LevelEndIncrementalTypes type, int cost);

  // The definition check: every CostList upgrade whose MaxLevel differs from its
  // cost count logs an error naming it. Returns the number of faults.
  int OnValidate() const;

 private:
  // Haptic pulse and the coins of a purchase.
  void PayForPurchase(int cost);
  void ApplyImmediateEffect(IncrementalTypes type);
  void RaiseRewardedEffects(IncrementalTypes type);
  void SavePlayerData();
};
