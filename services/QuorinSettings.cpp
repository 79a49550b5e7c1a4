/*
 * Reads both credentials from the settings store, passing empty text as the default for each.
 */
#include "services/QuorinSettings.h"

#include "platform/config/RemoteConfigStore.h"

QuorinSettings QuorinSettings::FromConfig(const engine::RemoteConfigStore& store) {
  QuorinSettings s;
  s.GameKey = store.GetString(GAME_KEY_SETTING, "");
  s.SecretKey = store.GetString(SECRET_KEY_SETTING, "");
  return s;
}
