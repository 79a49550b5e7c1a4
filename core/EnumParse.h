#pragma once
// Reads an enumeration member by its name, for level files and the debug console (saves
// and analytics use the numbers instead).
#include <optional>
#include <string_view>
#include <type_traits>

// Every enumeration of the game numbers its members 0, 1, 2, ... without gaps and has a
// ToString that returns nothing past the last member, so walking up from 0 visits each
// member once. MAX members are counts, never values, so they do not parse.
template <typename E>
std::optional<E> ParseEnum(std::string_view name) {
  static_assert(std::is_enum_v<E>, "ParseEnum reads enumerations");
  if (name.empty() || name == "MAX") return std::nullopt;
  for (int v = 0;; ++v) {
    std::string_view member = ToString(static_cast<E>(v));
    if (member.empty()) return std::nullopt;
    if (member == name) return static_cast<E>(v);
  }
}
