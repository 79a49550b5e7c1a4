/*
 * Turns game events and direct calls into changes of one shared player record. Methods reach that
 * record through Data() and store it with Save(); with no JsonConverter, Data() falls back to a
 * record held in memory and Save() does nothing. Initialize connects the handlers to the events of
 * the GameManager and the upgrade manager. The run flags stay in this object and are not saved, so
 * a key picked up in a run enters the record only when the level completes.
 */
#include "save/PlayerManager.h"

#include <spdlog/spdlog.h>

#include <cstdint>
#include <limits>
#include <utility>

#include "config/DefaultConfigValues.h"
#include "config/RemoteConfigManager.h"
#include "core/Constants.h"
#include "core/GameManager.h"
#include "core/enums/MilestoneStatus.h"
#include "level/LevelManager.h"
#include "progression/IncrementalManager.h"
#include "runner/Player.h"
#include "save/IncrementalData.h"
#include "save/JsonConverter.h"
#include "services/CustomEventManager.h"

void PlayerManager::Initialize(GameManager* gameManager) {
  CustomBehaviour::Initialize(gameManager);
  if (CurrentPlayer)
    CurrentPlayer->Initialize(gameManager);
  else
    spdlog::error("PlayerManager : CurrentPlayer is not set in the scene");

  // Clearing first keeps a repeated Initialize from leaving two sets of handlers, which would send
  // the fill-status event twice for one completion.
  mSubscriptions.Clear();
  mSubscriptions += gameManager->OnStartGame.Subscribe([this] { HandleStartGame(); });
  mSubscriptions += gameManager->OnLevelFailed.Subscribe([] {});
  mSubscriptions += gameManager->OnGameFinished.Subscribe([] {});
  mSubscriptions += gameManager->OnLevelCompleted.Subscribe([this] { HandleLevelCompleted(); });
  mSubscriptions += gameManager->OnResetToMainMenu.Subscribe([this] { HandleResetToMainMenu(); });
  // Looked up once, here: an upgrade manager assigned later gets no handlers, and press-count
  // purchases would then leave the stored purchase level unchanged.
  if (IncrementalManager* incrementals = gameManager->IncrementalManager) {
    // The subscriptions only reach into the upgrade manager while it exists.
    mSubscriptions += incrementals->OnMergePurchased.Subscribe([this](int cost) { HandleMergePurchased(cost); });
    mSubscriptions += incrementals->OnIncrementalPurchased.Subscribe(
        [this](IncrementalTypes type, int cost) { HandleIncrementalPurchased(type, cost); });
  }
}

// --- coins ---

int PlayerManager::GetTotalCoinCount() const { return Data().CoinCount; }

// A price equal to the balance passes: 100 coins cover a cost of 100, 99 do not. Nothing is
// reserved; the balance changes only through CoinCountUpdated.
bool PlayerManager::CanPurchase(int cost) const { return GetTotalCoinCount() >= cost; }

void PlayerManager::CoinCountUpdated(int coinCount) {
  // Coins are 32-bit; a sum beyond the range stops at its end instead of wrapping.
  const std::int64_t sum = static_cast<std::int64_t>(Data().CoinCount) + coinCount;
  constexpr std::int64_t LOW = std::numeric_limits<int>::min();
  constexpr std::int64_t HIGH = std::numeric_limits<int>::max();
  if (sum < LOW || sum > HIGH) spdlog::warn("PlayerManager : coin count {} is out of range; kept at the limit", sum);
  // With 2147483600 coins and 100 more, the 64-bit sum 2147483700 lies above HIGH, so 2147483647
  // is stored. After this clamp the cast back to int loses nothing.
  Data().CoinCount = static_cast<int>(sum < LOW ? LOW : (sum > HIGH ? HIGH : sum));
  Save();
  // Raised last, so a handler that reads GetTotalCoinCount, as GameSession's does, gets the new
  // total.
  OnCoinCountChanged.Raise(coinCount);
}

// --- level number and selection ---

int PlayerManager::GetLevelNumber() const { return Data().LevelNumber; }

void PlayerManager::UpdateLevelData() {
  // The last level number there is stays the level number.
  if (Data().LevelNumber < std::numeric_limits<int>::max()) ++Data().LevelNumber;
  Save();
}

void PlayerManager::SetLevelData(int levelNumber) {
  // Level numbers start at 1.
  if (levelNumber < 1) spdlog::warn("PlayerManager : level number {} is below 1; level 1 is set", levelNumber);
  // Both 0 and -3 end up as 1.
  Data().LevelNumber = std::max(levelNumber, 1);
  Save();
}

int PlayerManager::GetSelectedLevelNumber() const { return Data().SelectedLevelNumber; }

void PlayerManager::UpdateSelectedLevelNumber(int number) {
  // Kept as passed, without the lower bound of SetLevelData, so 0, the value in a new record, can
  // be set again.
  Data().SelectedLevelNumber = number;
  Save();
}

std::string PlayerManager::GetName() const {
  const std::string& name = Data().Name;
  // The fallback is made on reading and does not enter the record, so storing an empty name brings
  // it back.
  return name.empty() ? std::string("Player") : name;
}

void PlayerManager::UpdateNameData(std::string name) {
  Data().Name = std::move(name);
  Save();
}

int PlayerManager::GetSelectedPlayerId() const { return Data().SelectedPlayerId; }

void PlayerManager::UpdateSelectedPlayerId(int id) {
  // Only the id changes; the Selected and Purchase states in the record's purchase list are not
  // touched here.
  Data().SelectedPlayerId = id;
  Save();
}

// --- keys ---

void PlayerManager::KeyCollected() {
  // A flag, not a count: several pickups in one level still add a single key at completion.
  mKeyCollectedOnLevel = true;
  OnKeyCollected.Raise();
}

bool PlayerManager::IsAllKeyCollected() const { return Data().CollectedKeyCount >= Constants::CHEST_OPEN_KEY_COUNT; }

void PlayerManager::ResetKeyCountData() {
  // Set to zero rather than reduced by the chest's price, so surplus keys are dropped too.
  Data().CollectedKeyCount = 0;
  Save();
}

// --- limits of offers ---

bool PlayerManager::IsMoneyGunStartLevelMax() const {
  // A stored level above the constant also counts as the maximum.
  return Data().MoneyGunStartLevel >= Constants::MAX_MONEY_GUN_START_LEVEL;
}

bool PlayerManager::IsPipeLevelMax() const { return Data().PipeObjectLevel >= Constants::MAX_PIPE_OBJECT_LEVEL; }

// --- gate pricing ---

int PlayerManager::GetSpawnPartCount() const { return Data().MachineLengthLevel * 2 + 2; }

int PlayerManager::GetPressCountIncLevel() const {
  const IncrementalData* pressCount =
      mGameManager && mGameManager->IncrementalManager
          ? mGameManager->IncrementalManager->GetIncrementalData(IncrementalTypes::PressCount)
          : nullptr;
  // One null pointer covers three cases: no GameManager, no upgrade manager, or a lookup that
  // found no record.
  if (!pressCount) {
    // The saved record always holds one upgrade per type; without one, the
    // starting level keeps gate prices sane.
    spdlog::error("PlayerManager : no PressCount upgrade record; using level 1");
    return 1;
  }
  return pressCount->Level;
}

bool PlayerManager::IsAfterPressCountIncPurchasedHardnessActive() const {
  const int activation =
      mGameManager && mGameManager->RemoteConfigManager
          ? mGameManager->RemoteConfigManager->GetGateHardnessActivationLevelCountAfterLastPressCountPurchased()
          : Kivra::RemoteConfig::DefaultConfigValues::
                GATE_HARDNESS_ACTIVATION_LEVEL_COUNT_AFTER_LAST_PRESS_COUNT_PURCHASED;
  // The comparison is strict. With an activation count of 3 and the last purchase at level 5,
  // level 8 gives 3 and stays inactive, level 9 gives 4 and is active. Before the first purchase
  // the stored level is 0, so counting starts there.
  return CurrentLevelNumber() - Data().PressCountIncLastPurchasedLevelNumber > activation;
}

// --- run flags ---

void PlayerManager::ResetMilestoneReachPoint() {
  mAveragePassed = false;
  mBestPassed = false;
}

// --- handlers ---

void PlayerManager::HandleStartGame() {
  if (CurrentPlayer) CurrentPlayer->StartGame();
  mLevelStarted = true;
}

void PlayerManager::HandleLevelCompleted() {
  if (mKeyCollectedOnLevel) {
    // Cleared together with the count, so a further completion without a new pickup adds no second
    // key.
    mKeyCollectedOnLevel = false;
    ++Data().CollectedKeyCount;
    Save();
  }
  mLevelStarted = false;

  // Best is tested first because both flags can be set in one run; the higher result is then the
  // one reported.
  const MilestoneStatus status = mBestPassed      ? MilestoneStatus::BestPerformance
                                 : mAveragePassed ? MilestoneStatus::OverAverage
                                                  : MilestoneStatus::BelowAverage;
  if (mGameManager && mGameManager->CustomEventManager)
    mGameManager->CustomEventManager->SendMiniGameFillStatusEvent(static_cast<int>(status));
}

void PlayerManager::HandleResetToMainMenu() {
  // The key flag stays: a key of a level left unfinished counts at the next completion.
  if (CurrentPlayer) CurrentPlayer->Idle();
  // GameSession's own completion handler reads both flags, so clearing them already in
  // HandleLevelCompleted could turn its fill status into 0.
  mAveragePassed = false;
  mBestPassed = false;
}

void PlayerManager::HandleIncrementalPurchased(IncrementalTypes type, int /*cost*/) {
  if (type != IncrementalTypes::PressCount) return;
  // Restarts the count behind the hardness check: a purchase at level 7 stores 7, and the
  // difference is 0 again.
  Data().PressCountIncLastPurchasedLevelNumber = CurrentLevelNumber();
  Save();
}

void PlayerManager::HandleMergePurchased(int /*cost*/) { spdlog::debug("Decrease coin"); }

// --- the saved record ---

::PlayerData& PlayerManager::Data() const {
  // A reference to the converter's own record, so assignments through Data() change it in place,
  // even from const methods.
  if (mGameManager && mGameManager->JsonConverter) return mGameManager->JsonConverter->PlayerData;
  // Only a scene without a JsonConverter gets here; play goes on unsaved.
  static ::PlayerData detached;
  // Data() runs on each coin or level query; without this flag the same error would flood the log.
  static bool reported = false;
  if (!reported) {
    spdlog::error("PlayerManager : no JsonConverter; progress is not saved");
    reported = true;
  }
  return detached;
}

void PlayerManager::Save() {
  // Silent without a converter, since each caller has gone through Data() first and the error is
  // logged there.
  if (mGameManager && mGameManager->JsonConverter) mGameManager->JsonConverter->SavePlayerData();
}

int PlayerManager::CurrentLevelNumber() const {
  // The level manager's number wins over the stored one. The purchase handler and the hardness
  // check both ask here, so their difference compares numbers from the same source.
  if (mGameManager && mGameManager->LevelManager) return mGameManager->LevelManager->CurrentLevelNumber;
  return Data().LevelNumber;
}
