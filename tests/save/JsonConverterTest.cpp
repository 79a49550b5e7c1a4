/*
 * Checks how the player's record is written as JSON, stored and loaded again, from a first launch
 * to a store holding damaged text. SaveWorld::Store() holds the saved text, Start launches the
 * game on it, and g.Json->PlayerData is the record in memory. Calling Start again on one SaveWorld
 * stands for a later launch over the same store. For damaged text the tests also follow the copies
 * set aside, one under a key in the store and one in a file.
 */
#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "SaveWorld.h"
#include "platform/json/JsonParse.h"
#include "platform/json/JsonRecord.h"
#include "save/PlayerData.h"

namespace {

// The saved record's member names in the order the save format fixes.
const std::vector<std::string> RECORD_ORDER = {
    "Name",
    "LevelNumber",
    "CoinCount",
    "SelectedPlayerId",
    "SelectedLevelNumber",
    "PlayerPurchaseData",
    "IncrementalData",
    "IncrementalMergeData",
    "LevelEndIncrementalData",
    "MachineLengthLevel",
    "ActiveMachineOrder",
    "MachineUpgradeLevel",
    "MachineUpgradeOfferLevel",
    "MachineOfferLastFillRatio",
    "MachineOfferShown",
    "LastShownMachineNumber",
    "UsedMachineNumbers",
    "PipeObjectLevel",
    "MoneyGunStartLevel",
    "CollectedKeyCount",
    "LevelEndHighScoreNumber",
    "PressCountIncLastPurchasedLevelNumber",
};
const std::vector<std::string> UPGRADE_ORDER = {
    "Name", "Type", "Level", "MaxLevel", "InitialCost", "IncrementalUpdateType", "Multiplier", "Increase", "CostList"};
const std::vector<std::string> MERGE_ORDER = {"Name",          "Level",      "InitialCost",
                                              "UseMultiplier", "Multiplier", "CostList"};

// Uses EXPECT because googletest's ASSERT macros work only in functions that return void. After a
// failure the caller still gets a value, so its own checks go on and may fail as well.
engine::OrderedJson ParseOk(const std::string& text) {
  engine::OrderedJson j;
  std::string error;
  EXPECT_TRUE(engine::ParseJson(text, j, error)) << error << " in " << text;
  return j;
}

// OrderedJson keeps members in the order they were read, so the result can be compared with the
// order lists above. A JSON type that sorts its keys would hide a wrong order.
std::vector<std::string> Keys(const engine::OrderedJson& object) {
  std::vector<std::string> keys;
  for (auto it = object.begin(); it != object.end(); ++it) keys.push_back(it.key());
  return keys;
}

// A record in which every member differs from a new player's.
PlayerData PlayedRecord() {
  PlayerData d;
  d.Name = "Ann";
  d.LevelNumber = 12;
  d.CoinCount = 3456;
  d.SelectedPlayerId = 2;
  d.SelectedLevelNumber = 7;
  d.PlayerPurchaseData[3].PurchaseState = PlayerStates::Open;
  // The list is empty in a new record, so the definitions have to be copied in before elements 1
  // and 2 can be changed.
  d.IncrementalData = UpgradeDefinitions::Defaults().IncrementalDataList;
  d.IncrementalData[1].Level = 6;
  d.IncrementalData[2].CostList = {10, 20};
  // The values are positional. The second one is Level, which the truncated case below expects to
  // read back as 3.
  d.IncrementalMergeData = {"Merge", 3, 100, true, 1.25f, {5}};
  d.LevelEndIncrementalData = UpgradeDefinitions::Defaults().LevelEndIncrementalDataList;
  d.LevelEndIncrementalData[1].Level = 4;
  d.MachineLengthLevel = 4;
  d.ActiveMachineOrder = 3;
  d.MachineUpgradeLevel = 2;
  d.MachineUpgradeOfferLevel = 5;
  d.MachineOfferLastFillRatio = 0.7f;
  d.MachineOfferShown = true;
  d.LastShownMachineNumber = 3;
  d.UsedMachineNumbers = {0, 3};
  d.PipeObjectLevel = 2;
  d.MoneyGunStartLevel = 1;
  d.CollectedKeyCount = 2;
  d.LevelEndHighScoreNumber = 5;
  d.PressCountIncLastPurchasedLevelNumber = 9;
  return d;
}

}  // namespace

TEST(PlayerData, NewPlayerRecordHasTheTableDefaultsInTableOrder) {
  const engine::OrderedJson j = ParseOk(engine::ToJsonText(PlayerData{}));
  EXPECT_EQ(Keys(j), RECORD_ORDER);
  EXPECT_EQ(j["Name"], "");
  EXPECT_EQ(j["LevelNumber"], 1);
  EXPECT_EQ(j["CoinCount"], 0);
  EXPECT_EQ(j["SelectedLevelNumber"], 0);
  EXPECT_EQ(j["MachineLengthLevel"], 1);
  EXPECT_EQ(j["MachineOfferLastFillRatio"], 0);
  EXPECT_EQ(j["MachineOfferShown"], false);
  EXPECT_EQ(j["UsedMachineNumbers"], engine::OrderedJson::array({0}));
  EXPECT_EQ(j["LevelEndHighScoreNumber"], -1);
  EXPECT_EQ(j["PressCountIncLastPurchasedLevelNumber"], 0);
  // A bare PlayerData holds no upgrades. The lists are filled from the starting definitions when
  // the game starts, as the first start test shows.
  EXPECT_TRUE(j["IncrementalData"].empty());
  EXPECT_TRUE(j["LevelEndIncrementalData"].empty());
  EXPECT_EQ(Keys(j["IncrementalMergeData"]), MERGE_ORDER);
  const engine::OrderedJson& entries = j["PlayerPurchaseData"];
  ASSERT_EQ(entries.size(), 20u);
  for (int i = 0; i < 20; ++i) {
    EXPECT_EQ(Keys(entries[i]), (std::vector<std::string>{"Id", "PurchaseState"}));
    EXPECT_EQ(entries[i]["Id"], i);
    EXPECT_EQ(entries[i]["PurchaseState"], i == 0 ? 0 : 2);  // Selected, then Purchase
  }
}

TEST(PlayerData, RoundTripKeepsEveryValueAndTheMemberOrder) {
  const PlayerData played = PlayedRecord();
  const std::string text = engine::ToJsonText(played);
  const engine::OrderedJson j = ParseOk(text);
  EXPECT_EQ(Keys(j), RECORD_ORDER);
  EXPECT_EQ(Keys(j["IncrementalData"][0]), UPGRADE_ORDER);
  EXPECT_EQ(Keys(j["LevelEndIncrementalData"][1]), UPGRADE_ORDER);
  EXPECT_EQ(j["IncrementalData"][1]["Type"], 1);  // enums as their numbers
  // The float nearest to 0.7 is about 0.699999988. The text must be the short form that reads back
  // to the same float, and the comma in the search string proves that no more digits follow.
  EXPECT_NE(text.find("\"MachineOfferLastFillRatio\":0.7,"), std::string::npos) << text;

  PlayerData back;
  std::vector<std::string> problems;
  ASSERT_TRUE(engine::FromJson(j, back, &problems)) << problems.front();
  // Comparing the two texts covers every saved member at once, so a member that is written but not
  // read back shows up here.
  EXPECT_EQ(engine::ToJsonText(back), text);
  EXPECT_EQ(back.MachineOfferLastFillRatio, 0.7f);
  EXPECT_EQ(back.PlayerPurchaseData[3].PurchaseState, PlayerStates::Open);
  EXPECT_EQ(back.IncrementalData[1].Type, IncrementalTypes::PressCount);
  EXPECT_EQ(back.IncrementalData[1].Level, 6);
}

TEST(JsonConverter, FirstStartCreatesAndSavesTheNewPlayerRecord) {
  SaveWorld w;
  ErrorLog errors;
  SaveGame& g = w.Start();
  const std::string stored = w.StoredRecord();
  ASSERT_FALSE(stored.empty());
  const engine::OrderedJson j = ParseOk(stored);
  EXPECT_EQ(Keys(j), RECORD_ORDER);
  EXPECT_EQ(j["LevelNumber"], 1);
  EXPECT_EQ(j["MachineLengthLevel"], 1);
  EXPECT_EQ(j["LevelEndHighScoreNumber"], -1);
  EXPECT_EQ(j["UsedMachineNumbers"], engine::OrderedJson::array({0}));
  ASSERT_EQ(j["PlayerPurchaseData"].size(), 20u);
  // The upgrade lists took the starting definitions, one per type in type order.
  ASSERT_EQ(j["IncrementalData"].size(), 3u);
  for (int t = 0; t < 3; ++t) {
    EXPECT_EQ(j["IncrementalData"][t]["Type"], t);
    EXPECT_EQ(j["IncrementalData"][t]["Level"], 1);
  }
  ASSERT_EQ(j["LevelEndIncrementalData"].size(), 2u);
  EXPECT_EQ(j["LevelEndIncrementalData"][1]["Type"], 1);
  EXPECT_EQ(j["IncrementalMergeData"]["Name"], "Merge");
  // The store must already hold what is in memory, although the test never asked for a save.
  EXPECT_EQ(engine::ToJsonText(g.Json->PlayerData), stored);
  EXPECT_TRUE(g.Json->DamagedBackupKey().empty());
  EXPECT_TRUE(w.DamagedFiles().empty());
  EXPECT_TRUE(errors.Lines().empty()) << errors.All();

  // A second launch reads the very same record and leaves the store alone.
  SaveGame& again = w.Start();
  EXPECT_EQ(engine::ToJsonText(again.Json->PlayerData), stored);
  EXPECT_EQ(w.StoredRecord(), stored);
}

TEST(JsonConverter, ChangedStartingDefinitionsDoNotReachAnExistingPlayer) {
  SaveWorld w;
  // The first launch stores a record built from the default definitions, which the second launch
  // will find.
  w.Start();
  UpgradeDefinitions changed = UpgradeDefinitions::Defaults();
  changed.IncrementalDataList[0].Name = "Changed";
  changed.IncrementalDataList[0].InitialCost = 1;
  changed.IncrementalMergeData.Name = "Changed";
  SaveGame& g = w.Start(&changed);
  // Definitions are copied into the record when it is created, and from then on the saved copy
  // counts. The cost stays at 1000 although the definitions now say 1, so a change to the defaults
  // reaches new players only.
  EXPECT_EQ(g.Json->PlayerData.IncrementalData[0].Name, "Income");
  EXPECT_EQ(g.Json->PlayerData.IncrementalData[0].InitialCost, 1000);
  EXPECT_EQ(g.Json->PlayerData.IncrementalMergeData.Name, "Merge");
}

TEST(JsonConverter, EveryChangeIsOnDiskAtOnce) {
  SaveWorld w;
  SaveGame& g = w.Start();
  // Neither call is followed by a save in the test. Starting from 0 coins and level 1, the file
  // must show 250 coins and level 2 purely because the calls store their own changes.
  g.Players->CoinCountUpdated(250);
  g.Players->UpdateLevelData();
  // Reopening the file stands for a killed game and a new launch.
  const std::string path = SaveWorld::Store().Path();
  SaveWorld::Store().Close();
  SaveWorld::Store().Open(path);
  const engine::OrderedJson j = ParseOk(w.StoredRecord());
  EXPECT_EQ(j["CoinCount"], 250);
  EXPECT_EQ(j["LevelNumber"], 2);
}

TEST(JsonConverter, ResetDeletesEveryKeyAndStartsANewPlayer) {
  SaveWorld w;
  SaveGame& g = w.Start();
  g.Players->CoinCountUpdated(500);
  g.Players->SetLevelData(30);
  // This writes to the record directly, past the methods of Players that save by themselves, so it
  // needs the explicit save below.
  g.Json->PlayerData.IncrementalData[0].Level = 8;
  g.Json->SavePlayerData();
  const char* others[] = {"CurrentLevelPassed",
                          "InsterstitialRemainingTime",
                          "AdsData",
                          "BoostersData",
                          "FacebookData",
                          "SoundState",
                          "VibrationState",
                          "CreativeCameraOptions",
                          "CreativeBGColor",
                          "CreativeFGColor"};
  // The value does not matter. The keys only have to exist, so that the reset has something to
  // delete besides the record.
  for (const char* key : others) SaveWorld::Store().SetInt(key, 1);

  g.Json->ResetAndReloadPlayerData();

  for (const char* key : others) EXPECT_FALSE(SaveWorld::Store().HasKey(key)) << key;
  EXPECT_EQ(g.Json->PlayerData.CoinCount, 0);
  EXPECT_EQ(g.Json->PlayerData.LevelNumber, 1);
  // The reset has to fill the upgrade lists from the definitions again, as a first start does.
  // Otherwise they would be empty, or still hold the level 8 set above.
  ASSERT_EQ(g.Json->PlayerData.IncrementalData.size(), 3u);
  EXPECT_EQ(g.Json->PlayerData.IncrementalData[0].Level, 1);
  // The fresh record is stored at once.
  EXPECT_EQ(w.StoredRecord(), engine::ToJsonText(g.Json->PlayerData));
  // Players must read the new record too, not a coin count kept from before the reset.
  EXPECT_EQ(g.Players->GetTotalCoinCount(), 0);
}

TEST(JsonConverter, DamagedSavedTextsLoadKeepTheTextAsideAndKeepWhatReads) {
  const std::string played = engine::ToJsonText(PlayedRecord());
  // Cut in the middle of the record, inside the machine offer members.
  const std::string truncated = played.substr(0, played.find("\"MachineOfferLastFillRatio\"") + 12);

  struct Case {
    const char* Name;
    std::string Text;
    // True when the stored text must be copied to the backup key and file before the record is
    // replaced.
    bool KeptAside;
    std::vector<std::string> Logged;  // parts of the error lines
    std::function<void(const PlayerData&)> Check;
  };
  const PlayerData fresh;
  // Leaves the upgrade lists out, because loading fills them where a bare PlayerData has none. The
  // loop below checks their sizes for every case.
  auto isNewPlayer = [fresh](const PlayerData& d) {
    EXPECT_EQ(d.LevelNumber, 1);
    EXPECT_EQ(d.CoinCount, 0);
    EXPECT_EQ(d.Name, "");
    EXPECT_EQ(d.UsedMachineNumbers, fresh.UsedMachineNumbers);
    EXPECT_EQ(d.PlayerPurchaseData.size(), 20u);
  };
  const Case cases[] = {
      {"truncated",
       truncated,
       true,
       {"is damaged", "parse error at line 1, column"},
       [](const PlayerData& d) {
         // Everything before the cut is kept ...
         EXPECT_EQ(d.Name, "Ann");
         EXPECT_EQ(d.LevelNumber, 12);
         EXPECT_EQ(d.CoinCount, 3456);
         EXPECT_EQ(d.IncrementalData[1].Level, 6);
         EXPECT_EQ(d.IncrementalMergeData.Level, 3);
         EXPECT_EQ(d.MachineLengthLevel, 4);
         EXPECT_EQ(d.MachineUpgradeOfferLevel, 5);
         // ... and what came after it starts from the defaults.
         EXPECT_EQ(d.MachineOfferLastFillRatio, 0.0f);
         // The played record had 5 here. It lay behind the cut, so the default of -1 comes back.
         EXPECT_EQ(d.LevelEndHighScoreNumber, -1);
         EXPECT_EQ(d.UsedMachineNumbers, std::vector<int>{0});
       }},
      {"wrong member types",
       R"({"Name":"Ann","LevelNumber":"12","CoinCount":3456,"IncrementalData":[{"Type":0,"Level":4},)"
       R"({"Type":1,"Level":"x"},{"Type":2,"Level":3}],"UsedMachineNumbers":"0,3","MachineOfferShown":1,)"
       R"("PlayerPurchaseData":[{"Id":0,"PurchaseState":9}],"LevelEndHighScoreNumber":5})",
       true,
       {"unreadable members", "LevelNumber: expected int, got string",
        "IncrementalData[1].Level: expected int, got string", "UsedMachineNumbers: expected array, got string",
        "MachineOfferShown: expected bool, got int", "PlayerPurchaseData[0].PurchaseState: 9 is not a known value"},
       [](const PlayerData& d) {
         // These three members sit among the faulty ones and keep their saved values. One bad
         // member does not cost the player the rest of the record.
         EXPECT_EQ(d.Name, "Ann");
         EXPECT_EQ(d.CoinCount, 3456);
         EXPECT_EQ(d.LevelEndHighScoreNumber, 5);
         // The text "12" is not converted to a number, so the level falls back to the default of
         // 1.
         EXPECT_EQ(d.LevelNumber, 1);
         ASSERT_EQ(d.IncrementalData.size(), 3u);
         EXPECT_EQ(d.IncrementalData[0].Level, 4);
         EXPECT_EQ(d.IncrementalData[1].Type, IncrementalTypes::PressCount);
         // Only the bad Level falls back. The element keeps its Type of 1, so the list still has
         // one record per type and needs no rebuilding.
         EXPECT_EQ(d.IncrementalData[1].Level, 1);
         EXPECT_EQ(d.IncrementalData[2].Level, 3);
         EXPECT_EQ(d.UsedMachineNumbers, std::vector<int>{0});
         EXPECT_FALSE(d.MachineOfferShown);
         // The purchase list is taken at its saved length of one and not filled up to the 20
         // entries of a new record. The unknown state 9 becomes Selected.
         ASSERT_EQ(d.PlayerPurchaseData.size(), 1u);
         EXPECT_EQ(d.PlayerPurchaseData[0].PurchaseState, PlayerStates::Selected);
       }},
      {"upgrade list out of shape",
       R"({"LevelNumber":12,"IncrementalData":[{"Type":2,"Level":3},{"Type":0,"Level":4},{"Type":0,"Level":9}]})",
       true,
       {"out of shape", "no record of type PressCount"},
       [](const PlayerData& d) {
         EXPECT_EQ(d.LevelNumber, 12);
         // The saved types are 2, 0, 0 and are put into type order. Income takes the first of its
         // two records, level 4 and not 9. The missing PressCount comes from the starting
         // definitions at level 1, and StartingMoney keeps level 3.
         ASSERT_EQ(d.IncrementalData.size(), 3u);
         EXPECT_EQ(d.IncrementalData[0].Type, IncrementalTypes::Income);
         EXPECT_EQ(d.IncrementalData[0].Level, 4);
         EXPECT_EQ(d.IncrementalData[1].Type, IncrementalTypes::PressCount);
         EXPECT_EQ(d.IncrementalData[1].Level, 1);
         EXPECT_EQ(d.IncrementalData[2].Type, IncrementalTypes::StartingMoney);
         EXPECT_EQ(d.IncrementalData[2].Level, 3);
       }},
      {"empty object", "{}", true, {"none of the record's members"}, isNewPlayer},
      {"not JSON at all", "LevelNumber=12; CoinCount=3456", true, {"is not valid JSON"}, isNewPlayer},
      {"a JSON array", R"([{"LevelNumber":12}])", true, {"is a JSON array instead of an object"}, isNewPlayer},
      {"JSON null", "null", true, {"is a JSON null instead of an object"}, isNewPlayer},
      {"only blanks", " \n ", true, {"is not valid JSON"}, isNewPlayer},
      // Nothing to keep: the same as a first start.
      {"an empty string", "", false, {}, isNewPlayer},
  };

  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    SaveWorld w;
    // The text goes into the store before the launch, so Start meets it as the saved record of an
    // earlier run.
    SaveWorld::Store().SetString("PlayerData", c.Text);
    // Declared before Start so that the lines written during the load are among those checked.
    ErrorLog errors;
    SaveGame& g = w.Start();

    if (c.KeptAside) {
      const std::string key = g.Json->DamagedBackupKey();
      // The key ends in eight digits, a dash and six digits. The file name below has the same
      // pattern but joins it with a dash instead of a dot.
      EXPECT_TRUE(std::regex_match(key, std::regex(R"(PlayerData\.damaged\.\d{8}-\d{6})"))) << key;
      // The copy must equal the damaged text exactly, with nothing trimmed or mended. The fallback
      // "<missing>" matches none of the cases, so an absent key cannot pass.
      EXPECT_EQ(SaveWorld::Store().GetString(key, "<missing>"), c.Text);
      const auto files = w.DamagedFiles();
      ASSERT_EQ(files.size(), 1u);
      EXPECT_TRUE(
          std::regex_match(files[0].filename().string(), std::regex(R"(PlayerData\.damaged-\d{8}-\d{6}\.json)")));
      EXPECT_EQ(g.Json->DamagedBackupFile(), files[0].string());
      EXPECT_EQ(SaveWorld::ReadFile(files[0]), c.Text);
      // The log has to name both the key and the file, so that whoever reads it can find the text
      // that was set aside.
      EXPECT_TRUE(errors.Contains(key)) << errors.All();
      EXPECT_TRUE(errors.Contains(files[0].string())) << errors.All();
    } else {
      // With nothing stored there is nothing to lose, so an empty text must leave no backup
      // behind.
      EXPECT_TRUE(g.Json->DamagedBackupKey().empty());
      EXPECT_TRUE(w.DamagedFiles().empty());
    }
    for (const std::string& part : c.Logged) EXPECT_TRUE(errors.Contains(part)) << part << "\n" << errors.All();
    c.Check(g.Json->PlayerData);

    // The mended record is what the store holds now, and it reads cleanly.
    const std::string stored = w.StoredRecord();
    EXPECT_EQ(stored, engine::ToJsonText(g.Json->PlayerData));
    PlayerData reread;
    std::vector<std::string> problems;
    // FromJson returns false as soon as one member has a problem, so true means that the mended
    // text has none left.
    EXPECT_TRUE(engine::FromJson(ParseOk(stored), reread, &problems));
    // Whatever was damaged, the lists end with one record per type, three and two, because missing
    // ones are taken from the definitions. Code that picks an upgrade by its type can rely on
    // that.
    ASSERT_EQ(g.Json->PlayerData.IncrementalData.size(), 3u);
    ASSERT_EQ(g.Json->PlayerData.LevelEndIncrementalData.size(), 2u);

    // The next launch finds nothing damaged.
    SaveGame& again = w.Start();
    // Without the mended record in the store, each launch would find the same damage and set aside
    // another copy.
    EXPECT_TRUE(again.Json->DamagedBackupKey().empty());
    EXPECT_EQ(w.StoredRecord(), stored);
  }
}

TEST(JsonConverter, TwoDamagedLoadsKeepBothTexts) {
  SaveWorld w;
  SaveWorld::Store().SetString("PlayerData", "{broken one");
  const std::string first = w.Start().Json->DamagedBackupKey();
  // The first launch has replaced its broken text with a mended record, so a second damaged load
  // needs new broken text.
  SaveWorld::Store().SetString("PlayerData", "{broken two");
  const std::string second = w.Start().Json->DamagedBackupKey();
  // Both launches can fall within the same second, which a key made only from the date and time
  // could not tell apart. Equal keys would let the second text overwrite the first.
  ASSERT_NE(first, second);
  EXPECT_EQ(SaveWorld::Store().GetString(first), "{broken one");
  EXPECT_EQ(SaveWorld::Store().GetString(second), "{broken two");
  EXPECT_EQ(w.DamagedFiles().size(), 2u);
}

TEST(JsonConverter, WithoutADataFolderTheDamagedTextStaysInTheStore) {
  SaveWorld w;
  // This is a static setting, so it is made before Start and the load already runs without a
  // folder.
  JsonConverter::SetDataFolder("");
  // An empty array is valid JSON but not an object, so it counts as damaged and has to be kept.
  SaveWorld::Store().SetString("PlayerData", "[]");
  SaveGame& g = w.Start();
  EXPECT_EQ(SaveWorld::Store().GetString(g.Json->DamagedBackupKey()), "[]");
  // The missing file must not stop the copy under the store key, which is then the only one.
  EXPECT_TRUE(g.Json->DamagedBackupFile().empty());
  EXPECT_TRUE(w.DamagedFiles().empty());
}
