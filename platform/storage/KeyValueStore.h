#pragma once
// Durable preferences: int, float and text values by key, in one SQLite file in
// the data folder (WAL journal, synchronous writes), so a killed game never
// loses a finished write. One process-wide store, opened by the app on the data
// folder; tests open their own file or ":memory:".
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class KeyValueStore {
 public:
  static KeyValueStore& Instance();

  KeyValueStore() = default;
  ~KeyValueStore();
  KeyValueStore(const KeyValueStore&) = delete;
  KeyValueStore& operator=(const KeyValueStore&) = delete;

  // Opens (creating when missing) the store at path. A file that is not a
  // usable database is moved aside (its name gets ".corrupt-<time>") and a new
  // store is made, with an error logged naming the file. Returns false only when
  // no store could be opened at all; the store then works in memory.
  bool Open(const std::string& path);
  void Close();
  bool IsOpen() const { return mDb != nullptr; }
  const std::string& Path() const { return mPath; }

  int GetInt(std::string_view key, int defaultValue = 0) const;
  float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
  void SetInt(std::string_view key, int value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);
  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();
  // Every write is already committed; Save makes sure it reached the disk.
  void Save();

 private:
  sqlite3* mDb = nullptr;
  std::string mPath;
};

}  // namespace engine
