#pragma once
// Owns the one saved player record: loads it at start-up (creating the record
// of a new player when none is stored), writes it through on every change and
// wipes the whole store on a reset. A damaged stored text never costs the
// player their progress silently: the text is kept aside (a backup key in the
// store and a file in the data folder), the error is logged, and every member
// that still reads is kept.
#include <string>
#include <string_view>
#include <vector>

#include "core/CustomBehaviour.h"
#include "save/PlayerData.h"
#include "save/UpgradeDefinitions.h"

class JsonConverter : public CustomBehaviour {
 public:
  // Key prefix and file prefix of a damaged stored text kept aside; the time of
  // the load follows ("PlayerData.damaged.20261223-101500").
  static constexpr const char* DAMAGED_KEY_PREFIX = "PlayerData.damaged.";
  static constexpr const char* DAMAGED_FILE_PREFIX = "PlayerData.damaged-";

  // The loaded record; everybody else reaches it through this converter.
  ::PlayerData PlayerData;
  // The upgrade records a record without upgrades takes (set in the scene).
  UpgradeDefinitions StartingUpgrades = UpgradeDefinitions::Defaults();

  // The folder where damaged texts are also written as files (the app's data
  // folder). Empty: the backup key in the store only.
  static void SetDataFolder(std::string folder);
  static const std::string& GetDataFolder();

  // Base, then loads the record.
  void Initialize(GameManager* gameManager) override;

  // Writes the whole record under "PlayerData" and flushes the store.
  void SavePlayerData();
  // Deletes every key of the store (every record and setting, not only the
  // player record), flushes, and loads again: a fresh record of a new player.
  void ResetAndReloadPlayerData();

  // Where the last damaged text of this session was kept; empty when none.
  const std::string& DamagedBackupKey() const { return mDamagedBackupKey; }
  const std::string& DamagedBackupFile() const { return mDamagedBackupFile; }

 private:
  void LoadPlayerData();
  // Keeps text aside under a fresh backup key and file; logs where.
  void KeepDamagedText(const std::string& text, std::string_view problem);
  // Gives empty upgrade lists the starting records, and puts a list that lost
  // its shape (a record missing, out of order, duplicated) back into one
  // record per type in type order, keeping every stored record it can. Adds a
  // line to problems for each list it had to reshape. True when it changed
  // the record.
  bool ApplyStartingUpgrades(std::vector<std::string>& problems);
  // Brings every stored number back into the range the game can play with
  // (a level number of 0 or INT_MAX, a start level past the last); one problem
  // per value moved. True when anything moved.
  bool ClampToValidRanges(std::vector<std::string>& problems);

  std::string mDamagedBackupKey;
  std::string mDamagedBackupFile;
};
