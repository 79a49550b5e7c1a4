#pragma once
// Holds the boosters (indexed by BoosterTypes) and their saved purchase counts
// ("BoostersData"), starts them, and keeps the booster button's purchase rule.
// A damaged stored text is kept aside under a backup key and logged, and the
// counts that still read are kept.
#include <memory>
#include <string>
#include <vector>

#include "core/CustomBehaviour.h"
#include "core/enums/BoosterTypes.h"
#include "progression/BoosterData.h"

class BoosterBase;

class BoosterManager : public CustomBehaviour {
 public:
  // What a tap on a booster's button did.
  enum class PurchaseResult {
    Ignored,            // switched off, or a state whose button does nothing
    RewardedRequested,  // a rewarded advertisement was asked for
    BoughtWithCoins,    // the price was taken and the booster started
  };

  // Scene data, indexed by BoosterTypes value; when the scene gives none the
  // manager makes the game's one booster, the double press, itself.
  std::vector<BoosterBase*> Boosters;
  // The saved purchase counts; the scene's value stands until a saved one is found.
  ::BoosterData BoosterData;

  // Base, the saved record (padded to one count per booster), then every booster.
  void Initialize(GameManager* gameManager) override;
  void OnDestroy() override;

  BoosterBase* GetBooster(BoosterTypes type) const;
  // Starts the booster; when it started, its purchase count goes up by one and
  // is saved. Returns whether it started.
  bool ActivateBooster(BoosterTypes type);
  // How many times it was bought through its button.
  int GetLevelOfBooster(BoosterTypes type) const;
  // A booster waits to show its offer on the main menu.
  bool HasAnyOfferToShowOnResetToMainMenu() const;

  // The booster button's tap: by the purchase state, a rewarded advertisement
  // (-1, or 1 while short of coins), the price in coins (1), or nothing.
  PurchaseResult PurchaseBooster(BoosterTypes type);
  // After a purchase: reports it (the purchase count before this one), then
  // ActivateBooster. True when it started; the button hides itself then.
  bool ActivatePurchasedBooster(BoosterTypes type, bool isRwd);

  void SaveBoosterData() const;
  // Where a damaged stored text of this launch was kept; empty when none.
  const std::string& DamagedBackupKey() const { return mDamagedBackupKey; }

 private:
  void LoadBoosterData();
  void RequestRewardedPurchase(BoosterTypes type);

  // Lets a rewarded call-back that outlives the manager see that it is gone.
  std::shared_ptr<bool> mAlive = std::make_shared<bool>(true);
  bool mLinkedToAds = false;
  std::string mDamagedBackupKey;
};
