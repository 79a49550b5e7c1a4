#pragma once
// Loading and saving the services' small JSON records ("AdsData",
// "FacebookData") in the key-value store, with the care the player record
// gets: a missing key is a fresh record; a damaged text never silently costs
// the player their counters. Its text is kept aside (under
// "<Key>.damaged.<time>" in the store and as "<Key>.damaged-<time>.json" in the
// data folder), the problem is logged as an error naming the key, every member
// that still reads is kept, and the mended record is stored at once.
#include <string>
#include <string_view>
#include <vector>

#include "platform/json/JsonParse.h"
#include "platform/json/JsonRecord.h"
#include "platform/storage/KeyValueStore.h"

class SavedRecord {
 public:
  SavedRecord() = delete;

  // What a load found, for logs and tests.
  struct LoadResult {
    bool Found = false;     // the key was in the store
    bool Damaged = false;   // its text did not read cleanly
    std::string BackupKey;  // where the damaged text was kept, when it was
  };

  template <engine::JsonRecord T>
  static LoadResult Load(std::string_view key, T& record) {
    LoadResult result;
    record = T{};
    engine::KeyValueStore& store = engine::KeyValueStore::Instance();
    if (!store.HasKey(key)) return result;
    result.Found = true;
    const std::string text = store.GetString(key, "");
    engine::OrderedJson json;
    std::string parseError;
    std::vector<std::string> problems;
    if (!engine::ParseJsonKeepingComplete(text, json, parseError)) {
      result.Damaged = true;
      if (json.is_object() && !json.empty()) {
        problems.push_back("is damaged (" + parseError + "); the members before the damage are kept");
        engine::FromJson(json, record, &problems);
      } else {
        problems.push_back("is not valid JSON (" + parseError + "); starting from a new record");
      }
    } else if (!json.is_object()) {
      result.Damaged = true;
      problems.push_back("is a JSON " + std::string(engine::JsonKindName(json)) +
                         " instead of an object; starting from a new record");
    } else if (!HasAnyMember<T>(json)) {
      // Some other data under our key: it reads as a new record, but whatever
      // it was stays findable.
      result.Damaged = true;
      problems.push_back("has none of the record's members; starting from a new record");
    } else if (!engine::FromJson(json, record, &problems)) {
      result.Damaged = true;
      problems.insert(problems.begin(), "has unreadable members; they start from their defaults, the rest is kept");
    }
    if (!result.Damaged) return result;
    result.BackupKey = KeepDamagedText(key, text, problems);
    Save(key, record);
    return result;
  }

  // Writes the whole record and flushes the store.
  template <engine::JsonRecord T>
  static void Save(std::string_view key, const T& record) {
    engine::KeyValueStore& store = engine::KeyValueStore::Instance();
    store.SetString(key, engine::ToJsonText(record));
    store.Save();
  }

 private:
  template <engine::JsonRecord T>
  static bool HasAnyMember(const engine::OrderedJson& object) {
    for (std::string_view name : T::JsonMemberNames)
      if (object.contains(std::string(name))) return true;
    return false;
  }
  // Stores text under a fresh backup key (and a file in the data folder), logs
  // the problems, and returns the key.
  static std::string KeepDamagedText(std::string_view key, const std::string& text,
                                     const std::vector<std::string>& problems);
};
