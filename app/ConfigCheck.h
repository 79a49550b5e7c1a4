#pragma once
// Checks of the configuration a run is given: every key the game reads (the
// remote tuning keys and the settings of the local services) and what its
// value may be. A --set the user typed must name a known key and a usable
// value; a key in a file that this version does not know is only reported,
// since another version of the game may read it.
#include <optional>
#include <string>
#include <string_view>

namespace ConfigCheck {

bool IsKnownKey(std::string_view key);

// Why value cannot serve key ("unknown key", "expected true or false, got
// 'maybe'"), or nullopt when it can.
std::optional<std::string> Problem(std::string_view key, std::string_view value);

}  // namespace ConfigCheck
