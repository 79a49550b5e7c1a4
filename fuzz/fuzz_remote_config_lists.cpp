// The remote-configuration list parsers and the manager that reads every list
// key: a list either fails as a whole or holds one number per comma-separated
// entry, and the manager, whatever it is served, ends with lists long enough
// for every getter the game calls.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "config/RemoteConfigKeys.h"
#include "config/RemoteConfigManager.h"
#include "core/enums/PricingCoeffType.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzSetup.h"
#include "platform/config/RemoteConfigStore.h"
#include "platform/core/Scene.h"

using Keys = Kivra::RemoteConfig::RemoteConfigKeys;

namespace {

// CheckManager picks keys by their index here, so adding or reordering entries changes which keys
// an already kept input feeds.
const char* const LIST_KEYS[] = {
    Keys::UNIQUE_LEVELS_ORDER,
    Keys::RECURRING_LEVELS_ORDER,
    Keys::LEVEL_END_GATE_VALUE_LIST,
    Keys::INC_PRESS_COUNT_PRICING_COEFF_LIST,
    Keys::INC_STARTING_MONEY_PRICING_COEFF_LIST,
    Keys::INC_INCOME_PRICING_COEFF_LIST,
    Keys::FIRE_POWER_COEFF_LIST,
    Keys::FIRE_RATE_COEFF_LIST,
    Keys::CLAIM_MULTIPLIER_VALUES,
    Keys::GATE_BASE_AMOUNT_LIST,
    Keys::GATE_RECURRING_MULTIPLIER_LIST,
    Keys::GATE_BASE_MULTIPLIER_LIST,
    Keys::SILO_UNLOCK_AMOUNT_LIST,
    Keys::MINI_GAME_GUN_SHOOT_FREQUENCY_LIST,
    Keys::LEVEL_BASED_MINI_GAME_AVERAGE_VALUE_LIST,
    Keys::LEVEL_BASED_MINI_GAME_BEST_VALUE_LIST,
    Keys::NEW_MACHINE_OFFER_LEVELS,
    Keys::NEW_MACHINE_OFFER_ORDER,
    Keys::NEW_MACHINE_NEW_PART_LIST,
    Keys::NEW_PIPE_LEVELS,
    Keys::NEW_PIPE_OFFER_ORDER,
    Keys::DOUBLE_PRESS_COEFF_LIST,
    Keys::DOUBLE_PRESS_GATE_LEVELS,
    Keys::MONEY_GUN_KEY_LEVELS,
    Keys::MILESTONE_RW_EFFECT_VALUE_LIST,
    Keys::GATE_RW_EFFECT_VALUE_LIST,
    Keys::INCREMENTAL_RW_EFFECT_VALUE_LIST,
};

// Counts commas plus one, so empty text has one entry and "1,,2" has three. A parser that silently
// dropped the blank entry would therefore fail the size check.
std::size_t Entries(std::string_view text) { return static_cast<std::size_t>(std::count(text.begin(), text.end(), ',')) + 1; }

void CheckParsers(std::string_view text) {
  if (const auto ints = RemoteConfigManager::ParseIntList(text)) {
    FUZZ_CHECK(ints->size() == Entries(text));
    // Every entry is a number on its own.
    std::size_t start = 0;
    // Walks the text alongside the numbers. For "4,15" the first slice is "4" and start becomes 2;
    // no further comma is found, so min clamps the end to 4 and the slice is "15". The size check
    // above keeps start from running past the text, where substr would throw.
    for (int v : *ints) {
      const std::size_t comma = std::min(text.find(',', start), text.size());
      // A failed parse yields an empty optional, which equals no number, so this also catches
      // entries that do not parse alone.
      FUZZ_CHECK(engine::RemoteConfigStore::ParseInt(text.substr(start, comma - start)) == v);
      start = comma + 1;
    }
  }
  if (const auto floats = RemoteConfigManager::ParseFloatList(text)) {
    FUZZ_CHECK(floats->size() == Entries(text));
    for (float v : *floats) FUZZ_CHECK(std::isfinite(v));
  }
}

void CheckManager(std::string_view input) {
  engine::RemoteConfigStore& store = engine::RemoteConfigStore::Instance();
  // The store is shared by the whole process, so values left from the previous input would make a
  // result depend on run order.
  store.Clear();
  // The first byte picks how many list keys get the rest as their text; the
  // others keep their defaults.
  const std::size_t keys = input.empty() ? 0 : static_cast<unsigned char>(input[0]) % (std::size(LIST_KEYS) + 1);
  // substr(1) throws on empty text, hence the separate case.
  const std::string_view text = input.empty() ? input : input.substr(1);
  // Steps through the table by 7, which shares no factor with its 27 entries, so no key is picked
  // twice. With keys = 3 the indices are 3, 10 and 17. A table whose length is a multiple of 7
  // would break this.
  for (std::size_t k = 0; k < keys; ++k) store.Set(LIST_KEYS[(k * 7 + keys) % std::size(LIST_KEYS)], text);
  engine::Scene scene;
  auto* manager = scene.CreateNode("RemoteConfigManager")->AddComponent<RemoteConfigManager>();
  manager->Initialize(nullptr);
  for (auto type : {PricingCoeffType::BaseValue, PricingCoeffType::Increment, PricingCoeffType::ExpoRatio}) {
    FUZZ_CHECK(std::isfinite(manager->GetIncPressCountPricingCoeffList(type)));
    FUZZ_CHECK(std::isfinite(manager->GetIncStartingMoneyPricingCoeffList(type)));
    FUZZ_CHECK(std::isfinite(manager->GetIncIncomePricingCoeffList(type)));
    FUZZ_CHECK(std::isfinite(manager->GetFirePowerCoeffList(type)));
    FUZZ_CHECK(std::isfinite(manager->GetFireRateCoeffList(type)));
    FUZZ_CHECK(std::isfinite(manager->GetDoublePressCoeffList(type)));
  }
  // Covers levels below the first, ordinary ones and ones far beyond a short list, since the
  // getters must cope with any index.
  for (int level : {-1, 0, 1, 2, 7, 21, 300, 1 << 30}) {
    FUZZ_CHECK(std::isfinite(manager->GetGateBaseMultiplier(level)));
    FUZZ_CHECK(std::isfinite(manager->GetMiniGameAverageValue(level)));
    FUZZ_CHECK(std::isfinite(manager->GetMiniGameBestValue(level)));
    FUZZ_CHECK(std::isfinite(manager->GetMilestoneRwdEffectValue(level)));
    FUZZ_CHECK(std::isfinite(manager->GetGateRwdEffectValue(level)));
    FUZZ_CHECK(std::isfinite(manager->GetIncrementalRwdEffectValue(level)));
  }
  FUZZ_CHECK(!manager->GetUniqueLevelsOrder().empty());
  FUZZ_CHECK(!manager->GetRecurringLevelsOrder().empty());
  // A negative step count would become huge in the cast and fail the check as well.
  FUZZ_CHECK(manager->GetLevelEndGateValueList().size() >=
             static_cast<std::size_t>(manager->GetLevelEndStepCount()));
  store.Clear();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  QuietLogsOnce();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  // The parsers get the whole input, while CheckManager uses up the first byte. For "3,1" the
  // parsers see two entries; the manager takes '3' (51, modulo 28) as 23 keys, each set to ",1".
  CheckParsers(text);
  CheckManager(text);
  return 0;
}
