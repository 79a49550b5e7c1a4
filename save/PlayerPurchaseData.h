#pragma once
// Purchase state of one player entry, saved inside PlayerData.
#include "core/enums/PlayerStates.h"
#include "platform/json/JsonRecord.h"

struct PlayerPurchaseData {
  int Id = 0;
  PlayerStates PurchaseState = PlayerStates::Selected;

  CP_JSON_FIELDS(Id, PurchaseState);
};
