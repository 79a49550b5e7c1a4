#include "progression/DoublePressBooster.h"

#include <spdlog/spdlog.h>

#include <cmath>

#include "config/RemoteConfigManager.h"
#include "core/GameManager.h"
#include "progression/BoosterManager.h"
#include "runner/Player.h"
#include "save/PlayerManager.h"

void DoublePressBooster::Initialize(GameManager* gameManager) {
  const RemoteConfigManager* rc = gameManager ? gameManager->RemoteConfigManager : nullptr;
  PurchaseState = rc ? rc->GetDoublePressPurchaseState() : -1;
  IsActive = PurchaseState != 0;
  BoosterBase::Initialize(gameManager);

  // The runner carries the machine that doubles; it is set up before the
  // boosters, so the link is made from here. A switched-off booster still
  // starts from a gate, so the link does not depend on IsActive.
  mPlayerLinks.Clear();
  Player* player = gameManager && gameManager->PlayerManager ? gameManager->PlayerManager->CurrentPlayer : nullptr;
  if (!player) {
    spdlog::error("DoublePressBooster : no player in the scene; the double press changes nothing");
    return;
  }
  mPlayerLinks += OnActive.Subscribe([player](float) { player->ActivateDoublePress(); });
  mPlayerLinks += OnDeactive.Subscribe([player] { player->DeactivateDoublePress(); });
}

float DoublePressBooster::CalculatePrice(float baseValue, float increment, float expoRatio, int purchaseCount) {
  const float n = static_cast<float>(purchaseCount);
  return std::nearbyint(baseValue + increment * n + expoRatio * n * (n + 1.0f) / 2.0f);
}

float DoublePressBooster::GetPrice() const {
  const RemoteConfigManager* rc = mGameManager ? mGameManager->RemoteConfigManager : nullptr;
  if (!rc) return 0.0f;
  const int count = mGameManager->BoosterManager ? mGameManager->BoosterManager->GetLevelOfBooster(boosterTypes) : 0;
  return CalculatePrice(rc->GetDoublePressCoeffList(PricingCoeffType::BaseValue),
                        rc->GetDoublePressCoeffList(PricingCoeffType::Increment),
                        rc->GetDoublePressCoeffList(PricingCoeffType::ExpoRatio), count);
}
