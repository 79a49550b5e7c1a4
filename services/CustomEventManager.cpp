/*
 * Turns moments of the game into named analytics events. Each public sending method pairs one key
 * from CustomEventKeys with its parameters and hands them to the private Send, which adds the
 * current level and passes everything to QuorinSdk. Events are not stored, counted or filtered
 * here, so a method called twice sends twice. Initialize should come before the first event, as it
 * starts the SDK when nothing else has.
 */
#include "services/CustomEventManager.h"

#include <spdlog/spdlog.h>

#include "core/GameManager.h"
#include "level/LevelManager.h"
#include "platform/config/RemoteConfigStore.h"
#include "platform/json/JsonRecord.h"
#include "services/CustomEventKeys.h"
#include "services/CustomEventParams.h"
#include "services/CustomEventRwAdTypeParams.h"
#include "services/QuorinSdk.h"

using Kivra::Events::CustomEventKeys;
using Kivra::Events::CustomEventParams;
using Kivra::Events::CustomEventRwAdTypeParams;

namespace {

// The double that prints like the float (1.6f goes as 1.6, not 1.600000023841858).
double AsDouble(float value) { return engine::json_detail::FloatForPrinting(value); }

}  // namespace

void CustomEventManager::Initialize(GameManager* gameManager) {
  CustomBehaviour::Initialize(gameManager);
  // The SDK is reached through static calls and is not owned by this component, so a repeated
  // Initialize leaves a running SDK alone. The configuration is read only when the start happens
  // here.
  if (!QuorinSdk::IsInitialized())
    QuorinSdk::Initialize(QuorinSettings::FromConfig(engine::RemoteConfigStore::Instance()));
}

std::optional<int> CustomEventManager::CurrentLevel() const {
  // Read at the moment of sending, not cached, so the number follows the level manager. If either
  // pointer is null the answer is no level, rather than a misleading 0.
  if (mGameManager && mGameManager->LevelManager) return mGameManager->LevelManager->CurrentLevelNumber;
  return std::nullopt;
}

void CustomEventManager::Send(std::string_view eventName, engine::AnalyticsParamList params) {
  // The single exit to the SDK for this class. A missing level is passed on as nullopt and does
  // not hold the event back.
  QuorinSdk::SendEvent(eventName, CurrentLevel(), params);
}

// --- upgrades ---

void CustomEventManager::SendIncrementalPressCountPurchasedEvent(int upgradeLevel, bool isRwd) {
  // A purchase to level 3 with isRwd true sends upgrade level 3 and flag 1. The four methods below
  // build the same pair, so a change to its shape belongs in all five.
  Send(CustomEventKeys::INCREMENTAL_PRESS_COUNT_PURCHASED,
       {{CustomEventParams::UPGRADE_LEVEL, upgradeLevel}, {CustomEventParams::IS_RWD, isRwd ? 1 : 0}});
}
void CustomEventManager::SendIncrementalIncomePurchasedEvent(int upgradeLevel, bool isRwd) {
  Send(CustomEventKeys::INCREMENTAL_INCOME_PURCHASED,
       {{CustomEventParams::UPGRADE_LEVEL, upgradeLevel}, {CustomEventParams::IS_RWD, isRwd ? 1 : 0}});
}
void CustomEventManager::SendIncrementalStartingMoneyPurchasedEvent(int upgradeLevel, bool isRwd) {
  Send(CustomEventKeys::INCREMENTAL_STARTING_MONEY_PURCHASED,
       {{CustomEventParams::UPGRADE_LEVEL, upgradeLevel}, {CustomEventParams::IS_RWD, isRwd ? 1 : 0}});
}
void CustomEventManager::SendIncrementalFireRatePurchasedEvent(int upgradeLevel, bool isRwd) {
  // The key speaks of level_end_inc where the method says Incremental, and the same goes for fire
  // power below; search by key when starting from recorded data.
  Send(CustomEventKeys::LEVEL_END_INC_FIRE_RATE_PURCHASED,
       {{CustomEventParams::UPGRADE_LEVEL, upgradeLevel}, {CustomEventParams::IS_RWD, isRwd ? 1 : 0}});
}
void CustomEventManager::SendIncrementalFirePowerPurchasedEvent(int upgradeLevel, bool isRwd) {
  Send(CustomEventKeys::LEVEL_END_INC_FIRE_POWER_PURCHASED,
       {{CustomEventParams::UPGRADE_LEVEL, upgradeLevel}, {CustomEventParams::IS_RWD, isRwd ? 1 : 0}});
}

// --- level completion ---

void CustomEventManager::SendLevelEndGateReachedEvent(int gateNumber) {
  Send(CustomEventKeys::LEVEL_END_GATE_REACHED, {{CustomEventParams::GATE_NUMBER, gateNumber}});
}
void CustomEventManager::SendGateUnlockSuccessEvent(int unlockedGateCount) {
  Send(CustomEventKeys::GATE_UNLOCK_SUCCESS, {{CustomEventParams::COUNT, unlockedGateCount}});
}
void CustomEventManager::SendMiniGameFillStatusEvent(int status) {
  // The status goes out as given, with no check that it lies between 0 and 2.
  Send(CustomEventKeys::MINI_GAME_FILL_STATUS, {{CustomEventParams::STATUS, status}});
}

// --- double press ---

void CustomEventManager::SendDoublePressBoosterPurchasedEvent(int boosterLevel, bool isRwd) {
  // The level travels under BOOSTER_LEVEL, not the UPGRADE_LEVEL of the purchases above.
  Send(CustomEventKeys::DOUBLE_PRESS_BOOSTER_PURCHASED,
       {{CustomEventParams::BOOSTER_LEVEL, boosterLevel}, {CustomEventParams::IS_RWD, isRwd ? 1 : 0}});
}
// Without a second argument Send uses its empty parameter list, so only the name and the level are
// passed on.
void CustomEventManager::SendDoublePressOfferShown() { Send(CustomEventKeys::DOUBLE_PRESS_OFFER_SHOWN); }
void CustomEventManager::SendDoublePressOfferClaimed() { Send(CustomEventKeys::DOUBLE_PRESS_OFFER_CLAIMED); }
void CustomEventManager::SendDoublePressOfferNoThanksTapped() {
  Send(CustomEventKeys::DOUBLE_PRESS_OFFER_NO_THANKS_TAPPED);
}

// --- advertising ---

void CustomEventManager::SendRwAdTapped(std::string_view rwAdTypeParam) {
  // The text is forwarded unchecked. Pass the same value here and to SendRwAdCompleted, or the tap
  // and the completion will appear under different types.
  Send(CustomEventKeys::RW_AD_TAPPED, {{CustomEventRwAdTypeParams::TYPE, rwAdTypeParam}});
}
void CustomEventManager::SendRwAdImpression() { Send(CustomEventKeys::RW_AD_IMPRESSION); }
void CustomEventManager::SendRwAdCompleted(std::string_view rwAdTypeParam) {
  Send(CustomEventKeys::RW_AD_COMPLETED, {{CustomEventRwAdTypeParams::TYPE, rwAdTypeParam}});
}
void CustomEventManager::SendIntAdTapped() { Send(CustomEventKeys::INT_AD_TAPPED); }
void CustomEventManager::SendIntAdImpression() { Send(CustomEventKeys::INT_AD_IMPRESSION); }

// --- offers ---

void CustomEventManager::SendNewMachineOfferShown(int upgradeLevel, int machineID) {
  // All three machine offer events carry the same pair, so shown, claimed and declined can be
  // compared for one machine at one upgrade level.
  Send(CustomEventKeys::NEW_MACHINE_OFFER_SHOWN,
       {{CustomEventParams::UPGRADE_LEVEL, upgradeLevel}, {CustomEventParams::ID, machineID}});
}
void CustomEventManager::SendNewMachineOfferClaimed(int upgradeLevel, int machineID) {
  Send(CustomEventKeys::NEW_MACHINE_OFFER_CLAIMED,
       {{CustomEventParams::UPGRADE_LEVEL, upgradeLevel}, {CustomEventParams::ID, machineID}});
}
void CustomEventManager::SendNewMachineOfferNoThanksTapped(int upgradeLevel, int machineID) {
  Send(CustomEventKeys::NEW_MACHINE_OFFER_NO_THANKS_TAPPED,
       {{CustomEventParams::UPGRADE_LEVEL, upgradeLevel}, {CustomEventParams::ID, machineID}});
}
void CustomEventManager::SendNewPipeOfferShown(int upgradeLevel) {
  // Pipe offers carry the upgrade level alone; there is no ID as with machines.
  Send(CustomEventKeys::NEW_PIPE_OFFER_SHOWN, {{CustomEventParams::UPGRADE_LEVEL, upgradeLevel}});
}
void CustomEventManager::SendNewPipeOfferClaimed(int upgradeLevel) {
  Send(CustomEventKeys::NEW_PIPE_OFFER_CLAIMED, {{CustomEventParams::UPGRADE_LEVEL, upgradeLevel}});
}
void CustomEventManager::SendNewPipeOfferNoThanksTapped(int upgradeLevel) {
  Send(CustomEventKeys::NEW_PIPE_OFFER_NO_THANKS_TAPPED, {{CustomEventParams::UPGRADE_LEVEL, upgradeLevel}});
}
void CustomEventManager::SendKeyCollected(int keyCount) {
  // COUNT also serves the gate unlock event, so its meaning depends on the event name.
  Send(CustomEventKeys::KEY_COLLECTED, {{CustomEventParams::COUNT, keyCount}});
}
void CustomEventManager::SendMoneyGunChestOfferShown(int upgradeLevel) {
  Send(CustomEventKeys::MONEY_GUN_CHEST_OFFER_SHOWN, {{CustomEventParams::UPGRADE_LEVEL, upgradeLevel}});
}
void CustomEventManager::SendMoneyGunChestOfferClaimed(int upgradeLevel) {
  Send(CustomEventKeys::MONEY_GUN_CHEST_CLAIMED, {{CustomEventParams::UPGRADE_LEVEL, upgradeLevel}});
}
void CustomEventManager::SendMoneyGunChestOfferNoThanksTapped(int upgradeLevel) {
  Send(CustomEventKeys::MONEY_GUN_CHEST_NO_THANKS_TAPPED, {{CustomEventParams::UPGRADE_LEVEL, upgradeLevel}});
}

// --- claim multiplier ---

void CustomEventManager::SendLevelEndClaimMultiplierTapped(float multiplier, int baseEarnedValue) {
  // Base value and multiplier go separately, not as a product: 100 at 1.6 sends 100 and 1.6, and
  // the 160 is left to whoever reads the data.
  Send(CustomEventKeys::LEVEL_END_CLAIM_MULTIPLIER_TAPPED,
       {{CustomEventParams::BASE_VALUE, baseEarnedValue}, {CustomEventParams::MULTIPLIER, AsDouble(multiplier)}});
}
void CustomEventManager::SendLevelEndClaimMultiplierClaimed(float multiplier, int baseEarnedValue) {
  Send(CustomEventKeys::LEVEL_END_CLAIM_MULTIPLIER_CLAIMED,
       {{CustomEventParams::BASE_VALUE, baseEarnedValue}, {CustomEventParams::MULTIPLIER, AsDouble(multiplier)}});
}
void CustomEventManager::SendLevelEndClaimMultiplierNoThanksTapped(int baseEarnedValue) {
  // Declining has no multiplier to report, so only the base value is sent.
  Send(CustomEventKeys::LEVEL_END_CLAIM_MULTIPLIER_NO_THANKS_TAPPED,
       {{CustomEventParams::BASE_VALUE, baseEarnedValue}});
}

// --- mini game ---

void CustomEventManager::SendMilestoneMoneyGun(int moneyGunID) {
  // The ID uses the same parameter name as the machine offers; only the event name tells the two
  // kinds of ID apart.
  Send(CustomEventKeys::MILESTONE_MONEY_GUN, {{CustomEventParams::ID, moneyGunID}});
}
