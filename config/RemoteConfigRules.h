#pragma once
// What each remote configuration key may hold: its type and the range of
// values the game can play with. A speed of 0 or below never reaches a level
// end, a decline timer of two billion seconds never lets a panel close; such
// values are refused (by key, with the reason) instead of played.
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace Kivra::RemoteConfig {

class RemoteConfigRules {
 public:
  enum class Kind { Bool, Int, Float, IntList, FloatList };

  struct Rule {
    const char* Key;
    Kind Type;
    // Scalars: the value; lists: every entry. Inclusive; unused for Bool.
    double Min;
    double Max;
  };

  RemoteConfigRules() = delete;

  // Every key of the game's remote configuration, in loading order.
  static std::span<const Rule> All();
  // The rule of key, or nullptr for a key the game does not know.
  static const Rule* Find(std::string_view key);

  // Why text cannot serve as the value of rule's key ("expected a number from
  // 0.5 to 50, got '0'"), or nullopt when it can. minCount: the fewest
  // entries a list must hold.
  static std::optional<std::string> Problem(const Rule& rule, std::string_view text, std::size_t minCount = 1);

  // "a number from 0.5 to 50", "true or false", "a list of whole numbers from 1 to 999".
  static std::string Describe(const Rule& rule);
};

}  // namespace Kivra::RemoteConfig
