#include "platform/storage/KeyValueStore.h"

#include <spdlog/spdlog.h>
#include <sqlite3.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <system_error>

// Durability: WAL journal with synchronous=NORMAL. A committed transaction is in
// the WAL, which survives a killed process; a power cut may lose the last
// commits but never damages the file. FULL would sync on every commit, dozens
// of times per level on the main thread, some inside trigger callbacks.

namespace engine {

namespace {

constexpr const char* MEMORY_PATH = ":memory:";

constexpr const char* CREATE_TABLE =
    "CREATE TABLE IF NOT EXISTS prefs ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " kind INTEGER NOT NULL,"
    " int_value INTEGER,"
    " real_value REAL,"
    " text_value TEXT)";
constexpr const char* SELECT_SQL = "SELECT kind, int_value, real_value, text_value FROM prefs WHERE key = ?1";
constexpr const char* UPSERT_SQL =
    "INSERT INTO prefs (key, kind, int_value, real_value, text_value) VALUES (?1, ?2, ?3, ?4, ?5) "
    "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, int_value = excluded.int_value, "
    "real_value = excluded.real_value, text_value = excluded.text_value";
constexpr const char* DELETE_SQL = "DELETE FROM prefs WHERE key = ?1";
constexpr const char* DELETE_ALL_SQL = "DELETE FROM prefs";
constexpr const char* BEGIN_SQL = "BEGIN";
constexpr const char* COMMIT_SQL = "COMMIT";

// Content problems, as opposed to access problems.
bool IsUnusableContent(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
}

std::string Timestamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
  return buf;
}

// Moves the damaged file (and its journal companions) aside under a name that
// is not taken yet; nothing is ever deleted. Returns the new name, or empty
// when the file could not be moved.
std::string MoveAside(const std::string& path) {
  namespace fs = std::filesystem;
  const std::string base = path + ".corrupt-" + Timestamp();
  std::string target = base;
  std::error_code ec;
  for (int n = 1; fs::exists(target, ec) || fs::exists(target + "-wal", ec); ++n)
    target = base + "-" + std::to_string(n);
  fs::rename(path, target, ec);
  if (ec) {
    spdlog::error("KeyValueStore : cannot move '{}' aside to '{}': {}", path, target, ec.message());
    return {};
  }
  for (const char* suffix : {"-wal", "-shm", "-journal"}) {
    if (fs::exists(path + suffix, ec)) fs::rename(path + suffix, target + suffix, ec);
  }
  return target;
}

// An empty view may carry no data pointer; SQLite would bind that as NULL.
void BindText(sqlite3_stmt* st, int index, std::string_view text) {
  sqlite3_bind_text(st, index, text.data() ? text.data() : "", static_cast<int>(text.size()), SQLITE_STATIC);
}

// Runs one statement that may return a single text row; gives that text.
int ExecForText(sqlite3* db, const char* sql, std::string& text) {
  sqlite3_stmt* st = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
  if (rc != SQLITE_OK) return rc;
  rc = sqlite3_step(st);
  if (rc == SQLITE_ROW) {
    const unsigned char* t = sqlite3_column_text(st, 0);
    text = t ? reinterpret_cast<const char*>(t) : "";
    rc = SQLITE_OK;
  } else if (rc == SQLITE_DONE) {
    rc = SQLITE_OK;
  }
  sqlite3_finalize(st);
  return rc;
}

}  // namespace

KeyValueStore& KeyValueStore::Instance() {
  static KeyValueStore store;
  return store;
}

KeyValueStore::~KeyValueStore() { Close(); }

bool KeyValueStore::Open(const std::string& path) {
  Close();
  mPath = path;
  if (path == MEMORY_PATH) {
    OpenInMemory();
    return true;
  }
  std::string problem;
  OpenResult result = TryOpen(path, problem);
  if (result == OpenResult::Unusable) {
    const std::string aside = MoveAside(path);
    if (aside.empty()) {
      result = OpenResult::Failed;
    } else {
      spdlog::error("KeyValueStore : '{}' is not a usable database ({}); moved it to '{}' and started a new store",
                    path, problem, aside);
      result = TryOpen(path, problem);
    }
  }
  if (result == OpenResult::Ok) return true;
  spdlog::error("KeyValueStore : cannot open '{}' ({}); preferences are kept in memory for this session", path,
                problem);
  OpenInMemory();
  return false;
}

KeyValueStore::OpenResult KeyValueStore::TryOpen(const std::string& path, std::string& problem) const {
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) {
    problem = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    sqlite3_close_v2(db);
    return OpenResult::Failed;
  }
  sqlite3_busy_timeout(db, 2000);

  bool contentBad = false;
  auto fail = [&](int code, const std::string& what) {
    problem = what + ": " + sqlite3_errmsg(db);
    contentBad = IsUnusableContent(code) || contentBad;
  };

  // Checks come before anything that writes, so an unusable file is moved
  // aside exactly as the player left it. The first statement reads the file
  // header: a file that is not a database fails there.
  std::string check, mode;
  if ((rc = ExecForText(db, "PRAGMA quick_check", check)) != SQLITE_OK) {
    fail(rc, "integrity check");
  } else if (check != "ok") {
    // The check lists every damaged page; the log keeps one line.
    std::replace(check.begin(), check.end(), '\n', ' ');
    if (check.size() > 160) check = check.substr(0, 160) + "...";
    problem = "integrity check: " + check;
    contentBad = true;
  } else if ((rc = sqlite3_exec(db, CREATE_TABLE, nullptr, nullptr, nullptr)) != SQLITE_OK) {
    fail(rc, "creating the table");
  } else {
    mDb = db;
    const struct {
      const char* sql;
      sqlite3_stmt** slot;
    } statements[] = {
        {SELECT_SQL, &mSelect}, {UPSERT_SQL, &mUpsert}, {DELETE_SQL, &mDelete}, {DELETE_ALL_SQL, &mDeleteAll},
        {BEGIN_SQL, &mBegin},   {COMMIT_SQL, &mCommit}};
    for (const auto& s : statements) {
      rc = sqlite3_prepare_v3(db, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.slot, nullptr);
      if (rc != SQLITE_OK) {
        // A database of some other program: a table of our name with other columns.
        fail(rc, "preparing statements");
        contentBad = true;
        break;
      }
    }
    if (rc == SQLITE_OK && (rc = ExecForText(db, "PRAGMA journal_mode=WAL", mode)) != SQLITE_OK) {
      fail(rc, "journal mode");
    } else if (rc == SQLITE_OK &&
               (rc = sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr)) != SQLITE_OK) {
      fail(rc, "synchronous mode");
    }
    if (rc == SQLITE_OK) {
      mWal = mode == "wal";
      if (!mWal && path != MEMORY_PATH) {
        spdlog::warn("KeyValueStore : '{}' could not use a WAL journal (mode '{}'); writes stay durable", path, mode);
      }
      // Replaces SQLite's own checkpoint at commit, which would sync on the frame.
      if (mWal) sqlite3_wal_hook(db, &KeyValueStore::OnWalCommit, const_cast<KeyValueStore*>(this));
      return OpenResult::Ok;
    }
    FinalizeStatements();
    mDb = nullptr;
  }
  sqlite3_close_v2(db);
  mWal = false;
  return contentBad ? OpenResult::Unusable : OpenResult::Failed;
}

void KeyValueStore::OpenInMemory() const {
  std::string problem;
  if (TryOpen(MEMORY_PATH, problem) != OpenResult::Ok) {
    // Only a broken SQLite build gets here; every call then returns defaults.
    spdlog::error("KeyValueStore : cannot even open a store in memory ({})", problem);
  }
}

void KeyValueStore::FinalizeStatements() const {
  for (sqlite3_stmt** st : {&mSelect, &mUpsert, &mDelete, &mDeleteAll, &mBegin, &mCommit}) {
    sqlite3_finalize(*st);
    *st = nullptr;
  }
}

void KeyValueStore::Close() {
  if (!mDb) return;
  CommitFrame();
  StopCheckpointer();
  FinalizeStatements();
  // The last connection's close checkpoints the WAL into the main file.
  sqlite3_close_v2(mDb);
  mDb = nullptr;
  mWal = false;
}

bool KeyValueStore::Ready() const {
  if (!mDb) {
    spdlog::debug("KeyValueStore : used before Open; keeping preferences in memory");
    OpenInMemory();
  }
  return mDb != nullptr;
}

bool KeyValueStore::Find(std::string_view key) const {
  if (!Ready()) return false;
  BindText(mSelect, 1, key);
  const int rc = sqlite3_step(mSelect);
  if (rc == SQLITE_ROW) return true;
  if (rc != SQLITE_DONE)
    spdlog::error("KeyValueStore : reading '{}' from '{}' failed: {}", key, mPath, sqlite3_errmsg(mDb));
  sqlite3_reset(mSelect);
  sqlite3_clear_bindings(mSelect);
  return false;
}

int KeyValueStore::GetInt(std::string_view key, int defaultValue) const {
  if (!Find(key)) return defaultValue;
  int value = defaultValue;
  if (sqlite3_column_int(mSelect, 0) == static_cast<int>(Kind::Int)) value = sqlite3_column_int(mSelect, 1);
  sqlite3_reset(mSelect);
  sqlite3_clear_bindings(mSelect);
  return value;
}

float KeyValueStore::GetFloat(std::string_view key, float defaultValue) const {
  if (!Find(key)) return defaultValue;
  float value = defaultValue;
  if (sqlite3_column_int(mSelect, 0) == static_cast<int>(Kind::Float))
    value = static_cast<float>(sqlite3_column_double(mSelect, 2));
  sqlite3_reset(mSelect);
  sqlite3_clear_bindings(mSelect);
  return value;
}

std::string KeyValueStore::GetString(std::string_view key, std::string_view defaultValue) const {
  if (!Find(key)) return std::string(defaultValue);
  std::string value(defaultValue);
  if (sqlite3_column_int(mSelect, 0) == static_cast<int>(Kind::Text)) {
    const auto* text = static_cast<const char*>(sqlite3_column_blob(mSelect, 3));
    const int size = sqlite3_column_bytes(mSelect, 3);
    value.assign(text ? text : "", text ? static_cast<std::size_t>(size) : 0);
  }
  sqlite3_reset(mSelect);
  sqlite3_clear_bindings(mSelect);
  return value;
}

bool KeyValueStore::HasKey(std::string_view key) const {
  if (!Find(key)) return false;
  sqlite3_reset(mSelect);
  sqlite3_clear_bindings(mSelect);
  return true;
}

void KeyValueStore::SetInt(std::string_view key, int value) { Write(key, Kind::Int, value, 0.0, {}); }
void KeyValueStore::SetFloat(std::string_view key, float value) { Write(key, Kind::Float, 0, value, {}); }
void KeyValueStore::SetString(std::string_view key, std::string_view value) { Write(key, Kind::Text, 0, 0.0, value); }

void KeyValueStore::Write(std::string_view key, Kind kind, long long i, double r, std::string_view text) {
  if (!Ready()) return;
  BeginWrite();
  BindText(mUpsert, 1, key);
  sqlite3_bind_int(mUpsert, 2, static_cast<int>(kind));
  switch (kind) {
    case Kind::Int:
      sqlite3_bind_int64(mUpsert, 3, i);
      break;
    case Kind::Float:
      sqlite3_bind_double(mUpsert, 4, r);
      break;
    case Kind::Text:
      BindText(mUpsert, 5, text);
      break;
  }
  if (sqlite3_step(mUpsert) != SQLITE_DONE) LogWriteFailure("writing", key);
  sqlite3_reset(mUpsert);
  sqlite3_clear_bindings(mUpsert);
}

void KeyValueStore::DeleteKey(std::string_view key) {
  if (!Ready()) return;
  BeginWrite();
  BindText(mDelete, 1, key);
  if (sqlite3_step(mDelete) != SQLITE_DONE) LogWriteFailure("deleting", key);
  sqlite3_reset(mDelete);
  sqlite3_clear_bindings(mDelete);
}

void KeyValueStore::DeleteAll() {
  if (!Ready()) return;
  BeginWrite();
  if (sqlite3_step(mDeleteAll) != SQLITE_DONE) LogWriteFailure("deleting", "every key");
  sqlite3_reset(mDeleteAll);
}

void KeyValueStore::Save() {
  // Nothing to do on the frame: the write is in the frame's transaction (or
  // already committed), and the checkpoint thread folds the WAL in later.
}

void KeyValueStore::SetFrameCommits(bool on) {
  if (!on) CommitFrame();
  mFrameCommits = on;
}

void KeyValueStore::BeginWrite() {
  if (!mFrameCommits || mInTransaction) return;
  const int rc = sqlite3_step(mBegin);
  sqlite3_reset(mBegin);
  if (rc == SQLITE_DONE)
    mInTransaction = true;
  else  // the write then commits on its own
    spdlog::error("KeyValueStore : starting a transaction in '{}' failed: {}", mPath, sqlite3_errmsg(mDb));
}

void KeyValueStore::CommitFrame() {
  if (!mInTransaction || !mDb) return;
  const int rc = sqlite3_step(mCommit);
  sqlite3_reset(mCommit);
  // A failed commit that left the transaction open (the file busy) is tried
  // again at the next frame; one that SQLite rolled back is gone and said so.
  mInTransaction = sqlite3_get_autocommit(mDb) == 0;
  if (rc != SQLITE_DONE)
    spdlog::error("KeyValueStore : committing to '{}' failed: {}{}", mPath, sqlite3_errmsg(mDb),
                  mInTransaction ? "; trying again next frame" : "; the frame's writes are lost");
}

int KeyValueStore::OnWalCommit(void* self, sqlite3* /*db*/, const char* /*name*/, int pages) {
  auto* store = static_cast<KeyValueStore*>(self);
  ++store->mStats.Commits;
  if (pages >= CHECKPOINT_PAGES) store->RequestCheckpoint();
  return SQLITE_OK;
}

void KeyValueStore::RequestCheckpoint() {
  if (mPath.empty() || mPath == MEMORY_PATH) return;
  {
    std::lock_guard<std::mutex> lock(mCheckpointMutex);
    if (mCheckpointWanted) return;
    mCheckpointWanted = true;
    mCheckpointerStopping = false;
  }
  ++mStats.Checkpoints;
  if (!mCheckpointer.joinable()) mCheckpointer = std::thread(&KeyValueStore::CheckpointLoop, this, mPath);
  mCheckpointWake.notify_one();
}

void KeyValueStore::StopCheckpointer() {
  if (!mCheckpointer.joinable()) return;
  {
    std::lock_guard<std::mutex> lock(mCheckpointMutex);
    mCheckpointerStopping = true;
  }
  mCheckpointWake.notify_one();
  mCheckpointer.join();
  mCheckpointWanted = false;
  mCheckpointerStopping = false;
}

void KeyValueStore::CheckpointLoop(std::string path) {
  // Its own connection: a passive checkpoint never blocks the game's writes,
  // and the syncs it makes happen here, off the frame.
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    spdlog::warn("KeyValueStore : the checkpoint thread cannot open '{}': {}; the WAL is folded in at close", path,
                 db ? sqlite3_errmsg(db) : "no memory");
    sqlite3_close_v2(db);
    return;
  }
  sqlite3_busy_timeout(db, 2000);
  for (;;) {
    {
      std::unique_lock<std::mutex> lock(mCheckpointMutex);
      mCheckpointWake.wait(lock, [this] { return mCheckpointWanted || mCheckpointerStopping; });
      if (mCheckpointerStopping) break;
    }
    const int rc = sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    if (rc != SQLITE_OK && rc != SQLITE_BUSY)
      spdlog::warn("KeyValueStore : folding the WAL of '{}' into the file failed: {}", path, sqlite3_errmsg(db));
    std::lock_guard<std::mutex> lock(mCheckpointMutex);
    mCheckpointWanted = false;
  }
  sqlite3_close_v2(db);
}

void KeyValueStore::LogWriteFailure(const char* what, std::string_view key) const {
  spdlog::error("KeyValueStore : {} '{}' in '{}' failed: {}", what, key, mPath, sqlite3_errmsg(mDb));
}

}  // namespace engine
