#pragma once
// How an item was obtained (kept for completeness; nothing stores it).
// Saves, data tables and analytics may hold these numbers: never reorder or renumber.
#include <string_view>

enum class PurchaseStates : int {
  Free = 0,
  Rwd = 1,
  Paid = 2,
};

// Member name for logs and data files; empty for a value outside the enumeration.
constexpr std::string_view ToString(PurchaseStates value) {
  switch (value) {
    case PurchaseStates::Free:
      return "Free";
    case PurchaseStates::Rwd:
      return "Rwd";
    case PurchaseStates::Paid:
      return "Paid";
  }
  return {};
}
