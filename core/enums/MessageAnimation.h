#pragma once
// Animation of a broadcast message. MAX counts the animations.
// Saves, data tables and analytics may hold these numbers: never reorder or renumber.
#include <string_view>

enum class MessageAnimation : int {
  Pop = 0,
  Shrink = 1,
  MAX = 2,
};

// Member name for logs and data files; empty for a value outside the enumeration.
constexpr std::string_view ToString(MessageAnimation value) {
  switch (value) {
    case MessageAnimation::Pop:
      return "Pop";
    case MessageAnimation::Shrink:
      return "Shrink";
    case MessageAnimation::MAX:
      return "MAX";
  }
  return {};
}
