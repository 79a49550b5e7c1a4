/*
 * Loads the player record from text in the key-value store, mends it and writes it back when
 * something changed. Loading parses into a fresh record, moves it into PlayerData, then fixes the
 * upgrade lists and clamps the numbers there. The steps share one list of problems, and its growth
 * tells which step found something. The original text must be set aside before the final save,
 * because that save overwrites it under the same key.
 */
#include "save/JsonConverter.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <limits>
#include <system_error>
#include <utility>

#include "core/Constants.h"
#include "platform/json/JsonParse.h"
#include "platform/json/JsonRecord.h"
#include "platform/storage/KeyValueStore.h"

namespace {

// A function-local static is built on first use, so the folder can be set even during the static
// initialization of another source file.
std::string& DataFolder() {
  static std::string folder;
  return folder;
}

// Local time to the second, so two calls can return the same text; callers that need a unique name
// add a suffix.
std::string Timestamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
  return buf;
}

// Reshapes one upgrade list to the starting list's types and order, taking each
// type's first stored record. True when the list changed.
template <typename Record>
bool ReshapeUpgradeList(std::vector<Record>& stored, const std::vector<Record>& starting, std::string_view listName,
                        std::vector<std::string>& problems) {
  if (starting.empty()) return false;  // no definitions to shape against
  std::vector<Record> shaped;
  shaped.reserve(starting.size());
  for (const Record& definition : starting) {
    // The first match wins, so later duplicates are dropped, as are stored records whose type has
    // no definition.
    const auto it =
        std::find_if(stored.begin(), stored.end(), [&](const Record& r) { return r.Type == definition.Type; });
    if (it != stored.end()) {
      shaped.push_back(*it);
    } else {
      shaped.push_back(definition);
      problems.push_back(std::string(listName) + ": no record of type " + std::string(ToString(definition.Type)) +
                         ", it starts from its definition");
    }
  }
  // Compares types only, not levels or costs. Stored types A, B, A against definitions A, B give a
  // shaped list of two, so the sizes 3 and 2 differ and the list is replaced. The size check comes
  // first and keeps stored[i] in bounds.
  bool sameShape = shaped.size() == stored.size();
  for (std::size_t i = 0; sameShape && i < shaped.size(); ++i) sameShape = shaped[i].Type == stored[i].Type;
  if (sameShape) return false;
  problems.push_back(std::string(listName) + ": " + std::to_string(stored.size()) +
                     " records reshaped to one per type in type order");
  stored = std::move(shaped);
  return true;
}

// One known member name is enough, whatever its value; whether the value can be read is left to
// FromJson.
bool HasAnyRecordMember(const engine::OrderedJson& object) {
  for (std::string_view name : PlayerData::JsonMemberNames)
    if (object.contains(std::string(name))) return true;
  return false;
}

}  // namespace

void JsonConverter::SetDataFolder(std::string folder) { DataFolder() = std::move(folder); }
const std::string& JsonConverter::GetDataFolder() { return DataFolder(); }

void JsonConverter::Initialize(GameManager* gameManager) {
  CustomBehaviour::Initialize(gameManager);
  LoadPlayerData();
}

void JsonConverter::LoadPlayerData() {
  engine::KeyValueStore& store = engine::KeyValueStore::Instance();
  const std::string text = store.GetString(Constants::PLAYER_DATA, "");

  ::PlayerData record;
  std::vector<std::string> problems;
  bool damaged = false;
  if (text.empty()) {
    // First start, or the first start after a reset.
    spdlog::info("JsonConverter : no saved player record; creating a new one");
  } else {
    engine::OrderedJson json;
    std::string parseError;
    // Assumed until proven otherwise: only the last branch, a complete object whose members all
    // read, clears it.
    damaged = true;
    if (!engine::ParseJsonKeepingComplete(text, json, parseError)) {
      // The parser can leave the members it completed before the error in json; they are used only
      // if there is at least one. FromJson's result is not needed here, since the text already
      // counts as damaged.
      if (json.is_object() && !json.empty()) {
        KeepDamagedText(text, "is damaged (" + parseError + "); the members before the damage are kept");
        engine::FromJson(json, record, &problems);
      } else {
        KeepDamagedText(text, "is not valid JSON (" + parseError + "); starting from a new record");
      }
    } else if (!json.is_object()) {
      KeepDamagedText(text, "is a JSON " + std::string(engine::JsonKindName(json)) +
                                " instead of an object; starting from a new record");
    } else if (!HasAnyRecordMember(json)) {
      // Some other data under our key, or a record emptied by a fault: it reads
      // as a new player, but whatever it was stays findable.
      KeepDamagedText(text, "has none of the record's members; starting from a new record");
    } else if (!engine::FromJson(json, record, &problems)) {
      KeepDamagedText(text, "has " + std::to_string(problems.size()) +
                                " unreadable members; they start from their defaults, the rest is kept");
    } else {
      damaged = false;
    }
  }
  // Must come before the mending steps, which work on the member and not on the local record. It
  // also replaces whatever an earlier load left there.
  PlayerData = std::move(record);

  // Marks where the reading problems end, so only problems added by the upgrade step lead to a
  // backup. Filling empty lists adds none, so that alone saves the record without setting the old
  // text aside.
  const std::size_t readProblems = problems.size();
  const bool upgradesChanged = ApplyStartingUpgrades(problems);
  // The check on damaged keeps the same text from being backed up twice in one load.
  if (!damaged && problems.size() > readProblems) {
    KeepDamagedText(text, "has upgrade lists out of shape; they are mended, the rest is kept");
    damaged = true;
  }
  const std::size_t shapedProblems = problems.size();
  // The clamping call has to stand left of the &&; the other way round, a record already marked
  // damaged would keep its out-of-range values.
  if (ClampToValidRanges(problems) && !damaged) {
    KeepDamagedText(text, "has " + std::to_string(problems.size() - shapedProblems) +
                              " values out of range; they are brought into range, the rest is kept");
    damaged = true;
  }
  for (const std::string& p : problems) spdlog::error("JsonConverter : saved record: {}", p);

  // Stored again at once when anything was created or mended, so the store
  // holds what the game plays with (the original text is kept aside).
  if (text.empty() || upgradesChanged || damaged) SavePlayerData();
}

bool JsonConverter::ApplyStartingUpgrades(std::vector<std::string>& problems) {
  ::PlayerData& data = PlayerData;
  bool changed = false;
  // The merge record has no check of its own: it takes its starting value together with this list,
  // and only when this list is empty.
  if (data.IncrementalData.empty()) {
    data.IncrementalData = StartingUpgrades.IncrementalDataList;
    data.IncrementalMergeData = StartingUpgrades.IncrementalMergeData;
    changed = true;
  } else {
    // |= on bools evaluates its right side every time, so the list is reshaped even if changed is
    // already true.
    changed |=
        ReshapeUpgradeList(data.IncrementalData, StartingUpgrades.IncrementalDataList, "IncrementalData", problems);
  }
  if (data.LevelEndIncrementalData.empty()) {
    data.LevelEndIncrementalData = StartingUpgrades.LevelEndIncrementalDataList;
    changed = true;
  } else {
    changed |= ReshapeUpgradeList(data.LevelEndIncrementalData, StartingUpgrades.LevelEndIncrementalDataList,
                                  "LevelEndIncrementalData", problems);
  }
  return changed;
}

bool JsonConverter::ClampToValidRanges(std::vector<std::string>& problems) {
  ::PlayerData& data = PlayerData;
  bool changed = false;
  // Writes through the reference into the record and reports only values that move. A
  // SelectedLevelNumber of -4 becomes 0 and adds one problem; a value on either bound stays.
  auto clamp = [&](std::string_view name, int& value, int low, int high) {
    const int kept = std::clamp(value, low, high);
    if (kept == value) return;
    problems.push_back(std::string(name) + " " + std::to_string(value) + " is outside " + std::to_string(low) + ".." +
                       std::to_string(high) + "; it is " + std::to_string(kept) + " now");
    value = kept;
    changed = true;
  };
  constexpr int HIGH = std::numeric_limits<int>::max();
  // Has to be clamped before PressCountIncLastPurchasedLevelNumber, which uses it as its upper
  // bound.
  clamp("LevelNumber", data.LevelNumber, 1, HIGH);
  clamp("SelectedLevelNumber", data.SelectedLevelNumber, 0, HIGH);
  // The machine has at most MAX_MACHINE_LENGTH rows: the length level plus one.
  clamp("MachineLengthLevel", data.MachineLengthLevel, 0, Constants::MAX_MACHINE_LENGTH - 1);
  clamp("ActiveMachineOrder", data.ActiveMachineOrder, 0, HIGH);
  clamp("MachineUpgradeLevel", data.MachineUpgradeLevel, 0, Constants::MAX_MACHINE_UPGRADE_LEVEL);
  clamp("MachineUpgradeOfferLevel", data.MachineUpgradeOfferLevel, 0, HIGH);
  clamp("LastShownMachineNumber", data.LastShownMachineNumber, 0, HIGH);
  clamp("PipeObjectLevel", data.PipeObjectLevel, 0, Constants::MAX_PIPE_OBJECT_LEVEL);
  clamp("MoneyGunStartLevel", data.MoneyGunStartLevel, 0, Constants::MAX_MONEY_GUN_START_LEVEL);
  clamp("CollectedKeyCount", data.CollectedKeyCount, 0, Constants::CHEST_OPEN_KEY_COUNT);
  // The one range that reaches below zero, so a stored -1 is kept.
  clamp("LevelEndHighScoreNumber", data.LevelEndHighScoreNumber, -1, HIGH);
  // LevelNumber is at least 1 by now, so the bounds are in the order std::clamp requires. With a
  // stored LevelNumber of -3 and a value of 7 here, the level becomes 1 and then this becomes 1.
  clamp("PressCountIncLastPurchasedLevelNumber", data.PressCountIncLastPurchasedLevelNumber, 0, data.LevelNumber);
  for (auto& upgrade : data.IncrementalData)
    clamp("IncrementalData " + std::string(ToString(upgrade.Type)) + " Level", upgrade.Level, 1, HIGH);
  for (auto& upgrade : data.LevelEndIncrementalData)
    clamp("LevelEndIncrementalData " + std::string(ToString(upgrade.Type)) + " Level", upgrade.Level, 1, HIGH);
  return changed;
}

void JsonConverter::SavePlayerData() {
  engine::KeyValueStore& store = engine::KeyValueStore::Instance();
  store.SetString(Constants::PLAYER_DATA, engine::ToJsonText(PlayerData));
  store.Save();
}

void JsonConverter::ResetAndReloadPlayerData() {
  engine::KeyValueStore& store = engine::KeyValueStore::Instance();
  store.DeleteAll();
  store.Save();
  // DeleteAll removed the backup key too, so its name must not be reported any longer. Both names
  // are cleared before loading, because the load may set them again. A backup file already written
  // stays in the data folder.
  mDamagedBackupKey.clear();
  mDamagedBackupFile.clear();
  LoadPlayerData();
}

void JsonConverter::KeepDamagedText(const std::string& text, std::string_view problem) {
  engine::KeyValueStore& store = engine::KeyValueStore::Instance();
  const std::string stamp = Timestamp();

  // Two damaged loads within one second must not overwrite each other.
  std::string key = DAMAGED_KEY_PREFIX + stamp;
  // If the plain stamp is taken, the suffixes -2, -3 and so on are tried until a key is free.
  for (int n = 2; store.HasKey(key); ++n) key = DAMAGED_KEY_PREFIX + stamp + "-" + std::to_string(n);
  store.SetString(key, text);
  // Flushed here so the copy is stored before the caller saves the mended record over the
  // original.
  store.Save();
  mDamagedBackupKey = key;

  // Without a folder, or after a failed write, no file name from an earlier load may remain.
  mDamagedBackupFile.clear();
  std::string fileNote;
  if (!DataFolder().empty()) {
    namespace fs = std::filesystem;
    const fs::path folder(DataFolder());
    fs::path file = folder / (DAMAGED_FILE_PREFIX + stamp + ".json");
    // The error_code overload does not throw; on an error exists returns false and the search for
    // a free name ends.
    std::error_code ec;
    for (int n = 2; fs::exists(file, ec); ++n)
      file = folder / (DAMAGED_FILE_PREFIX + stamp + "-" + std::to_string(n) + ".json");
    // Binary mode keeps the bytes exactly as they were stored, with no newline translation.
    std::ofstream out(file, std::ios::binary);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    // Closing flushes the buffer, so the test below also catches a write that fails only at that
    // point, as well as a file that could not be opened.
    out.close();
    if (out) {
      mDamagedBackupFile = file.string();
      fileNote = " and in '" + mDamagedBackupFile + "'";
    } else {
      fileNote = " (writing '" + file.string() + "' failed)";
    }
  }
  spdlog::error("JsonConverter : the saved player record {}; the damaged text is kept under the key '{}'{}", problem,
                key, fileNote);
}
