/*
 * Checks remote configuration texts against one constant table of limits. A caller takes a rule
 * from Find or All and hands it with the raw text to Problem, which parses the text through
 * RemoteConfigStore, holds the result against the rule's bounds and words a refusal with the help
 * of Describe. Nothing but the table is shared, and it never changes, so the calls need no set
 * order.
 */
#include "config/RemoteConfigRules.h"

#include <algorithm>
#include <sstream>
#include <vector>

#include "config/RemoteConfigKeys.h"
#include "platform/config/RemoteConfigStore.h"

namespace Kivra::RemoteConfig {

namespace {

using K = RemoteConfigRules::Kind;
using Keys = RemoteConfigKeys;

// Bounds chosen so that every value inside still plays: speeds that move
// forward, timers a player sits through, prices and amounts that fit the
// 32-bit counts they become. Defaults all lie inside.
constexpr double BIG_AMOUNT = 1e9;     // prices, money thresholds, gate values
constexpr double LEVEL_NUMBER = 1e6;   // level numbers in offer lists
constexpr double ORDER_ENTRY = 999.0;  // positions and looks named by order lists
constexpr double FACTOR = 1000.0;      // multipliers and effect values
// Purchase states: 0 switches off, 1 and -1 choose how to buy, any other keeps it on without a purchase.
constexpr double ANY_INT_MIN = -2147483648.0, ANY_INT_MAX = 2147483647.0;

// Each row gives key, type, lowest and highest value; the 0, 0 of a Bool row is never read. All
// hands the rows out in this order, and Find stops at the first match, so a second row for the
// same key would have no effect there. With ANY_INT_MIN and ANY_INT_MAX as bounds each 32-bit int
// passes, which leaves parsing as the only test.
constexpr RemoteConfigRules::Rule RULES[] = {
    {Keys::IS_TOVRIN_ON, K::Bool, 0, 0},
    {Keys::UNIQUE_LEVELS_ORDER, K::IntList, 1, ORDER_ENTRY},
    {Keys::RECURRING_LEVELS_ORDER, K::IntList, 1, ORDER_ENTRY},
    {Keys::FORWARD_SPEED, K::Float, 0.5, 50},
    {Keys::LEVEL_END_FORWARD_SPEED, K::Float, 0.5, 50},
    {Keys::SWIPE_SPEED, K::Float, 0, 1},
    {Keys::MINI_GAME_FORWARD_SPEED, K::Float, 0.1, 20},
    {Keys::MINI_GAME_SWIPE_SPEED, K::Float, 0, 1},
    {Keys::LEVEL_END_GATE_VALUE_LIST, K::IntList, 0, BIG_AMOUNT},
    {Keys::LEVEL_END_RANDOMIZATION_START_INDEX, K::Int, 0, 100},
    {Keys::IS_INC_PRESS_COUNT_RW_ON, K::Bool, 0, 0},
    {Keys::INC_PRESS_COUNT_PRICING_COEFF_LIST, K::FloatList, 0, BIG_AMOUNT},
    {Keys::IS_INC_STARTING_MONEY_RW_ON, K::Bool, 0, 0},
    {Keys::INC_STARTING_MONEY_PRICING_COEFF_LIST, K::FloatList, 0, BIG_AMOUNT},
    {Keys::INC_STARTING_MONEY_INCREASE_AMOUNT, K::Float, 0, BIG_AMOUNT},
    {Keys::IS_INC_INCOME_RW_ON, K::Bool, 0, 0},
    {Keys::INC_INCOME_PRICING_COEFF_LIST, K::FloatList, 0, BIG_AMOUNT},
    {Keys::INC_INCOME_START_VALUE, K::Float, 0, FACTOR},
    {Keys::INC_INCOME_INCREASE_AMOUNT, K::Float, 0, FACTOR},
    {Keys::IS_LEVEL_END_INC_ON, K::Bool, 0, 0},
    {Keys::FIRE_POWER_PURCHASE_STATE, K::Int, ANY_INT_MIN, ANY_INT_MAX},
    {Keys::FIRE_POWER_COEFF_LIST, K::FloatList, 0, BIG_AMOUNT},
    {Keys::FIRE_POWER_START_VALUE, K::Int, 0, 100},
    {Keys::FIRE_POWER_INCREASE_AMOUNT, K::Int, 0, 100},
    {Keys::FIRE_RATE_PURCHASE_STATE, K::Int, ANY_INT_MIN, ANY_INT_MAX},
    {Keys::FIRE_RATE_COEFF_LIST, K::FloatList, 0, BIG_AMOUNT},
    {Keys::FIRE_RATE_START_VALUE, K::Float, 0, 10},
    {Keys::FIRE_RATE_INCREASE_RATIO, K::Float, 0, 1},
    {Keys::IS_CLAIM_MULTIPLIER_ON, K::Bool, 0, 0},
    {Keys::CLAIM_MULTIPLIER_VALUES, K::FloatList, 0, FACTOR},
    {Keys::GATE_BASE_AMOUNT_LIST, K::FloatList, 0, BIG_AMOUNT},
    {Keys::GATE_RECURRING_MULTIPLIER_LIST, K::FloatList, 0, FACTOR},
    {Keys::GATE_BASE_MULTIPLIER_LIST, K::FloatList, 0, FACTOR},
    {Keys::GATE_HARDNESS_ACTIVATION_LEVEL_COUNT_AFTER_LAST_PRESS_COUNT_PURCHASED, K::Int, 0, LEVEL_NUMBER},
    {Keys::GATE_HARDNESS_MULTIPLIER_AFTER_LAST_PRESS_COUNT_PURCHASED, K::Float, 0, FACTOR},
    {Keys::SILO_UNLOCK_AMOUNT_LIST, K::FloatList, 0, BIG_AMOUNT},
    // Seconds between shots: 0 would shoot every frame for ever.
    {Keys::MINI_GAME_GUN_SHOOT_FREQUENCY_LIST, K::FloatList, 0.01, 10},
    {Keys::MINI_GAME_START_DELAY_TIME, K::Float, 0, 10},
    // Marks on the stacking area's fill, a fraction of it.
    {Keys::LEVEL_BASED_MINI_GAME_AVERAGE_VALUE_LIST, K::FloatList, 0, 1},
    {Keys::MINI_GAME_AVERAGE_MULTIPLIER, K::Float, 0, FACTOR},
    {Keys::LEVEL_BASED_MINI_GAME_BEST_VALUE_LIST, K::FloatList, 0, 1},
    {Keys::MINI_GAME_BEST_MULTIPLIER, K::Float, 0, FACTOR},
    {Keys::IS_NEW_MACHINE_OFFER_ON, K::Bool, 0, 0},
    {Keys::NEW_MACHINE_OFFER_LEVELS, K::IntList, 1, LEVEL_NUMBER},
    {Keys::NEW_MACHINE_OFFER_ORDER, K::IntList, 0, ORDER_ENTRY},
    {Keys::NEW_MACHINE_NEW_PART_LIST, K::IntList, 0, ORDER_ENTRY},
    // The stamp interval shrinks by this per machine upgrade (17 of them) and must stay positive.
    {Keys::NEW_MACHINE_PRESS_RATE_RATIO, K::Float, 0, 0.05},
    {Keys::IS_BANNER_ON, K::Bool, 0, 0},
    {Keys::IS_INTER_ON, K::Bool, 0, 0},
    {Keys::DEFAULT_INTER_TIMER, K::Int, 0, 3600},
    {Keys::NO_THANKS_TIMER, K::Int, 0, 60},
    {Keys::FIRST_INSTALL_INTER_TIMER, K::Int, 0, 3600},
    {Keys::NEW_SESSION_INTER_TIMER, K::Int, 0, 3600},
    {Keys::AFTER_RW_INTER_TIMER, K::Int, 0, 3600},
    {Keys::IS_NEW_PIPE_OFFER_ON, K::Bool, 0, 0},
    {Keys::NEW_PIPE_LEVELS, K::IntList, 1, LEVEL_NUMBER},
    {Keys::NEW_PIPE_OFFER_ORDER, K::IntList, 0, ORDER_ENTRY},
    {Keys::NEW_PIPE_MONEY_EFFECT_RATIO, K::Float, 0, 1},
    {Keys::DOUBLE_PRESS_PURCHASE_STATE, K::Int, ANY_INT_MIN, ANY_INT_MAX},
    {Keys::DOUBLE_PRESS_COEFF_LIST, K::FloatList, 0, BIG_AMOUNT},
    {Keys::DOUBLE_PRESS_GATE_BASE_EFFECT_RATIO, K::Float, 0, FACTOR},
    {Keys::DOUBLE_PRESS_SILO_UNLOCK_EFFECT_RATIO, K::Float, 0, FACTOR},
    {Keys::DOUBLE_PRESS_ACTIVATION_LEVEL, K::Int, 0, LEVEL_NUMBER},
    {Keys::DOUBLE_PRESS_GATE_LEVELS, K::IntList, 1, LEVEL_NUMBER},
    {Keys::IS_MONEY_GUN_KEY_OFFER_ON, K::Bool, 0, 0},
    {Keys::MONEY_GUN_KEY_LEVELS, K::IntList, 1, LEVEL_NUMBER},
    {Keys::IS_RATE_US_ON, K::Bool, 0, 0},
    {Keys::MILESTONE_RW_EFFECT_VALUE_LIST, K::FloatList, 0, FACTOR},
    {Keys::GATE_RW_EFFECT_VALUE_LIST, K::FloatList, 0, FACTOR},
    {Keys::INCREMENTAL_RW_EFFECT_VALUE_LIST, K::FloatList, 0, FACTOR},
    {Keys::GATE_BASE_AFTER_RW_BOOST_MULTIPLIER, K::Float, 0, FACTOR},
    {Keys::GATE_BASE_AFTER_RW_BOOST_LEVEL_COUNT, K::Int, 0, 1000},
    {Keys::IS_CREATIVE_PANEL_ON, K::Bool, 0, 0},
    {Keys::IS_STARTING_MONEY_INCREMENTAL_ON, K::Bool, 0, 0},
};

// Default stream formatting keeps six significant digits and drops trailing zeros: 0.5 gives
// "0.5", 50 gives "50", but 1e6 gives "1e+06" and ANY_INT_MAX "2.14748e+09". The text is for
// messages only; checks use the bounds themselves.
std::string Shown(double v) {
  std::ostringstream out;
  out << v;
  return out.str();
}

std::string Range(const RemoteConfigRules::Rule& r) { return "from " + Shown(r.Min) + " to " + Shown(r.Max); }

// The int is widened to double, which holds each 32-bit value exactly, so the comparison is exact
// even at the int limits.
bool Inside(const RemoteConfigRules::Rule& r, int v) { return v >= r.Min && v <= r.Max; }
// Floats against the bounds as floats, so a default of 0.05f sits inside a bound of 0.05.
bool Inside(const RemoteConfigRules::Rule& r, float v) {
  // As a double, 0.05f is about 0.0500000007 and would fall above a bound of 0.05; rounding the
  // bound to float makes the two equal. A NaN fails both comparisons and so counts as outside.
  return v >= static_cast<float>(r.Min) && v <= static_cast<float>(r.Max);
}

// Entries of a list text: every ',' separates, nothing is trimmed.
std::vector<std::string_view> Entries(std::string_view text) {
  // The result has one entry more than the text has commas: "1,,2" gives "1", "" and "2", and an
  // empty text gives one empty entry. The entries are views into the caller's text, which must
  // outlive them.
  std::vector<std::string_view> out;
  for (std::size_t start = 0;;) {
    const std::size_t comma = text.find(',', start);
    out.push_back(text.substr(start, comma == std::string_view::npos ? text.npos : comma - start));
    // Leaving before the next step matters: npos + 1 wraps to 0 and would start the split again
    // from the beginning, without end.
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return out;
}

}  // namespace

// The span views the static table, so it stays valid for the whole run and the caller owns
// nothing.
std::span<const RemoteConfigRules::Rule> RemoteConfigRules::All() { return RULES; }

const RemoteConfigRules::Rule* RemoteConfigRules::Find(std::string_view key) {
  // The loop variable must stay a reference, because its address is returned; a copy would leave
  // the caller with a dangling pointer. The comparison is on the characters of the key, case
  // included, not on the pointer.
  for (const Rule& r : RULES)
    if (key == r.Key) return &r;
  return nullptr;
}

std::string RemoteConfigRules::Describe(const Rule& rule) {
  switch (rule.Type) {
    case Kind::Bool:
      return "true or false";
    case Kind::Int:
      return "a whole number " + Range(rule);
    case Kind::Float:
      return "a number " + Range(rule);
    case Kind::IntList:
      return "a list of whole numbers " + Range(rule);
    case Kind::FloatList:
      return "a list of numbers " + Range(rule);
  }
  // Reached only by a Kind value outside the enumeration, since each member returns above.
  return {};
}

// A good scalar returns from its case, while a bad one breaks out to the shared message at the
// end. Lists return from inside their own case, and minCount counts for them alone.
std::optional<std::string> RemoteConfigRules::Problem(const Rule& rule, std::string_view text, std::size_t minCount) {
  using engine::RemoteConfigStore;
  const std::string got = ", got '" + std::string(text) + "'";
  switch (rule.Type) {
    case Kind::Bool:
      if (RemoteConfigStore::ParseBool(text)) return std::nullopt;
      break;
    case Kind::Int:
      // The test of v comes first, so a text that does not parse is never dereferenced; it gets
      // the same message as a number out of range.
      if (const auto v = RemoteConfigStore::ParseInt(text); v && Inside(rule, *v)) return std::nullopt;
      break;
    case Kind::Float:
      if (const auto v = RemoteConfigStore::ParseFloat(text); v && Inside(rule, *v)) return std::nullopt;
      break;
    case Kind::IntList:
    case Kind::FloatList: {
      const std::vector<std::string_view> entries = Entries(text);
      // Entries are checked before the count, so a list that is both too short and wrong is
      // refused for its first bad entry.
      for (std::string_view entry : entries) {
        bool ok = false;
        if (rule.Type == Kind::IntList) {
          const std::optional<int> v = RemoteConfigStore::ParseInt(entry);
          ok = v && Inside(rule, *v);
        } else {
          const std::optional<float> v = RemoteConfigStore::ParseFloat(entry);
          ok = v && Inside(rule, *v);
        }
        // For UNIQUE_LEVELS_ORDER, "1,0,5" stops at the second entry, since 0 is below 1, and the
        // message quotes both the whole text and '0'.
        if (!ok)
          return "expected " + Describe(rule) + ", got '" + std::string(text) + "' (entry '" + std::string(entry) +
                 "')";
      }
      // With minCount 3, "1,2" yields two good entries and is refused here. A minCount of 0 or 1
      // never triggers this, because Entries returns at least one entry.
      if (entries.size() < minCount)
        return "expected at least " + std::to_string(minCount) + " entries, got " + std::to_string(entries.size()) +
               " in '" + std::string(text) + "'";
      return std::nullopt;
    }
  }
  // For DEFAULT_INTER_TIMER, "4000" ends here as "expected a whole number from 0 to 3600, got
  // '4000'".
  return "expected " + Describe(rule) + got;
}

}  // namespace Kivra::RemoteConfig
