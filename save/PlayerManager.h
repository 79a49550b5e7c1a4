#pragma once
// The player's progress as the game reads and changes it: coins, level number,
// keys towards the chest, the level of the last press-count purchase, and the
// flags of the running level. Every stored change goes into the saved record
// and is saved at once. Owns the scene's one Player and drives it between
// running and idle.
#include <string>

#include "core/CustomBehaviour.h"
#include "core/enums/IncrementalTypes.h"
#include "platform/core/Event.h"

class Player;
struct PlayerData;

class PlayerManager : public CustomBehaviour {
 public:
  ::Player* CurrentPlayer = nullptr;  // set in the scene
  // After every coin change, with the amount of the change.
  engine::Event<int> OnCoinCountChanged;
  // A key was picked up in the running level.
  engine::Event<> OnKeyCollected;

  // Initialises the player first, so its parts subscribe before this manager.
  void Initialize(GameManager* gameManager) override;

  // --- coins ---
  int GetTotalCoinCount() const;
  bool CanPurchase(int cost) const;
  // Adds coinCount (negative to spend), saves, then raises OnCoinCountChanged.
  // No lower bound: buyers check CanPurchase first.
  void CoinCountUpdated(int coinCount);

  // --- level number and selection ---
  int GetLevelNumber() const;
  void UpdateLevelData();  // one level further, saved
  void SetLevelData(int levelNumber);
  int GetSelectedLevelNumber() const;
  void UpdateSelectedLevelNumber(int number);
  // The stored name, or "Player" while none is stored.
  std::string GetName() const;
  void UpdateNameData(std::string name);
  int GetSelectedPlayerId() const;
  void UpdateSelectedPlayerId(int id);

  // --- keys towards the chest ---
  // The level's key was picked up; it is counted when the level completes.
  void KeyCollected();
  bool IsAllKeyCollected() const;
  void ResetKeyCountData();

  // --- limits of offers ---
  bool IsMoneyGunStartLevelMax() const;
  bool IsPipeLevelMax() const;

  // --- values for gate pricing ---
  int GetSpawnPartCount() const;
  int GetPressCountIncLevel() const;
  // More levels than the remote count have passed since the last press-count purchase.
  bool IsAfterPressCountIncPurchasedHardnessActive() const;

  // --- run flags ---
  bool IsLevelStarted() const { return mLevelStarted; }
  void OnMilestoneReachedAverage() { mAveragePassed = true; }
  void OnMilestoneReachedBest() { mBestPassed = true; }
  bool IsAverageReached() const { return mAveragePassed; }
  bool IsBestReached() const { return mBestPassed; }
  void ResetMilestoneReachPoint();

 private:
  void HandleStartGame();
  void HandleLevelCompleted();
  void HandleResetToMainMenu();
  void HandleIncrementalPurchased(IncrementalTypes type, int cost);
  void HandleMergePurchased(int cost);

  ::PlayerData& Data() const;
  void Save();
  int CurrentLevelNumber() const;

  bool mKeyCollectedOnLevel = false;
  bool mLevelStarted = false;
  bool mAveragePassed = false;
  bool mBestPassed = false;
  // Dropped with the manager, which removes every handler it added.
  engine::SubscriptionList mSubscriptions;
};
