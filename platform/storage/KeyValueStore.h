#pragma once
// Durable preferences: int, float and text values by key, in one SQLite file in
// the data folder, so a killed game never loses a finished write. One
// process-wide store, opened by the app on the data folder; tests open their
// own file or ":memory:".
//
// The commit path. The journal is a WAL with synchronous=NORMAL: a commit is a
// write into the WAL (the operating system keeps it when the process is
// killed, which is what a phone does to a game) and no disk sync; syncs come
// only when the WAL is folded into the main file. That checkpoint runs on a
// thread of its own, on its own connection, once the WAL has grown past
// CHECKPOINT_PAGES, and when the store closes. While frame commits are on (a
// running game), the writes of one frame gather in one transaction that
// CommitFrame ends; otherwise every write is its own transaction.
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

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
  // Writes are committed by the end of the frame (at once without frame
  // commits), where a killed process keeps them; Save asks for nothing more.
  void Save();

  // On: writes gather in one transaction until CommitFrame. Off commits what is open.
  void SetFrameCommits(bool on);
  bool FrameCommits() const { return mFrameCommits; }
  // Ends the frame's transaction, when one is open.
  void CommitFrame();

  // WAL pages after which the checkpoint thread folds the WAL into the file.
  static constexpr int CHECKPOINT_PAGES = 1000;
  struct Stats {
    std::uint64_t Commits = 0;      // transactions that reached the WAL
    std::uint64_t Checkpoints = 0;  // asked of the checkpoint thread
  };
  const Stats& GetStats() const { return mStats; }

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
  // With frame commits on, opens the frame's transaction before its first write.
  void BeginWrite();
  void RequestCheckpoint();
  void StopCheckpointer();
  void CheckpointLoop(std::string path);
  static int OnWalCommit(void* self, sqlite3* db, const char* name, int pages);

  mutable sqlite3* mDb = nullptr;
  std::string mPath;
  mutable bool mWal = false;
  // Prepared once per open and reused for every call.
  mutable sqlite3_stmt* mSelect = nullptr;
  mutable sqlite3_stmt* mUpsert = nullptr;
  mutable sqlite3_stmt* mDelete = nullptr;
  mutable sqlite3_stmt* mDeleteAll = nullptr;
  mutable sqlite3_stmt* mBegin = nullptr;
  mutable sqlite3_stmt* mCommit = nullptr;
  bool mFrameCommits = false;
  bool mInTransaction = false;
  Stats mStats;

  // The checkpoint thread, started when the WAL first needs folding.
  std::thread mCheckpointer;
  std::mutex mCheckpointMutex;
  std::condition_variable mCheckpointWake;
  bool mCheckpointWanted = false;
  bool mCheckpointerStopping = false;
};

}  // namespace engine
