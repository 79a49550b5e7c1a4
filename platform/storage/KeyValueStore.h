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
  // What a failed open means for the file: unusable content is moved aside, any
  // other failure (permissions, a missing folder, a lock) leaves the file alone.
  enum class OpenResult { Ok, Unusable, Failed };
  // Kinds as stored in the table's "kind" column; a getter of another kind
  // returns its default, as the engine's preferences always did.
  enum class Kind : int { Int = 0, Float = 1, Text = 2 };

  // const because a store used before Open opens itself in memory from a getter.
  OpenResult TryOpen(const std::string& path, std::string& problem) const;
  void OpenInMemory() const;
  void FinalizeStatements() const;
  // The store opens itself in memory on first use when nobody opened a file.
  bool Ready() const;
  // Runs the lookup for key; true with mSelect on its row (kind, int, real,
  // text) when the key exists. The caller resets mSelect.
  bool Find(std::string_view key) const;
  void Write(std::string_view key, Kind kind, long long i, double r, std::string_view text);
  void LogWriteFailure(const char* what, std::string_view key) const;

  mutable sqlite3* mDb = nullptr;
  std::string mPath;
  mutable bool mWal = false;
  // Prepared once per open and reused for every call.
  mutable sqlite3_stmt* mSelect = nullptr;
  mutable sqlite3_stmt* mUpsert = nullptr;
  mutable sqlite3_stmt* mDelete = nullptr;
  mutable sqlite3_stmt* mDeleteAll = nullptr;
};

}  // namespace engine
