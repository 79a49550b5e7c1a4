/*
 * Pins the shared constants that other code and stored data depend on: layer numbers and their bit
 * masks, store key texts, and enum values with their conversion to and from names. The tests share
 * no state and need no scene or files, so a failure points straight at a changed definition or
 * lookup.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/Constants.h"
#include "core/Enums.h"
#include "core/LAYERS.h"

namespace {

TEST(Layers, OnlySevenAndNineToThirtyOneAreNamed) {
  int named = 0;
  for (int layer = 0; layer < 32; ++layer) {
    // Layer 7 plus the 23 layers from 9 to 31 give the 24 names counted below; 0 to 6 and 8 must
    // yield null.
    bool expected = layer == 7 || layer >= 9;
    EXPECT_EQ(LAYERS::Name(layer) != nullptr, expected) << layer;
    named += LAYERS::Name(layer) != nullptr;
  }
  EXPECT_EQ(named, 24);
  EXPECT_EQ(LAYERS::Name(32), nullptr);
  EXPECT_EQ(LAYERS::Name(-1), nullptr);
}

TEST(Layers, MaskSelectsEachLayerBit) {
  // Layer 31 is the top bit of a 32-bit mask, so the shift has to be unsigned. Checking it in a
  // static_assert also keeps LayerMask usable at compile time.
  static_assert(LayerMask(LAYERS::MONEY) == 0x80000000u);
  EXPECT_EQ(LayerMask(LAYERS::COLLECTABLE_MONEY), 0x80u);
  // Several layers are combined with OR, here into 0x06000400.
  EXPECT_EQ(LayerMask(LAYERS::GATE, LAYERS::OBSTACLE, LAYERS::GATE_LINE), (1u << 26) | (1u << 25) | (1u << 10));
  // Numbers outside 0 to 31 select nothing; shifting a 32-bit value by them would be undefined.
  EXPECT_EQ(LayerMask(32), 0u);
  EXPECT_EQ(LayerMask(-1), 0u);
}

// Keys of the key-value store: a changed text silently loses what the player saved.
TEST(Constants, StoreKeysKeepTheirExactTexts) {
  const std::pair<const char*, const char*> keys[] = {
      {Constants::PLAYER_DATA, "PlayerData"},
      {Constants::CURRENT_LEVEL_PASSED, "CurrentLevelPassed"},
      {Constants::INTERSTITIAL_TIMER_KEY, "InsterstitialRemainingTime"},
      {Constants::ADS_DATA_KEY, "AdsData"},
      {Constants::BOOSTERS_DATA_SAVE_KEY, "BoostersData"},
      {Constants::FACEBOOK_DATA_KEY, "FacebookData"},
      {Constants::SOUND_STATE, "SoundState"},
      {Constants::VIBRATION_STATE, "VibrationState"},
  };
  // The std::string makes this compare characters; two const char pointers would compare
  // addresses.
  for (const auto& [actual, expected] : keys) EXPECT_EQ(std::string(actual), expected);
  EXPECT_EQ(Constants::MINIMUM_RANGE_LINE, Constants::MAXIMUM_RANGE_LINE);
}

// Enumerations written to saves, pool tables and analytics: a shifted member corrupts data silently.
TEST(Enums, StoredNumbersAreStable) {
  struct Case {
    int Actual;
    int Expected;
    const char* Name;
  };
  // Checking a late member also guards those before it: one inserted ahead of SecretDoorUnlock
  // would move it from 15 to 16. The MAX rows also catch a member appended at the end.
  const Case cases[] = {
      {static_cast<int>(ObjectTypes::SecretDoorUnlock), 15, "ObjectTypes::SecretDoorUnlock"},
      {static_cast<int>(ObjectTypes::MAX), 16, "ObjectTypes::MAX"},
      {static_cast<int>(Panels::MessageBroadccast), 5, "Panels::MessageBroadccast"},
      {static_cast<int>(Panels::DoublePressOfferPanel), 18, "Panels::DoublePressOfferPanel"},
      {static_cast<int>(Panels::MAX), 19, "Panels::MAX"},
      {static_cast<int>(IncrementalTypes::Income), 0, "IncrementalTypes::Income"},
      {static_cast<int>(IncrementalTypes::PressCount), 1, "IncrementalTypes::PressCount"},
      {static_cast<int>(IncrementalTypes::StartingMoney), 2, "IncrementalTypes::StartingMoney"},
      {static_cast<int>(RwdEffectType::None), 0, "RwdEffectType::None"},
      {static_cast<int>(RwdEffectType::IncrementalStartValue), 3, "RwdEffectType::IncrementalStartValue"},
      {static_cast<int>(PricingCoeffType::BaseValue), 0, "PricingCoeffType::BaseValue"},
      {static_cast<int>(PricingCoeffType::ExpoRatio), 2, "PricingCoeffType::ExpoRatio"},
      {static_cast<int>(MilestoneStatus::BestPerformance), 2, "MilestoneStatus::BestPerformance"},
      {static_cast<int>(IncrementalUpdateType::CostList), 2, "IncrementalUpdateType::CostList"},
      {static_cast<int>(PlayerStates::Purchase), 2, "PlayerStates::Purchase"},
      {static_cast<int>(GateType::Range), 3, "GateType::Range"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.Actual, c.Expected) << c.Name;
}

TEST(Enums, ParseEnumReadsMemberNamesOnly) {
  // The round trip needs values without gaps from 0 up to MAX, 19 panels here. MAX itself is left
  // out because it is a bound, and parsing refuses it as a name, as the ObjectTypes check below
  // shows.
  for (int v = 0; v < static_cast<int>(Panels::MAX); ++v) {
    auto panel = static_cast<Panels>(v);
    EXPECT_EQ(ParseEnum<Panels>(ToString(panel)), panel) << v;
  }
  EXPECT_EQ(ParseEnum<ObjectTypes>("BrakeParticle"), ObjectTypes::BrakeParticle);
  EXPECT_EQ(ParseEnum<GateType>("Speed"), std::nullopt);
  EXPECT_EQ(ParseEnum<GateType>("rate"), std::nullopt);  // names are case-sensitive
  EXPECT_EQ(ParseEnum<ObjectTypes>("MAX"), std::nullopt);
  EXPECT_EQ(ParseEnum<GuideTypes>(""), std::nullopt);
  // 42 lies beyond ObjectTypes::MAX, which is 16, so there is no name to return.
  EXPECT_TRUE(ToString(static_cast<ObjectTypes>(42)).empty());
}

}  // namespace
