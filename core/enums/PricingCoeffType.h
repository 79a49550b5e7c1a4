#pragma once
// Index of a coefficient in an upgrade's price coefficient list.
// Saves, data tables and analytics may hold these numbers: never reorder or renumber.
#include <string_view>

enum class PricingCoeffType : int {
  BaseValue = 0,
  Increment = 1,
  ExpoRatio = 2,
};

// Member name for logs and data files; empty for a value outside the enumeration.
constexpr std::string_view ToString(PricingCoeffType value) {
  switch (value) {
    case PricingCoeffType::BaseValue:
      return "BaseValue";
    case PricingCoeffType::Increment:
      return "Increment";
    case PricingCoeffType::ExpoRatio:
      return "ExpoRatio";
  }
  return {};
}
