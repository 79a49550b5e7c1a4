// The saved-record loader, fed any stored text: the load never crashes, a
// damaged text is kept aside byte for byte, and what the loader stores back
// loads again cleanly, to the same record, on the next start.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/Constants.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzSetup.h"
#include "platform/core/Scene.h"
#include "platform/json/JsonRecord.h"
#include "platform/storage/KeyValueStore.h"
#include "save/JsonConverter.h"

namespace {

// One start of the game as far as the record goes: a fresh converter loading
// whatever the store holds.
struct Start {
  engine::Scene Scene{"scnGame"};
  JsonConverter* Json = nullptr;
  Start() {
    Json = Scene.CreateNode("JsonConverter")->AddComponent<JsonConverter>();
    Json->Initialize(nullptr);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  QuietLogsOnce();
  engine::KeyValueStore& store = engine::KeyValueStore::Instance();
  static const bool opened = store.Open(":memory:");
  FUZZ_CHECK(opened);
  store.DeleteAll();
  // The store keeps texts; one with a NUL would not survive it, so it ends there.
  std::string text(reinterpret_cast<const char*>(data), size);
  text = text.substr(0, text.find('\0'));
  store.SetString(Constants::PLAYER_DATA, text);

  std::string first;
  {
    Start start;
    first = engine::ToJsonText(start.Json->PlayerData);
    if (!start.Json->DamagedBackupKey().empty())
      FUZZ_CHECK(store.GetString(start.Json->DamagedBackupKey(), "") == text);
    // What the game plays with is what the store holds.
    FUZZ_CHECK(store.GetString(Constants::PLAYER_DATA, "") == first || store.GetString(Constants::PLAYER_DATA, "") == text);
  }
  {
    Start again;
    FUZZ_CHECK(again.Json->DamagedBackupKey().empty());
    FUZZ_CHECK(engine::ToJsonText(again.Json->PlayerData) == first);
  }
  return 0;
}
