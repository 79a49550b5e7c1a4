#pragma once
// The player's whole progress: one record, saved as one JSON object whose
// members keep this order. A default-constructed record is the record of a new
// player; a member missing from a stored text reads as its default here.
#include <string>
#include <vector>

#include "core/Constants.h"
#include "platform/json/JsonRecord.h"
#include "save/IncrementalData.h"
#include "save/IncrementalMergeData.h"
#include "save/LevelEndIncrementalData.h"
#include "save/PlayerPurchaseData.h"

struct PlayerData {
  std::string Name;
  int LevelNumber = 1;
  int CoinCount = Constants::INITIAL_COIN_COUNT;
  int SelectedPlayerId = 0;
  int SelectedLevelNumber = 0;
  std::vector<::PlayerPurchaseData> PlayerPurchaseData = DefaultPurchaseData();
  // Filled on first start from the starting upgrade definitions, in type order.
  std::vector<::IncrementalData> IncrementalData;
  ::IncrementalMergeData IncrementalMergeData;
  std::vector<::LevelEndIncrementalData> LevelEndIncrementalData;
  int MachineLengthLevel = 1;
  int ActiveMachineOrder = 0;
  int MachineUpgradeLevel = 0;
  int MachineUpgradeOfferLevel = 0;
  float MachineOfferLastFillRatio = 0.0f;
  bool MachineOfferShown = false;
  int LastShownMachineNumber = 0;
  std::vector<int> UsedMachineNumbers{0};
  int PipeObjectLevel = 0;
  int MoneyGunStartLevel = 0;
  int CollectedKeyCount = 0;
  int LevelEndHighScoreNumber = -1;  // no level-end step passed yet
  int PressCountIncLastPurchasedLevelNumber = 0;

  // Entry 0 is the selected player, every other entry is still for sale.
  static std::vector<::PlayerPurchaseData> DefaultPurchaseData() {
    std::vector<::PlayerPurchaseData> entries;
    entries.reserve(Constants::TOTAL_PLAYER_COUNT);
    for (int id = 0; id < Constants::TOTAL_PLAYER_COUNT; ++id)
      entries.push_back({id, id == 0 ? PlayerStates::Selected : PlayerStates::Purchase});
    return entries;
  }

  CP_JSON_FIELDS(Name, LevelNumber, CoinCount, SelectedPlayerId, SelectedLevelNumber, PlayerPurchaseData,
                 IncrementalData, IncrementalMergeData, LevelEndIncrementalData, MachineLengthLevel, ActiveMachineOrder,
                 MachineUpgradeLevel, MachineUpgradeOfferLevel, MachineOfferLastFillRatio, MachineOfferShown,
                 LastShownMachineNumber, UsedMachineNumbers, PipeObjectLevel, MoneyGunStartLevel, CollectedKeyCount,
                 LevelEndHighScoreNumber, PressCountIncLastPurchasedLevelNumber);
};
