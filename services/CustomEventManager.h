#pragma once
// The game's own event catalogue, sent to the publisher's analytics SDK with
// the number of the level being played (LevelManager::CurrentLevelNumber,
// which on level completion still names the completed level). Flags go as 1
// or 0, the multiplier as a double, everything else as ints.
#include <optional>
#include <string_view>

#include "core/CustomBehaviour.h"
#include "platform/analytics/AnalyticsParam.h"

class CustomEventManager : public CustomBehaviour {
 public:
  // Base; starts the publisher's SDK with the game's credentials when nobody has yet.
  void Initialize(GameManager* gameManager) override;

  // --- upgrades ---
  void SendIncrementalPressCountPurchasedEvent(int upgradeLevel, bool isRwd);
  void SendIncrementalIncomePurchasedEvent(int upgradeLevel, bool isRwd);
  void SendIncrementalStartingMoneyPurchasedEvent(int upgradeLevel, bool isRwd);
  void SendIncrementalFireRatePurchasedEvent(int upgradeLevel, bool isRwd);
  void SendIncrementalFirePowerPurchasedEvent(int upgradeLevel, bool isRwd);

  // --- level completion ---
  void SendLevelEndGateReachedEvent(int gateNumber);
  void SendGateUnlockSuccessEvent(int unlockedGateCount);
  // 2 best, 1 average, 0 below average.
  void SendMiniGameFillStatusEvent(int status);

  // --- double press ---
  void SendDoublePressBoosterPurchasedEvent(int boosterLevel, bool isRwd);
  void SendDoublePressOfferShown();
  void SendDoublePressOfferClaimed();
  void SendDoublePressOfferNoThanksTapped();

  // --- advertising (rwAdTypeParam: a CustomEventRwAdTypeParams value) ---
  void SendRwAdTapped(std::string_view rwAdTypeParam);
  void SendRwAdImpression();
  void SendRwAdCompleted(std::string_view rwAdTypeParam);
  void SendIntAdTapped();
  void SendIntAdImpression();

  // --- offers ---
  void SendNewMachineOfferShown(int upgradeLevel, int machineID);
  void SendNewMachineOfferClaimed(int upgradeLevel, int machineID);
  void SendNewMachineOfferNoThanksTapped(int upgradeLevel, int machineID);
  void SendNewPipeOfferShown(int upgradeLevel);
  void SendNewPipeOfferClaimed(int upgradeLevel);
  void SendNewPipeOfferNoThanksTapped(int upgradeLevel);
  // The stored key count, which does not yet include the key just picked up.
  void SendKeyCollected(int keyCount);
  void SendMoneyGunChestOfferShown(int upgradeLevel);
  void SendMoneyGunChestOfferClaimed(int upgradeLevel);
  void SendMoneyGunChestOfferNoThanksTapped(int upgradeLevel);

  // --- claim multiplier ---
  void SendLevelEndClaimMultiplierTapped(float multiplier, int baseEarnedValue);
  void SendLevelEndClaimMultiplierClaimed(float multiplier, int baseEarnedValue);
  void SendLevelEndClaimMultiplierNoThanksTapped(int baseEarnedValue);

  // --- mini game ---
  void SendMilestoneMoneyGun(int moneyGunID);

 private:
  // The level being played; none when the scene has no level manager.
  std::optional<int> CurrentLevel() const;
  void Send(std::string_view eventName, engine::AnalyticsParamList params = {});
};
