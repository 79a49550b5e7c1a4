/*
 * Checks what the remote config manager hands to the game for each state of the key/text store
 * behind it: no text, good text, text it must refuse, and values loaded from a JSON file. The
 * store is one process-wide object, so the fixture empties it around each test. A test puts texts
 * in the store first, then calls Load, which makes the manager read them, and only then asks the
 * getters. Refused values show up twice, as the default coming back from the getter and as a
 * message in the captured log. The big tables squeeze a getter's answer into one double, so that
 * scalars, flags and lists can share one comparison loop.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "config/RemoteConfigManager.h"
#include "platform/config/RemoteConfigStore.h"
#include "platform/core/Scene.h"
#include "support/LogCapture.h"

namespace {

using Accessor = double (*)(const RemoteConfigManager&);

// A list in one number: its last element + 1000 x its length.
template <typename T>
double Fingerprint(const std::vector<T>& list) {
  // The empty case is tested first because back() on an empty vector is undefined; -1 stands for
  // it, which no list of non-negative numbers can produce. For {2, 3, 5, 3, 2} the result is 2 +
  // 1000 x 5 = 5002. Entries before the last do not count here, so tests that care about them
  // compare whole vectors.
  return list.empty() ? -1.0 : static_cast<double>(list.back()) + 1000.0 * static_cast<double>(list.size());
}

// The manager as the scene holds it, reading the process-wide store.
class RemoteConfigManagerTest : public ::testing::Test {
 protected:
  // Runs after the fixture's members are built, so the manager already exists when the store is
  // emptied. That order works because tests read values only after a Load of their own.
  void SetUp() override { Store().Clear(); }
  // The store outlives the fixture, so texts left behind would reach whichever test runs next in
  // the same process.
  void TearDown() override { Store().Clear(); }

  // Returns a reference to the shared instance; a copy would take the texts without the manager
  // ever seeing them.
  static engine::RemoteConfigStore& Store() { return engine::RemoteConfigStore::Instance(); }
  // Initialize is run again on the same component each time, so a test can change the store and
  // call Load once more. The reference returned is to that one manager: a reference kept from an
  // earlier Load shows the newly read values too.
  RemoteConfigManager& Load() {
    // Store texts have to be set before this call, since this is the step that turns them into the
    // values the getters return.
    mManager->Initialize(nullptr);
    return *mManager;
  }
  // Builds a comma-separated list text of a chosen length, mainly to hit a list's minimum length
  // exactly. Repeat("1", 3) gives "1,1,1" and Repeat("1", 3, "9") gives "1,1,9". A count of zero
  // or less gives an empty text.
  std::string Repeat(const char* entry, int count, const char* last = nullptr) {
    std::string out;
    for (int i = 0; i < count; ++i) {
      // The comma goes before every entry but the first, so the text has no trailing comma; the
      // parser refuses a list that ends in one.
      if (i) out += ',';
      out += (last && i == count - 1) ? last : entry;
    }
    return out;
  }

  // Must stay above mManager: members are initialized in the order they are declared, and the next
  // initializer creates its node in this scene.
  engine::Scene mScene{"scnGame"};
  // A raw pointer that the fixture never deletes; it is usable only as long as mScene is alive,
  // which covers the whole test body.
  RemoteConfigManager* mManager = mScene.CreateNode("RemoteConfigManager")->AddComponent<RemoteConfigManager>();
  // Declared last, so it is built after the scene and the manager and destroyed before them. Tests
  // with several phases clear it in between, so that each count belongs to one phase.
  LogCapture mLog;
};

// Pins the default of each key in the table. With nothing stored, the key column serves only to
// name the failing case. Flags are written as 0 or 1. Getters that take a level are asked for
// 1000, far past the end of their lists, which clamps to the last entry: the default list behind
// GetMilestoneRwdEffectValue ends in 2.33, so 2.33 is expected.
TEST_F(RemoteConfigManagerTest, AnEmptyStoreGivesEveryDefaultSilently) {
  // Key, accessor, default; lists give their last element + 1000 x their length.
  const struct {
    const char* key;
    // A plain function pointer, which a lambda converts to only when it captures nothing. A case
    // therefore has to take all it needs from the manager passed in.
    Accessor get;
    // Held as a double and narrowed to float only at the comparison, so literals can be written
    // without a suffix.
    double expected;
  } cases[] = {
      {"IsTovrinOn", [](const RemoteConfigManager& m) { return static_cast<double>(m.IsTovrinOn()); }, 0},
      {"UniqueLevelsOrderV24",
       [](const RemoteConfigManager& m) {
         // Same sum as Fingerprint, written out: 21 entries ending in 21 give 21 + 21000 = 21021.
         // A change to either the length or the last entry of the default moves the number.
         return static_cast<double>(static_cast<double>(m.GetUniqueLevelsOrder().back()) +
                                    1000.0 * static_cast<double>(m.GetUniqueLevelsOrder().size()));
       },
       21 + 1000.0 * 21},
      {"RecurringLevelsOrderV24",
       [](const RemoteConfigManager& m) {
         // The list has 17 entries and ends in 11, so the sum is 17011. It is not sorted; its full
         // order is compared in the next test.
         return static_cast<double>(static_cast<double>(m.GetRecurringLevelsOrder().back()) +
                                    1000.0 * static_cast<double>(m.GetRecurringLevelsOrder().size()));
       },
       11 + 1000.0 * 17},
      {"ForwardSpeed", [](const RemoteConfigManager& m) { return static_cast<double>(m.GetForwardSpeed()); }, 4.5},
      {"LevelEndForwardSpeed",
       [](const RemoteConfigManager& m) { return static_cast<double>(m.GetLevelEndForwardSpeed()); }, 6.5},
      {"SwipeSpeed", [](const RemoteConfigManager& m) { return static_cast<double>(m.GetSwipeSpeed()); }, 0.02},
      {"MiniGameForwardSpeed",
       [](const RemoteConfigManager& m) { return static_cast<double>(m.GetMiniGameForwardSpeed()); }, 1.1},
      {"MiniGameSwipeSpeed",
       [](const RemoteConfigManager& m) { return static_cast<double>(m.GetMiniGameSwipeSpeed()); }, 0.005},
      {"LevelEndGateValueList",
       [](const RemoteConfigManager& m) {
         // 8000000 + 30000 = 8030000. That is below 2^24 = 16777216, up to which a float holds
         // every whole number, so narrowing the sum to float loses nothing.
         return static_cast<double>(static_cast<double>(m.GetLevelEndGateValueList().back()) +
                                    1000.0 * static_cast<double>(m.GetLevelEndGateValueList().size()));
       },
       8000000 + 1000.0 * 30},
      {"LevelEndRandomizationStartIndex",
       [](const RemoteConfigManager& m) { return static_cast<double>(m.GetLevelEndRandomizationStartIndex()); }, 3},
      {"IsIncPressCountRwOn",
       [](const RemoteConfigManager& m) { return static_cast<double>(m.IsIncRwOn(IncrementalTypes::PressCount)); }, 1},
      {"IncPressCountPricingCoeffList",
       [](const RemoteConfigManager& m) {
         // The key holds a list of coefficients but the getter returns just one of them, picked by
         // the enum, so no length is mixed in. ExpoRatio picks the third entry, as the stored text
         // "0.75,0.75,0.5" giving 0.5 shows further down.
         return static_cast<double>(m.GetIncPressCountPricingCoeffList(PricingCoeffType::ExpoRatio));
       },
       420},
      {"IsIncStartingMoneyRwOn",
       [](const RemoteConfigManager& m) { return static_cast<double>(m.IsIncRwOn(IncrementalTypes::StartingMoney)); },
       1},
      {"IncStartingMoneyPricingCoeffList",
       [](const RemoteConfigManager& m) {
         return static_cast<double>(m.GetIncStartingMoneyPricingCoeffList(PricingCoeffType::ExpoRatio));
       },
       300},
      {"IncStartingMoneyIncreaseAmount",
       [](const RemoteConfigManager& m) { return static_cast<double>(m.GetIncStartingMoneyIncreaseAmount()); }, 300},
      {"IsIncIncomeRwOn",
       [](const RemoteConfigManager& m) { return static_cast<double>(m.IsIncRwOn(IncrementalTypes::Income)); }, 1},
      {"IncIncomePricingCoeffList",
       [](const RemoteConfigManager& m) {
         return static_cast<double>(m.GetIncIncomePricingCoeffList(PricingCoeffType::ExpoRatio));
       },
       290},
      {"IncIncomeStartValue",
       [](const RemoteConfigManager& m) { return static_cast<double>(m.GetIncIncomeStartValue()); }, 1.1},
      {"IncIncomeIncreaseAmount",
       [](const RemoteConfigManager& m) { return static_cast<double>(m.GetIncIncomeIncreaseAmount()); }, 0.1},
      {"IsLevelEndIncOn", [](const RemoteConfigManager& m) { return static_cast<double>(m.IsLevelEndIncOn()); }, 1},
      {"FirePowerPurchaseState",
       [](const RemoteConfigManager& m) {
         // One getter serves two keys and chooses by its enum argument; the FireRate case below
         // goes through the same getter. Both defaults are 1, so telling the two keys apart is
         // left to the tests that store different states.
         return static_cast<double>(m.GetLevelEndIncPurchaseState(LevelEndIncrementalTypes::FirePower));
       },
       1},
      {"FirePowerCoeffList",
       [](const RemoteConfigManager& m) {
         return static_cast<double>(m.GetFirePowerCoeffList(PricingCoeffType::ExpoRatio));
       },
       290},
      {"FirePowerStartValue",
       [](const RemoteConfigManager& m) { return static_cast<double>(m.GetFirePowerStartValue()); }, 0},
      {"FirePowerIncreaseAmount",
       [](const RemoteConfigManager& m) { return static_cast<double>(m.GetFirePowerIncreaseAmount()); }, 1},
      {"FireRatePurchaseState",
       [](const RemoteConfigManager& m) {
         return static_cast<double>(m.GetLevelEndIncPurchaseState(LevelEndIncrementalTypes::FireRate));
       },
       1},
      {"FireRateCoeffList",
       [](const RemoteConfigManager& m) {
         return static_cast<double>(m.GetFireRateCoeffList(PricingCoeffType::ExpoRatio));
       },
       290},
      {"FireRateStartValue",
       [](const RemoteConfigManager& m) { return static_cast<double>(m.GetFireRateStartValue()); }, 0},
      {"FireRateIncreaseRatio",
       [](const RemoteConfigManager& m) { return static_cast<double>(m.GetFireRateIncreaseRatio()); }, 0.01},
      {"IsClaimMultiplierOn", [](const RemoteConfigManager& m) { return static_cast<double>(m.IsClaimMultiplerOn()); },
       1},
      {"ClaimMultiplierValues",
       [](const RemoteConfigManager& m) {
         return static_cast<double>(static_cast<double>(m.GetClaimMultiplierValues().back()) +
                                    1000.0 * static_cast<double>(m.GetClaimMultiplierValues().size()));
       },
       2 + 1000.0 * 5},
      {"GateBaseAmountList",
       [](const RemoteConfigManager& m) {
         return static_cast<double>(static_cast<double>(m.GetGateBaseAmountList().back()) +
                                    1000.0 * static_cast<double>(m.GetGateBaseAmountList().size()));
       },
       200 + 1000.0 * 21},
      {"GateRecurringMultiplierList",
       [](const RemoteConfigManager& m) {
         // 2.913 + 13000 = 13002.913. Near 13000 neighbouring floats lie about 0.001 apart, so the
         // comparison sees the third decimal of the last entry but nothing finer.
         return static_cast<double>(static_cast<double>(m.GetGateRecurringMultiplierList().back()) +
                                    1000.0 * static_cast<double>(m.GetGateRecurringMultiplierList().size()));
       },
       2.913 + 1000.0 * 13},
      {"GateBaseMultiplierListV24",
       [](const RemoteConfigManager& m) { return static_cast<double>(m.GetGateBaseMultiplier(1000)); }, 1},
      {"GateHardnessActivationLevelCountAfterLastPressCountPurchased",
       [](const RemoteConfigManager& m) {
         return static_cast<double>(m.GetGateHardnessActivationLevelCountAfterLastPressCountPurchased());
       },
       1},
      {"GateHardnessMultiplierAfterLastPressCountPurchased",
       [](const RemoteConfigManager& m) {
         return static_cast<double>(m.GetGateHardnessMultiplierAfterLastPressCountPurchased());
       },
       1.15},
      {"SiloUnlockAmountList",
       [](const RemoteConfigManager& m) {
         // The last step jumps from 30000 to 400000, so the sum is 400000 + 10000 = 410000. The
         // steps before it are compared one by one in the next test.
         return static_cast<double>(static_cast<double>(m.GetSiloUnlockAmountList().back()) +
                                    1000.0 * static_cast<double>(m.GetSiloUnlockAmountList().size()));
       },
       400000 + 1000.0 * 10},
      {"MiniGameGunShootFrequencyList",
       [](const RemoteConfigManager& m) {
         return static_cast<double>(static_cast<double>(m.GetMiniGameGunShootFrequencyList().back()) +
                                    1000.0 * static_cast<double>(m.GetMiniGameGunShootFrequencyList().size()));
       },
       0.30 + 1000.0 * 10},
      {"MiniGameStartDelayTime",
       [](const RemoteConfigManager& m) { return static_cast<double>(m.GetMiniGameStartDelayTime()); }, 0.65},
      {"LevelBasedMiniGameAverageValueList",
       [](const RemoteConfigManager& m) { return static_cast<double>(m.GetMiniGameAverageValue(1000)); }, 0.6},
      {"MiniGameAverageMultiplier",
       [](const RemoteConfigManager& m) { return static_cast<double>(m.GetMiniGameAverageMultiplier()); }, 1.2},
      {"LevelBasedMiniGameBestValueList",
       [](const RemoteConfigManager& m) { return static_cast<double>(m.GetMiniGameBestValue(1000)); }, 0.95},
      {"MiniGameBestMultiplier",
       [](const RemoteConfigManager& m) { return static_cast<double>(m.GetMiniGameBestMultiplier()); }, 2.0},
      {"IsNewMachineOfferOn", [](const RemoteConfigManager& m) { return static_cast<double>(m.IsNewMachineOfferOn()); },
       1},
      {"NewMachineOfferLevels",
       [](const RemoteConfigManager& m) {
         return static_cast<double>(static_cast<double>(m.GetNewMachineOfferLevels().back()) +
                                    1000.0 * static_cast<double>(m.GetNewMachineOfferLevels().size()));
       },
       198 + 1000.0 * 24},
      {"NewMachineOfferOrderV23",
       [](const RemoteConfigManager& m) {
         return static_cast<double>(static_cast<double>(m.GetNewMachineOfferOrder().back()) +
                                    1000.0 * static_cast<double>(m.GetNewMachineOfferOrder().size()));
       },
       17 + 1000.0 * 17},
      {"NewMachineNewPartListV23",
       [](const RemoteConfigManager& m) {
         // The last entry is 1 and there are 17 of them, the same count as the offer order above,
         // giving 17001.
         return static_cast<double>(static_cast<double>(m.GeNewMachineNewPartList().back()) +
                                    1000.0 * static_cast<double>(m.GeNewMachineNewPartList().size()));
       },
       1 + 1000.0 * 17},
      {"NewMachinePressRateRatio",
       [](const RemoteConfigManager& m) { return static_cast<double>(m.GetNewMachinePressRateRatio()); }, 0.05},
      {"IsBannerOn", [](const RemoteConfigManager& m) { return static_cast<double>(m.IsBannerOn()); }, 1},
      {"IsInterOn", [](const RemoteConfigManager& m) { return static_cast<double>(m.IsInterOn()); }, 1},
      {"DefaultInterTimer",
       [](const RemoteConfigManager& m) { return static_cast<double>(m.GetDefaultInterstitialTimer()); }, 30},
      {"NoThanksTimer", [](const RemoteConfigManager& m) { return static_cast<double>(m.GetNoThanksTimer()); }, 2},
      {"FirstInstallInterTimer",
       [](const RemoteConfigManager& m) { return static_cast<double>(m.GetFirstInstallInterTimer()); }, 150},
      {"NewSessionInterTimer",
       [](const RemoteConfigManager& m) { return static_cast<double>(m.GetNewSessionInterTimer()); }, 60},
      {"AfterRwInterTimer", [](const RemoteConfigManager& m) { return static_cast<double>(m.GetAfterRWInterTimer()); },
       40},
      {"IsNewPipeOfferOn", [](const RemoteConfigManager& m) { return static_cast<double>(m.IsNewPipeOfferOn()); }, 1},
      {"NewPipeLevels",
       [](const RemoteConfigManager& m) {
         return static_cast<double>(static_cast<double>(m.GetNewPipeLevels().back()) +
                                    1000.0 * static_cast<double>(m.GetNewPipeLevels().size()));
       },
       196 + 1000.0 * 36},
      {"NewPipeOfferOrder",
       [](const RemoteConfigManager& m) {
         return static_cast<double>(static_cast<double>(m.GetNewPiperOfferOrder().back()) +
                                    1000.0 * static_cast<double>(m.GetNewPiperOfferOrder().size()));
       },
       10 + 1000.0 * 10},
      {"NewPipeMoneyEffectRatio",
       [](const RemoteConfigManager& m) { return static_cast<double>(m.GetNewPipeMoneyEffectRatio()); }, 0.035},
      {"DoublePressPurchaseState",
       [](const RemoteConfigManager& m) { return static_cast<double>(m.GetDoublePressPurchaseState()); }, -1},
      {"DoublePressCoeffList",
       [](const RemoteConfigManager& m) {
         return static_cast<double>(m.GetDoublePressCoeffList(PricingCoeffType::ExpoRatio));
       },
       100},
      {"DoublePressGateBaseEffectRatio",
       [](const RemoteConfigManager& m) { return static_cast<double>(m.GetDoublePressGateBaseEffectRatio()); }, 1.8},
      {"DoublePressSiloUnlockEffectRatio",
       [](const RemoteConfigManager& m) { return static_cast<double>(m.GetDoublePressSiloUnlockEffectRatio()); }, 1.7},
      {"DoublePressActivationLevel",
       [](const RemoteConfigManager& m) { return static_cast<double>(m.GetDoublePressActivationLevel()); }, 3},
      {"DoublePressGateLevels",
       [](const RemoteConfigManager& m) {
         // The default has a single entry, so it is first and last at once: 5 + 1000 = 1005.
         return static_cast<double>(static_cast<double>(m.GetDoublePressGateLevels().back()) +
                                    1000.0 * static_cast<double>(m.GetDoublePressGateLevels().size()));
       },
       5 + 1000.0 * 1},
      {"IsMoneyGunKeyOfferOn",
       [](const RemoteConfigManager& m) { return static_cast<double>(m.IsMoneyGunKeyOfferOn()); }, 1},
      {"MoneyGunKeyLevels",
       [](const RemoteConfigManager& m) {
         return static_cast<double>(static_cast<double>(m.GetMoneyGunKeyLevels().back()) +
                                    1000.0 * static_cast<double>(m.GetMoneyGunKeyLevels().size()));
       },
       197 + 1000.0 * 71},
      {"IsRateUsOn", [](const RemoteConfigManager& m) { return static_cast<double>(m.IsRateUsOn()); }, 1},
      {"MilestoneRwEffectValueList",
       [](const RemoteConfigManager& m) { return static_cast<double>(m.GetMilestoneRwdEffectValue(1000)); }, 2.33},
      {"GateRwEffectValueList",
       [](const RemoteConfigManager& m) { return static_cast<double>(m.GetGateRwdEffectValue(1000)); }, 1.33},
      {"IncrementalRwEffectValueList",
       [](const RemoteConfigManager& m) { return static_cast<double>(m.GetIncrementalRwdEffectValue(1000)); }, 8.0},
      {"GateBaseAfterRwBoostMultiplier",
       [](const RemoteConfigManager& m) { return static_cast<double>(m.GetGateBaseAfterRwdBoostMultiplier()); }, 0.8},
      {"GateBaseAfterRwBoostLevelCount",
       [](const RemoteConfigManager& m) { return static_cast<double>(m.GetGateBaseAfterRwdBoostLevelCount()); }, 2},
      {"IsCreativePanelOn", [](const RemoteConfigManager& m) { return static_cast<double>(m.GetIsCreativePanelOn()); },
       0},
      {"IsStartingMoneyIncrementalOn",
       [](const RemoteConfigManager& m) { return static_cast<double>(m.IsStartingMoneyIncrementalOn()); }, 1},
  };
  const RemoteConfigManager& m = Load();
  // Both sides are narrowed to float because the comparison is exact. A float 0.02 widened to
  // double is not the double 0.02, so comparing as doubles would fail for fractions such as 0.02,
  // 0.005 or 1.1 although the default is right.
  for (const auto& c : cases) EXPECT_EQ(static_cast<float>(c.get(m)), static_cast<float>(c.expected)) << c.key;
  // A key that is absent is a normal state and must not be reported; warnings are kept for texts
  // that are present but refused.
  EXPECT_TRUE(mLog.Warnings().empty());
}

// Fills the gap the table above leaves, since its sum sees only the last entry and the length.
// Short lists are compared entry by entry, order included, while long ones are checked by length
// alone.
TEST_F(RemoteConfigManagerTest, TheShortDefaultListsHoldTheirExactEntries) {
  const RemoteConfigManager& m = Load();
  // The expected vector stands in parentheses because the preprocessor does not treat braces as
  // grouping: without them each comma inside would start a new macro argument.
  EXPECT_EQ(m.GetClaimMultiplierValues(), (std::vector<float>{2, 3, 5, 3, 2}));
  EXPECT_EQ(m.GetUniqueLevelsOrder().size(), 21u);
  // The order matters: 12 to 21 come first, then 5, 6, 7, 2, 9, 10, 11. That is 10 + 7 = 17
  // entries, with 2 standing between 7 and 9.
  EXPECT_EQ(m.GetRecurringLevelsOrder(),
            (std::vector<int>{12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 5, 6, 7, 2, 9, 10, 11}));
  EXPECT_EQ(m.GetSiloUnlockAmountList(),
            (std::vector<float>{0, 1000, 3000, 6000, 10000, 15000, 20000, 25000, 30000, 400000}));
  EXPECT_EQ(m.GetMiniGameGunShootFrequencyList(),
            (std::vector<float>{0.5f, 0.45f, 0.45f, 0.40f, 0.40f, 0.35f, 0.35f, 0.35f, 0.30f, 0.30f}));
  // Only zeros and ones, in an order that the sum of last entry and length cannot show. Its 17
  // entries match the length checked for the offer order on the next line.
  EXPECT_EQ(m.GeNewMachineNewPartList(), (std::vector<int>{0, 0, 1, 0, 1, 0, 1, 0, 0, 1, 0, 0, 1, 0, 1, 0, 1}));
  EXPECT_EQ(m.GetNewMachineOfferOrder().size(), 17u);
  EXPECT_EQ(m.GetNewPiperOfferOrder(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  EXPECT_EQ(m.GetNewPipeLevels().size(), 36u);
  EXPECT_EQ(m.GetMoneyGunKeyLevels().size(), 71u);
  EXPECT_EQ(m.GetNewMachineOfferLevels().size(), 24u);
  EXPECT_EQ(m.GetLevelEndGateValueList().size(), 30u);
  EXPECT_EQ(m.GetGateBaseAmountList().size(), 21u);
  EXPECT_EQ(m.GetGateRecurringMultiplierList().size(), 13u);
  EXPECT_EQ(m.GetDoublePressGateLevels(), (std::vector<int>{5}));
  // Asks for coefficients other than the ExpoRatio used in the table. For the income list
  // Increment gives 500 where ExpoRatio gives 290, so a getter that ignored its argument would be
  // caught.
  EXPECT_EQ(m.GetIncIncomePricingCoeffList(PricingCoeffType::Increment), 500.0f);
  EXPECT_EQ(m.GetIncPressCountPricingCoeffList(PricingCoeffType::BaseValue), 1200.0f);
  EXPECT_EQ(m.GetDoublePressCoeffList(PricingCoeffType::ExpoRatio), 100.0f);
}

// Stores a text for all keys of the table at once and then reads them all back. Each expected
// value differs from that key's default in the test above, so a getter that missed its key, or a
// text that was refused, shows up as the default.
TEST_F(RemoteConfigManagerTest, EveryKeyIsReadFromTheStoreUnderItsOwnName) {
  // Key, stored text, accessor, expected; lists give their last element + 1000 x their length.
  const struct {
    // Used twice: as the name to store the text under and as the label of a failed comparison.
    const char* key;
    // The raw text as the store holds it. Lists that have a minimum length are given just that
    // many entries, while lists without one get two.
    const char* text;
    Accessor get;
    double expected;
  } cases[] = {
      {"IsTovrinOn", "true", [](const RemoteConfigManager& m) { return static_cast<double>(m.IsTovrinOn()); }, 1},
      {"UniqueLevelsOrderV24", "7,9",
       [](const RemoteConfigManager& m) {
         // The text "7,9" gives 9 + 2000 = 2009. Its two entries differ, so taking the first
         // instead of the last would give 2007.
         return static_cast<double>(static_cast<double>(m.GetUniqueLevelsOrder().back()) +
                                    1000.0 * static_cast<double>(m.GetUniqueLevelsOrder().size()));
       },
       9 + 1000.0 * 2},
      {"RecurringLevelsOrderV24", "7,9",
       [](const RemoteConfigManager& m) {
         return static_cast<double>(static_cast<double>(m.GetRecurringLevelsOrder().back()) +
                                    1000.0 * static_cast<double>(m.GetRecurringLevelsOrder().size()));
       },
       9 + 1000.0 * 2},
      {"ForwardSpeed", "4.75", [](const RemoteConfigManager& m) { return static_cast<double>(m.GetForwardSpeed()); },
       4.75},
      {"LevelEndForwardSpeed", "6.75",
       [](const RemoteConfigManager& m) { return static_cast<double>(m.GetLevelEndForwardSpeed()); }, 6.75},
      {"SwipeSpeed", "0.27", [](const RemoteConfigManager& m) { return static_cast<double>(m.GetSwipeSpeed()); }, 0.27},
      {"MiniGameForwardSpeed", "1.35",
       [](const RemoteConfigManager& m) { return static_cast<double>(m.GetMiniGameForwardSpeed()); }, 1.35},
      {"MiniGameSwipeSpeed", "0.255",
       [](const RemoteConfigManager& m) { return static_cast<double>(m.GetMiniGameSwipeSpeed()); }, 0.255},
      {"LevelEndGateValueList", "7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,9",
       [](const RemoteConfigManager& m) {
         // Thirty entries are needed here: with no step count set by the test, 29 are refused as
         // too few. The result is 9 + 30000 = 30009.
         return static_cast<double>(static_cast<double>(m.GetLevelEndGateValueList().back()) +
                                    1000.0 * static_cast<double>(m.GetLevelEndGateValueList().size()));
       },
       9 + 1000.0 * 30},
      {"LevelEndRandomizationStartIndex", "10",
       [](const RemoteConfigManager& m) { return static_cast<double>(m.GetLevelEndRandomizationStartIndex()); }, 10},
      {"IsIncPressCountRwOn", "false",
       [](const RemoteConfigManager& m) { return static_cast<double>(m.IsIncRwOn(IncrementalTypes::PressCount)); }, 0},
      {"IncPressCountPricingCoeffList", "0.75,0.75,0.5",
       [](const RemoteConfigManager& m) {
         // All three coefficients have to be present or the list is refused. The third differs
         // from the other two, so 0.5 comes back only if ExpoRatio reads the third.
         return static_cast<double>(m.GetIncPressCountPricingCoeffList(PricingCoeffType::ExpoRatio));
       },
       0.5},
      {"IsIncStartingMoneyRwOn", "false",
       [](const RemoteConfigManager& m) { return static_cast<double>(m.IsIncRwOn(IncrementalTypes::StartingMoney)); },
       0},
      {"IncStartingMoneyPricingCoeffList", "0.75,0.75,0.5",
       [](const RemoteConfigManager& m) {
         return static_cast<double>(m.GetIncStartingMoneyPricingCoeffList(PricingCoeffType::ExpoRatio));
       },
       0.5},
      {"IncStartingMoneyIncreaseAmount", "300.25",
       [](const RemoteConfigManager& m) { return static_cast<double>(m.GetIncStartingMoneyIncreaseAmount()); }, 300.25},
      {"IsIncIncomeRwOn", "false",
       [](const RemoteConfigManager& m) { return static_cast<double>(m.IsIncRwOn(IncrementalTypes::Income)); }, 0},
      {"IncIncomePricingCoeffList", "0.75,0.75,0.5",
       [](const RemoteConfigManager& m) {
         return static_cast<double>(m.GetIncIncomePricingCoeffList(PricingCoeffType::ExpoRatio));
       },
       0.5},
      {"IncIncomeStartValue", "1.35",
       [](const RemoteConfigManager& m) { return static_cast<double>(m.GetIncIncomeStartValue()); }, 1.35},
      {"IncIncomeIncreaseAmount", "0.35",
       [](const RemoteConfigManager& m) { return static_cast<double>(m.GetIncIncomeIncreaseAmount()); }, 0.35},
      {"IsLevelEndIncOn", "false",
       [](const RemoteConfigManager& m) { return static_cast<double>(m.IsLevelEndIncOn()); }, 0},
      {"FirePowerPurchaseState", "8",
       [](const RemoteConfigManager& m) {
         return static_cast<double>(m.GetLevelEndIncPurchaseState(LevelEndIncrementalTypes::FirePower));
       },
       8},
      {"FirePowerCoeffList", "0.75,0.75,0.5",
       [](const RemoteConfigManager& m) {
         return static_cast<double>(m.GetFirePowerCoeffList(PricingCoeffType::ExpoRatio));
       },
       0.5},
      {"FirePowerStartValue", "7",
       [](const RemoteConfigManager& m) { return static_cast<double>(m.GetFirePowerStartValue()); }, 7},
      {"FirePowerIncreaseAmount", "8",
       [](const RemoteConfigManager& m) { return static_cast<double>(m.GetFirePowerIncreaseAmount()); }, 8},
      {"FireRatePurchaseState", "8",
       [](const RemoteConfigManager& m) {
         return static_cast<double>(m.GetLevelEndIncPurchaseState(LevelEndIncrementalTypes::FireRate));
       },
       8},
      {"FireRateCoeffList", "0.75,0.75,0.5",
       [](const RemoteConfigManager& m) {
         return static_cast<double>(m.GetFireRateCoeffList(PricingCoeffType::ExpoRatio));
       },
       0.5},
      {"FireRateStartValue", "0.25",
       [](const RemoteConfigManager& m) { return static_cast<double>(m.GetFireRateStartValue()); }, 0.25},
      {"FireRateIncreaseRatio", "0.26",
       [](const RemoteConfigManager& m) { return static_cast<double>(m.GetFireRateIncreaseRatio()); }, 0.26},
      {"IsClaimMultiplierOn", "false",
       [](const RemoteConfigManager& m) { return static_cast<double>(m.IsClaimMultiplerOn()); }, 0},
      {"ClaimMultiplierValues", "0.75,0.75,0.75,0.75,0.5",
       [](const RemoteConfigManager& m) {
         // Five entries are the minimum for this key; three are refused in a later test. The sum
         // is 0.5 + 5000 = 5000.5, exact in a float because 0.5 is a power of two.
         return static_cast<double>(static_cast<double>(m.GetClaimMultiplierValues().back()) +
                                    1000.0 * static_cast<double>(m.GetClaimMultiplierValues().size()));
       },
       0.5 + 1000.0 * 5},
      {"GateBaseAmountList", "0.75,0.5",
       [](const RemoteConfigManager& m) {
         return static_cast<double>(static_cast<double>(m.GetGateBaseAmountList().back()) +
                                    1000.0 * static_cast<double>(m.GetGateBaseAmountList().size()));
       },
       0.5 + 1000.0 * 2},
      {"GateRecurringMultiplierList", "0.75,0.5",
       [](const RemoteConfigManager& m) {
         return static_cast<double>(static_cast<double>(m.GetGateRecurringMultiplierList().back()) +
                                    1000.0 * static_cast<double>(m.GetGateRecurringMultiplierList().size()));
       },
       0.5 + 1000.0 * 2},
      {"GateBaseMultiplierListV24", "0.75,0.5",
       [](const RemoteConfigManager& m) { return static_cast<double>(m.GetGateBaseMultiplier(2)); }, 0.5},
      {"GateHardnessActivationLevelCountAfterLastPressCountPurchased", "8",
       [](const RemoteConfigManager& m) {
         return static_cast<double>(m.GetGateHardnessActivationLevelCountAfterLastPressCountPurchased());
       },
       8},
      {"GateHardnessMultiplierAfterLastPressCountPurchased", "1.4",
       [](const RemoteConfigManager& m) {
         return static_cast<double>(m.GetGateHardnessMultiplierAfterLastPressCountPurchased());
       },
       1.4},
      {"SiloUnlockAmountList", "0.75,0.5",
       [](const RemoteConfigManager& m) {
         // Two entries are accepted although the default has ten, so a stored list need not match
         // the default's length unless its key sets a minimum.
         return static_cast<double>(static_cast<double>(m.GetSiloUnlockAmountList().back()) +
                                    1000.0 * static_cast<double>(m.GetSiloUnlockAmountList().size()));
       },
       0.5 + 1000.0 * 2},
      {"MiniGameGunShootFrequencyList", "0.75,0.75,0.75,0.75,0.75,0.75,0.75,0.75,0.75,0.5",
       [](const RemoteConfigManager& m) {
         // Ten entries, since nine are refused for this key. The result is 10000.5 against 10000.3
         // for the default, a gap wide enough to survive the narrowing to float.
         return static_cast<double>(static_cast<double>(m.GetMiniGameGunShootFrequencyList().back()) +
                                    1000.0 * static_cast<double>(m.GetMiniGameGunShootFrequencyList().size()));
       },
       0.5 + 1000.0 * 10},
      {"MiniGameStartDelayTime", "0.9",
       [](const RemoteConfigManager& m) { return static_cast<double>(m.GetMiniGameStartDelayTime()); }, 0.9},
      {"LevelBasedMiniGameAverageValueList", "0.75,0.5",
       [](const RemoteConfigManager& m) { return static_cast<double>(m.GetMiniGameAverageValue(2)); }, 0.5},
      {"MiniGameAverageMultiplier", "1.45",
       [](const RemoteConfigManager& m) { return static_cast<double>(m.GetMiniGameAverageMultiplier()); }, 1.45},
      {"LevelBasedMiniGameBestValueList", "0.75,0.5",
       [](const RemoteConfigManager& m) { return static_cast<double>(m.GetMiniGameBestValue(2)); }, 0.5},
      {"MiniGameBestMultiplier", "2.25",
       [](const RemoteConfigManager& m) { return static_cast<double>(m.GetMiniGameBestMultiplier()); }, 2.25},
      {"IsNewMachineOfferOn", "false",
       [](const RemoteConfigManager& m) { return static_cast<double>(m.IsNewMachineOfferOn()); }, 0},
      {"NewMachineOfferLevels", "7,9",
       [](const RemoteConfigManager& m) {
         return static_cast<double>(static_cast<double>(m.GetNewMachineOfferLevels().back()) +
                                    1000.0 * static_cast<double>(m.GetNewMachineOfferLevels().size()));
       },
       9 + 1000.0 * 2},
      {"NewMachineOfferOrderV23", "7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,9",
       [](const RemoteConfigManager& m) {
         // Seventeen entries, since sixteen are refused. The result 17009 lies apart from the
         // default's 17017 because the last entry is 9 and not 17.
         return static_cast<double>(static_cast<double>(m.GetNewMachineOfferOrder().back()) +
                                    1000.0 * static_cast<double>(m.GetNewMachineOfferOrder().size()));
       },
       9 + 1000.0 * 17},
      {"NewMachineNewPartListV23", "7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,9",
       [](const RemoteConfigManager& m) {
         return static_cast<double>(static_cast<double>(m.GeNewMachineNewPartList().back()) +
                                    1000.0 * static_cast<double>(m.GeNewMachineNewPartList().size()));
       },
       9 + 1000.0 * 17},
      {"NewMachinePressRateRatio", "0.03",
       [](const RemoteConfigManager& m) { return static_cast<double>(m.GetNewMachinePressRateRatio()); }, 0.03},
      {"IsBannerOn", "false", [](const RemoteConfigManager& m) { return static_cast<double>(m.IsBannerOn()); }, 0},
      {"IsInterOn", "false", [](const RemoteConfigManager& m) { return static_cast<double>(m.IsInterOn()); }, 0},
      {"DefaultInterTimer", "37",
       [](const RemoteConfigManager& m) { return static_cast<double>(m.GetDefaultInterstitialTimer()); }, 37},
      {"NoThanksTimer", "9", [](const RemoteConfigManager& m) { return static_cast<double>(m.GetNoThanksTimer()); }, 9},
      {"FirstInstallInterTimer", "157",
       [](const RemoteConfigManager& m) { return static_cast<double>(m.GetFirstInstallInterTimer()); }, 157},
      {"NewSessionInterTimer", "67",
       [](const RemoteConfigManager& m) { return static_cast<double>(m.GetNewSessionInterTimer()); }, 67},
      {"AfterRwInterTimer", "47",
       [](const RemoteConfigManager& m) { return static_cast<double>(m.GetAfterRWInterTimer()); }, 47},
      {"IsNewPipeOfferOn", "false",
       [](const RemoteConfigManager& m) { return static_cast<double>(m.IsNewPipeOfferOn()); }, 0},
      {"NewPipeLevels", "7,9",
       [](const RemoteConfigManager& m) {
         return static_cast<double>(static_cast<double>(m.GetNewPipeLevels().back()) +
                                    1000.0 * static_cast<double>(m.GetNewPipeLevels().size()));
       },
       9 + 1000.0 * 2},
      {"NewPipeOfferOrder", "7,7,7,7,7,7,7,7,7,9",
       [](const RemoteConfigManager& m) {
         // Ten entries is the least this key accepts. The default has ten as well, so only the
         // last entry separates 10009 from the default's 10010.
         return static_cast<double>(static_cast<double>(m.GetNewPiperOfferOrder().back()) +
                                    1000.0 * static_cast<double>(m.GetNewPiperOfferOrder().size()));
       },
       9 + 1000.0 * 10},
      {"NewPipeMoneyEffectRatio", "0.28500000000000003",
       [](const RemoteConfigManager& m) { return static_cast<double>(m.GetNewPipeMoneyEffectRatio()); },
       0.28500000000000003},
      {"DoublePressPurchaseState", "6",
       [](const RemoteConfigManager& m) { return static_cast<double>(m.GetDoublePressPurchaseState()); }, 6},
      {"DoublePressCoeffList", "0.75,0.75,0.5",
       [](const RemoteConfigManager& m) {
         return static_cast<double>(m.GetDoublePressCoeffList(PricingCoeffType::ExpoRatio));
       },
       0.5},
      {"DoublePressGateBaseEffectRatio", "2.05",
       [](const RemoteConfigManager& m) { return static_cast<double>(m.GetDoublePressGateBaseEffectRatio()); }, 2.05},
      {"DoublePressSiloUnlockEffectRatio", "1.95",
       [](const RemoteConfigManager& m) { return static_cast<double>(m.GetDoublePressSiloUnlockEffectRatio()); }, 1.95},
      {"DoublePressActivationLevel", "10",
       [](const RemoteConfigManager& m) { return static_cast<double>(m.GetDoublePressActivationLevel()); }, 10},
      {"DoublePressGateLevels", "7,9",
       [](const RemoteConfigManager& m) {
         return static_cast<double>(static_cast<double>(m.GetDoublePressGateLevels().back()) +
                                    1000.0 * static_cast<double>(m.GetDoublePressGateLevels().size()));
       },
       9 + 1000.0 * 2},
      {"IsMoneyGunKeyOfferOn", "false",
       [](const RemoteConfigManager& m) { return static_cast<double>(m.IsMoneyGunKeyOfferOn()); }, 0},
      {"MoneyGunKeyLevels", "7,9",
       [](const RemoteConfigManager& m) {
         return static_cast<double>(static_cast<double>(m.GetMoneyGunKeyLevels().back()) +
                                    1000.0 * static_cast<double>(m.GetMoneyGunKeyLevels().size()));
       },
       9 + 1000.0 * 2},
      {"IsRateUsOn", "false", [](const RemoteConfigManager& m) { return static_cast<double>(m.IsRateUsOn()); }, 0},
      {"MilestoneRwEffectValueList", "0.75,0.5",
       [](const RemoteConfigManager& m) { return static_cast<double>(m.GetMilestoneRwdEffectValue(1)); }, 0.5},
      {"GateRwEffectValueList", "0.75,0.5",
       [](const RemoteConfigManager& m) { return static_cast<double>(m.GetGateRwdEffectValue(1)); }, 0.5},
      {"IncrementalRwEffectValueList", "0.75,0.5",
       [](const RemoteConfigManager& m) { return static_cast<double>(m.GetIncrementalRwdEffectValue(1)); }, 0.5},
      {"GateBaseAfterRwBoostMultiplier", "1.05",
       [](const RemoteConfigManager& m) { return static_cast<double>(m.GetGateBaseAfterRwdBoostMultiplier()); }, 1.05},
      {"GateBaseAfterRwBoostLevelCount", "9",
       [](const RemoteConfigManager& m) { return static_cast<double>(m.GetGateBaseAfterRwdBoostLevelCount()); }, 9},
      {"IsCreativePanelOn", "true",
       [](const RemoteConfigManager& m) { return static_cast<double>(m.GetIsCreativePanelOn()); }, 1},
      {"IsStartingMoneyIncrementalOn", "false",
       [](const RemoteConfigManager& m) { return static_cast<double>(m.IsStartingMoneyIncrementalOn()); }, 0},
  };
  // The whole table is stored before the single Load below, so the keys are read side by side and
  // a text cannot pass just because its key was the only one present.
  for (const auto& c : cases) Store().Set(c.key, c.text);
  const RemoteConfigManager& m = Load();
  for (const auto& c : cases) EXPECT_EQ(static_cast<float>(c.get(m)), static_cast<float>(c.expected)) << c.key;
  // No warning means that each of these texts was accepted as it stands, the minimum lengths
  // included.
  EXPECT_TRUE(mLog.Warnings().empty());
}

// Covers texts that are well formed but untidy, plus one that is not a number. Only the returned
// values are checked here; what gets logged for refused texts is covered by later tests.
TEST_F(RemoteConfigManagerTest, StoredTextsFollowTheParseRulesWhateverTheirShape) {
  // Blanks after the commas are dropped from each entry, so " 2" reads as 2. Whole numbers and
  // fractions may be mixed in a float list.
  Store().Set("ClaimMultiplierValues", "1.5, 2, 2.5, 3, 4");
  // Not a number at all, so ForwardSpeed keeps its default of 4.5.
  Store().Set("ForwardSpeed", "abc");
  // Upper case counts the same as lower case. The default is true, so the false read back can only
  // come from this text.
  Store().Set("IsBannerOn", "FALSE");
  // Zero is a real value and not a sign of a missing one: it must replace the default of -1.
  Store().Set("DoublePressPurchaseState", "0");
  // Blanks on both sides of a single number are ignored too, giving 5 and not the default 2.
  Store().Set("NoThanksTimer", " 5 ");
  Store().Set("DoublePressGateLevels", "7,3,7");                // duplicates stay, nothing is sorted
  Store().Set("NewPipeOfferOrder", "10,9,8,7,6,5,4,3,2,1,11");  // replaces the default whole, longer is fine
  const RemoteConfigManager& m = Load();
  EXPECT_EQ(m.GetClaimMultiplierValues(), (std::vector<float>{1.5f, 2, 2.5f, 3, 4}));
  EXPECT_EQ(m.GetForwardSpeed(), 4.5f);
  EXPECT_FALSE(m.IsBannerOn());
  EXPECT_EQ(m.GetDoublePressPurchaseState(), 0);
  EXPECT_EQ(m.GetNoThanksTimer(), 5);
  EXPECT_EQ(m.GetDoublePressGateLevels(), (std::vector<int>{7, 3, 7}));
  EXPECT_EQ(m.GetNewPiperOfferOrder(), (std::vector<int>{10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 11}));
}

// Levels count from 1, so level n reads entry n - 1. Levels past the end use the last entry, and
// zero or negative levels use the first.
TEST_F(RemoteConfigManagerTest, LevelListsClampToTheLastEntryAndLowLevelsToTheFirst) {
  {
    // The inner block keeps this reference to itself, so the same name can be declared again after
    // the store has changed.
    const RemoteConfigManager& m = Load();
    EXPECT_EQ(m.GetGateBaseMultiplier(1), 1.0f);
    EXPECT_EQ(m.GetGateBaseMultiplier(50), 1.0f);
    // The level is added to the message because one line checks four of them.
    for (int level : {1, 2, 7, 100}) EXPECT_EQ(m.GetMiniGameAverageValue(level), 0.6f) << level;
    EXPECT_EQ(m.GetMiniGameBestValue(3), 0.95f);
  }
  // Three different entries replace the default, which gave 1.0 for both levels asked above; now
  // each position can be told from its neighbour.
  Store().Set("GateBaseMultiplierListV24", "0.9,1.1,1.3");
  const RemoteConfigManager& m = Load();
  EXPECT_EQ(m.GetGateBaseMultiplier(1), 0.9f);
  EXPECT_EQ(m.GetGateBaseMultiplier(2), 1.1f);
  // Level 7 would be entry 6, but the last entry is 2, so the answer is 1.3.
  EXPECT_EQ(m.GetGateBaseMultiplier(7), 1.3f);
  EXPECT_EQ(m.GetGateBaseMultiplier(INT_MAX), 1.3f);
  // INT_MIN is here because taking 1 from it overflows a signed int, which is undefined in C++.
  // The low end has to be handled before the level is turned into an index.
  for (int level : {0, -5, INT_MIN}) EXPECT_EQ(m.GetGateBaseMultiplier(level), 0.9f) << level;
}

// Unlike the level lists above, these count from 0: effect level n reads entry n. The stored
// "0.75,0.5" earlier gives 0.5 for level 1 for that reason.
TEST_F(RemoteConfigManagerTest, RewardedEffectListsIndexByEffectLevelClamped) {
  const RemoteConfigManager& m = Load();
  EXPECT_EQ(m.GetGateRwdEffectValue(3), 1.08f);
  // Level 40 lies past the end and gives the last entry, the same 1.33 that level 1000 gives in
  // the table of defaults.
  EXPECT_EQ(m.GetGateRwdEffectValue(40), 1.33f);
  // Level 1 is the second entry. The first one is 1.0, which the negative levels below fall back
  // to.
  EXPECT_EQ(m.GetMilestoneRwdEffectValue(1), 1.07f);
  EXPECT_EQ(m.GetMilestoneRwdEffectValue(10), 2.33f);
  EXPECT_EQ(m.GetIncrementalRwdEffectValue(0), 1.0f);
  EXPECT_EQ(m.GetIncrementalRwdEffectValue(4), 4.0f);
  // Negative levels clamp to entry 0, whose value is 1.0 in both lists, so as a multiplier it
  // would change nothing.
  for (int level : {-1, INT_MIN}) {
    EXPECT_EQ(m.GetMilestoneRwdEffectValue(level), 1.0f) << level;
    EXPECT_EQ(m.GetIncrementalRwdEffectValue(level), 1.0f) << level;
  }
}

TEST_F(RemoteConfigManagerTest, EnumeratedAccessorsMapTheirTypesAndRefuseOthers) {
  // Only one of the three flags is switched off, and the two states below get different numbers.
  // An enum value mapped to the wrong key then gives a visibly wrong answer.
  Store().Set("IsIncPressCountRwOn", "false");
  Store().Set("FirePowerPurchaseState", "4");
  Store().Set("FireRatePurchaseState", "6");
  const RemoteConfigManager& m = Load();
  EXPECT_TRUE(m.IsIncRwOn(IncrementalTypes::Income));
  EXPECT_FALSE(m.IsIncRwOn(IncrementalTypes::PressCount));
  EXPECT_TRUE(m.IsIncRwOn(IncrementalTypes::StartingMoney));
  // The values 3 and -1 lie just outside the enum's range on either side. The answer is false
  // although all three flags are on by default, so an unknown type does not inherit a default.
  EXPECT_FALSE(m.IsIncRwOn(static_cast<IncrementalTypes>(3)));
  EXPECT_FALSE(m.IsIncRwOn(static_cast<IncrementalTypes>(-1)));

  EXPECT_EQ(m.GetLevelEndIncPurchaseState(LevelEndIncrementalTypes::FirePower), 4);
  EXPECT_EQ(m.GetLevelEndIncPurchaseState(LevelEndIncrementalTypes::FireRate), 6);
  // Also covers the two out-of-range calls above: IsIncRwOn turns down an unknown type without
  // logging an error, unlike the getters that follow.
  EXPECT_TRUE(mLog.Errors().empty());
  // An unknown type gives -99, which cannot be mistaken for the -1 that another purchase state has
  // as its default.
  EXPECT_EQ(m.GetLevelEndIncPurchaseState(static_cast<LevelEndIncrementalTypes>(2)), -99);
  // Compares the whole list of errors, so both the wording and the count are fixed: one call, one
  // message.
  EXPECT_EQ(mLog.Errors(), (std::vector<std::string>{"LevelEndIncrementalType doesn't exist"}));

  // Drops the error just checked, so that the count below starts from zero.
  mLog.Clear();
  EXPECT_EQ(m.GetIncIncomePricingCoeffList(static_cast<PricingCoeffType>(3)), 0.0f);
  EXPECT_EQ(m.GetFireRateCoeffList(static_cast<PricingCoeffType>(-1)), 0.0f);
  // Two calls with an unknown coefficient type, one on each side of the range, leave two errors;
  // each of them returned 0 above.
  EXPECT_EQ(mLog.Errors().size(), 2u);
}

// A refused list is dropped whole. Good entries before the bad one are not kept and gaps are not
// filled: "2,3,x,3,2" gives the default's 5002, not a shorter list. The cases cover bad entries,
// lists that are too short, a wrong separator and numbers that do not fit the type.
TEST_F(RemoteConfigManagerTest, AnUnusableListFallsBackToItsDefaultWithOneWarning) {
  // Key, refused text, and what the default gives: last element + 1000 x length.
  const auto claim = [](const RemoteConfigManager& m) { return Fingerprint(m.GetClaimMultiplierValues()); };
  const struct {
    const char* key;
    // A std::string and not a char pointer, because Repeat returns a temporary string; a pointer
    // into it would dangle once the table is built.
    std::string text;
    Accessor get;
    double expected;
  } cases[] = {
      {"ClaimMultiplierValues", "2,3,x,3,2", claim, 5002},  // an entry that is not a number
      {"ClaimMultiplierValues", "", claim, 5002},           // empty text
      {"ClaimMultiplierValues", "2,,3,5,3", claim, 5002},   // empty entry
      {"ClaimMultiplierValues", "2,3,5,3,", claim, 5002},   // trailing comma
      {"ClaimMultiplierValues", "2,3,5", claim, 5002},      // fewer than the five zones
      {"ClaimMultiplierValues", "2,3,NaN,3,2", claim, 5002},
      {"IncIncomePricingCoeffList", "1000,500",  // fewer than three coefficients
       [](const RemoteConfigManager& m) {
         // Two coefficients cannot fill three places, so the whole list goes back to its default
         // and ExpoRatio gives 290.
         return static_cast<double>(m.GetIncIncomePricingCoeffList(PricingCoeffType::ExpoRatio));
       },
       290},
      {"DoublePressCoeffList", "600;500;100",  // wrong separator
       [](const RemoteConfigManager& m) {
         return static_cast<double>(m.GetDoublePressCoeffList(PricingCoeffType::BaseValue));
       },
       600},
      {"MiniGameGunShootFrequencyList", Repeat("0.5", 9),
       [](const RemoteConfigManager& m) { return Fingerprint(m.GetMiniGameGunShootFrequencyList()); }, 10000.3},
      {"NewMachineOfferOrderV23", Repeat("1", 16),
       [](const RemoteConfigManager& m) { return Fingerprint(m.GetNewMachineOfferOrder()); }, 17017},
      {"NewMachineNewPartListV23", Repeat("0", 16),
       [](const RemoteConfigManager& m) { return Fingerprint(m.GeNewMachineNewPartList()); }, 17001},
      {"NewPipeOfferOrder", Repeat("1", 9),
       [](const RemoteConfigManager& m) { return Fingerprint(m.GetNewPiperOfferOrder()); }, 10010},
      {"LevelEndGateValueList", Repeat("40", 29),  // fewer than the track's steps
       [](const RemoteConfigManager& m) { return Fingerprint(m.GetLevelEndGateValueList()); }, 8030000},
      {"UniqueLevelsOrderV24", "1,2,3.5",  // a float in an int list
       [](const RemoteConfigManager& m) { return Fingerprint(m.GetUniqueLevelsOrder()); }, 21021},
      {"NewPipeLevels", "8,99999999999",  // beyond 32 bits
       [](const RemoteConfigManager& m) { return Fingerprint(m.GetNewPipeLevels()); }, 36196},
      {"MilestoneRwEffectValueList", "1.0,1.07,abc",
       [](const RemoteConfigManager& m) { return static_cast<double>(m.GetMilestoneRwdEffectValue(4)); }, 1.17},
  };
  // The cases share one manager, store and log. Both store and log are emptied on each pass, so
  // exactly one key holds a text and any warning counted belongs to it.
  for (const auto& c : cases) {
    Store().Clear();
    mLog.Clear();
    Store().Set(c.key, c.text);
    const RemoteConfigManager& m = Load();
    // The text is printed next to the key because several cases use the same key and the key alone
    // would not tell which one failed.
    EXPECT_EQ(static_cast<float>(c.get(m)), static_cast<float>(c.expected)) << c.key << " = '" << c.text << "'";
    const auto warnings = mLog.Warnings();
    // ASSERT and not EXPECT, because the next lines read warnings[0]; with an empty list that
    // would be out of bounds. The exact count also rules out one warning per bad entry.
    ASSERT_EQ(warnings.size(), 1u) << c.key << " = '" << c.text << "'";
    // The quotes are part of the search, so a longer key that merely contains this one does not
    // match.
    EXPECT_NE(warnings[0].find(std::string("\"") + c.key + "\""), std::string::npos) << warnings[0];
    // The warning has to quote the refused text in full, not just the entry that failed, so that
    // the log alone shows what was stored.
    EXPECT_NE(warnings[0].find("\"" + c.text + "\""), std::string::npos) << warnings[0];
  }
  // By now the store holds only the last case's text, which belongs to another key. The list
  // refused in the first cases is back at its default, entry for entry.
  EXPECT_EQ(Load().GetClaimMultiplierValues(), (std::vector<float>{2, 3, 5, 3, 2}));
}

// The minimum length of this list is not fixed: it is the step count given to the manager. The
// same twelve entries pass for 12 steps and are refused for 13.
TEST_F(RemoteConfigManagerTest, TheLevelEndListMustCoverTheTrackTheSceneBuilt) {
  Store().Set("LevelEndGateValueList", "10,20,30,40,50,60,70,80,90,100,110,120");
  // Has to come before Load, because the length is compared with the step count while the text is
  // read.
  mManager->SetLevelEndStepCount(12);
  EXPECT_EQ(Load().GetLevelEndGateValueList().size(), 12u);
  EXPECT_TRUE(mLog.Warnings().empty());

  // One step more than the list has entries. The stored text is untouched, so the change of
  // outcome comes from the step count alone.
  mManager->SetLevelEndStepCount(13);
  // The default comes back whole with its 30 entries; the twelve stored ones are not padded to 13.
  EXPECT_EQ(Load().GetLevelEndGateValueList().size(), 30u);
  // The first entry is 40 and not the stored 10, so nothing of the refused list remains at the
  // front.
  EXPECT_EQ(Load().GetLevelEndGateValueList().front(), 40);
  // Load ran twice with the refused text, and each run reads it anew, so the check asks for some
  // warning and not for an exact count.
  EXPECT_FALSE(mLog.Warnings().empty());
}

}  // namespace

namespace {

// Values a remote file may hold that the game cannot play with or that are of
// the wrong JSON type: each keeps its default, with one warning naming the key.
TEST_F(RemoteConfigManagerTest, UnplayableOrMistypedValuesKeepTheDefaultWithAWarningNamingTheKey) {
  // These cases go through a real JSON file, unlike the tests above that set texts directly. They
  // cover an array where a number or flag belongs, a speed of zero or below, a timer of
  // 2147483647, a number in place of a flag, and a list whose only bad entry is a closing zero.
  const struct {
    // A raw string, so the JSON quotes need no escapes. It is pasted between braces to make a
    // complete file with one member.
    const char* Json;  // the member of the file
    // Repeats the name inside the JSON, because the check of the warning needs the bare key.
    const char* Key;
    Accessor Get;
    double Expected;
  } cases[] = {
      {R"("ForwardSpeed": [1, 2])", "ForwardSpeed",
       [](const RemoteConfigManager& m) { return static_cast<double>(m.GetForwardSpeed()); }, 4.5},
      {R"("ForwardSpeed": 0)", "ForwardSpeed",
       [](const RemoteConfigManager& m) { return static_cast<double>(m.GetForwardSpeed()); }, 4.5},
      {R"("ForwardSpeed": "-4.5")", "ForwardSpeed",
       [](const RemoteConfigManager& m) { return static_cast<double>(m.GetForwardSpeed()); }, 4.5},
      {R"("NoThanksTimer": 2147483647)", "NoThanksTimer",
       [](const RemoteConfigManager& m) { return static_cast<double>(m.GetNoThanksTimer()); }, 2},
      {R"("NoThanksTimer": [5])", "NoThanksTimer",
       [](const RemoteConfigManager& m) { return static_cast<double>(m.GetNoThanksTimer()); }, 2},
      {R"("IsBannerOn": [false])", "IsBannerOn",
       [](const RemoteConfigManager& m) { return static_cast<double>(m.IsBannerOn()); }, 1},
      {R"("IsBannerOn": 0)", "IsBannerOn",
       [](const RemoteConfigManager& m) { return static_cast<double>(m.IsBannerOn()); }, 1},
      {R"("MiniGameGunShootFrequencyList": [0.5, 0.45, 0.45, 0.4, 0.4, 0.35, 0.35, 0.35, 0.3, 0])",
       "MiniGameGunShootFrequencyList",
       [](const RemoteConfigManager& m) { return static_cast<double>(m.GetMiniGameGunShootFrequencyList().back()); },
       0.3},
  };
  // One path serves all cases; opening it for writing empties it first, so nothing of the previous
  // case remains.
  const std::string file = ::testing::TempDir() + "remote_config_types.json";
  for (const auto& c : cases) {
    Store().Clear();
    mLog.Clear();
    // The stream is a temporary that is destroyed at the end of this statement, which flushes and
    // closes the file. A named stream still open at the next line could leave LoadFile with an
    // empty or partial file.
    std::ofstream(file) << "{" << c.Json << "}";
    // The load itself has to succeed even though the value is unusable: the JSON is valid, and a
    // bad value affects its own key, not the file. The log was emptied before this call, so
    // warnings from both loading and reading are counted.
    ASSERT_TRUE(Store().LoadFile(file, true));
    const RemoteConfigManager& m = Load();
    // Allows a few units in the last place, unlike the exact comparisons in the earlier tables.
    EXPECT_FLOAT_EQ(static_cast<float>(c.Get(m)), static_cast<float>(c.Expected)) << c.Json;
    const auto warnings = mLog.Warnings();
    // Stops the test here if the count is wrong, since the next line reads the first warning.
    ASSERT_EQ(warnings.size(), 1u) << c.Json;
    EXPECT_NE(warnings[0].find(std::string("\"") + c.Key + "\""), std::string::npos) << warnings[0];
  }
  // A list where a list belongs is the same list as its text; a number as text is a number.
  Store().Clear();
  // Forgets the warning of the last case, so that the final check speaks only for the file written
  // next.
  mLog.Clear();
  // The accepted counterpart: an array for a list key, a number written as text, and a plain
  // number. Each value differs from its default (a single 5, 4.5 and 2), so falling back would be
  // noticed.
  std::ofstream(file) << R"({"DoublePressGateLevels": [5, 7], "ForwardSpeed": "5.5", "NoThanksTimer": 3})";
  ASSERT_TRUE(Store().LoadFile(file, true));
  const RemoteConfigManager& m = Load();
  EXPECT_EQ(m.GetDoublePressGateLevels(), (std::vector<int>{5, 7}));
  EXPECT_EQ(m.GetForwardSpeed(), 5.5f);
  EXPECT_EQ(m.GetNoThanksTimer(), 3);
  // None of these three forms is merely tolerated: they are read without a warning.
  EXPECT_TRUE(mLog.Warnings().empty());
  // Comes last because the cases above write and load this same path again and again.
  std::remove(file.c_str());
}

}  // namespace
