#pragma once
// The publisher analytics SDK's credentials for this game: its identifier and
// its secret. They come from the settings store ("Quorin.GameKey",
// "Quorin.SecretKey"; --config FILE or --set), never from the code, and they
// are never written to a log or to the event file.
#include <string>

namespace engine {
class RemoteConfigStore;
}

struct QuorinSettings {
  static constexpr const char* GAME_KEY_SETTING = "Quorin.GameKey";
  static constexpr const char* SECRET_KEY_SETTING = "Quorin.SecretKey";

  std::string GameKey;
  std::string SecretKey;

  static QuorinSettings FromConfig(const engine::RemoteConfigStore& store);
};
