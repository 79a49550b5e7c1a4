/*
 * Checks that the key-value store keeps its data across closing, a killed process, damaged files
 * and unreachable paths. The durability tests write through one store, let it go out of scope or
 * kill the process holding it, then open a second store on the same path, so the values checked
 * come from disk and not from memory. The kill tests do their writing in a forked child, and the
 * parent opens the file only after that child is gone. The damage tests prepare a bad file first,
 * then compare the copy moved aside with the original bytes and read the logged errors.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "platform/storage/KeyValueStore.h"
#include "support/LogCapture.h"

namespace fs = std::filesystem;
using engine::KeyValueStore;

namespace {

// Gives each test a new folder holding the path of a store file that does not exist yet. The tests
// open their own stores, so no database connection is open in the fixture when a test forks.
class KeyValueStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the six X's in this buffer with a unique ending, so the string must be
    // writable and mDir may be taken from it only after the call.
    std::string tmpl = (fs::temp_directory_path() / "kvstore-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    mDir = tmpl;
    mPath = (mDir / "prefs.sqlite3").string();
  }
  void TearDown() override {
    // The error_code overload keeps a failed removal from throwing out of the teardown.
    std::error_code ec;
    fs::remove_all(mDir, ec);
  }

  static std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  static void WriteAll(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
  }
  // Files the store moved aside, by name pattern "<name>.corrupt-YYYYmmdd-HHMMSS".
  std::vector<fs::path> CorruptCopies() const {
    // The optional last number allows for a second copy made within the same second. The whole
    // file name has to match, so a companion ending in -wal or -shm is not counted as a copy.
    static const std::regex pattern(R"(prefs\.sqlite3\.corrupt-\d{8}-\d{6}(-\d+)?)");
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(mDir))
      if (std::regex_match(e.path().filename().string(), pattern)) out.push_back(e.path());
    return out;
  }

  fs::path mDir;
  std::string mPath;
};

TEST_F(KeyValueStoreTest, ValuesOfEveryKindSurviveCloseAndReopen) {
  {
    KeyValueStore s;
    ASSERT_TRUE(s.Open(mPath));
    s.SetInt("Level", 42);
    s.SetInt("Negative", -7);
    s.SetFloat("Volume", 0.35f);
    s.SetString("PlayerData", R"({"Coins":120,"Name":"ünï"})");
    s.SetString("Empty", "");
    s.SetInt("Overwritten", 1);
    s.SetInt("Overwritten", 2);
    s.Save();
  }
  KeyValueStore s;
  ASSERT_TRUE(s.Open(mPath));
  EXPECT_EQ(s.GetInt("Level"), 42);
  EXPECT_EQ(s.GetInt("Negative"), -7);
  EXPECT_EQ(s.GetFloat("Volume"), 0.35f);
  EXPECT_EQ(s.GetString("PlayerData"), R"({"Coins":120,"Name":"ünï"})");
  EXPECT_TRUE(s.HasKey("Empty"));
  // A stored empty string is a value: the getter must return it and not the default, which is kept
  // for absent keys such as "Missing".
  EXPECT_EQ(s.GetString("Empty", "default"), "");
  EXPECT_EQ(s.GetInt("Overwritten"), 2);
  EXPECT_FALSE(s.HasKey("Missing"));
  EXPECT_EQ(s.GetInt("Missing", 9), 9);
  EXPECT_EQ(s.GetString("Missing", "none"), "none");
}

TEST_F(KeyValueStoreTest, AKilledProcessKeepsEveryFinishedWrite) {
  const pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    // No Close, no Save: the process dies right after the writes return.
    KeyValueStore s;
    // The child leaves through _exit so that it never returns into the test runner it was forked
    // with. Each failure has its own code, which the parent prints.
    if (!s.Open(mPath)) _exit(3);
    s.SetInt("CurrentLevelPassed", 1);
    s.SetString("PlayerData", "{\"LevelNumber\":5}");
    // SIGKILL cannot be caught, so the store's destructor gets no chance to write anything. The
    // line after it is reached only if raising the signal fails.
    raise(SIGKILL);
    _exit(4);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;

  KeyValueStore s;
  ASSERT_TRUE(s.Open(mPath));
  EXPECT_EQ(s.GetInt("CurrentLevelPassed"), 1);
  EXPECT_EQ(s.GetString("PlayerData"), "{\"LevelNumber\":5}");
}

// What another process would read from the file right now.
std::string ReadFromOutside(const std::string& path, const char* key) {
  sqlite3* db = nullptr;
  std::string value = "<none>";
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT text_value FROM prefs WHERE key = ?1", -1, &st, nullptr);
    sqlite3_bind_text(st, 1, key, -1, SQLITE_STATIC);
    if (sqlite3_step(st) == SQLITE_ROW) value = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    sqlite3_finalize(st);
  }
  sqlite3_close_v2(db);
  return value;
}

TEST_F(KeyValueStoreTest, WithFrameCommitsAFramesWritesLeaveInOneCommitThatAKilledProcessKeeps) {
  const pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    KeyValueStore s;
    if (!s.Open(mPath)) _exit(3);
    s.SetFrameCommits(true);
    // Counted from here, so commits made while opening do not matter. The three writes that
    // follow, two of them to the same key, must raise the count by exactly one.
    const auto before = s.GetStats().Commits;
    s.SetString("PlayerData", "{\"LevelNumber\":5}");
    s.SetInt("CurrentLevelPassed", 1);
    s.SetString("PlayerData", "{\"LevelNumber\":6}");
    // The writer reads its own writes at once; the file shows them only after the commit.
    if (s.GetString("PlayerData") != "{\"LevelNumber\":6}") _exit(5);
    if (ReadFromOutside(mPath, "PlayerData") != "<none>") _exit(6);
    s.CommitFrame();
    if (s.GetStats().Commits != before + 1) _exit(7);
    // No CommitFrame follows this write, so the parent must not find the key afterwards.
    s.SetString("Unfinished", "lost");  // the frame in which the kill comes
    raise(SIGKILL);
    _exit(4);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "exit code " << WEXITSTATUS(status);

  KeyValueStore s;
  ASSERT_TRUE(s.Open(mPath));
  EXPECT_EQ(s.GetInt("CurrentLevelPassed"), 1);
  EXPECT_EQ(s.GetString("PlayerData"), "{\"LevelNumber\":6}");
  EXPECT_FALSE(s.HasKey("Unfinished"));
}

TEST_F(KeyValueStoreTest, ALongSessionFoldsTheWalIntoTheFileOffTheFrameAndLosesNothing) {
  {
    KeyValueStore s;
    ASSERT_TRUE(s.Open(mPath));
    s.SetFrameCommits(true);
    const std::string record(3000, 'x');  // about a page per commit
    // Twice the checkpoint threshold in commits, each rewriting the same two keys, so the log
    // grows past the threshold while the session is still running.
    for (int frame = 0; frame < 2 * KeyValueStore::CHECKPOINT_PAGES; ++frame) {
      s.SetString("PlayerData", record + std::to_string(frame));
      s.SetInt("Frame", frame);
      s.CommitFrame();
    }
    EXPECT_GE(s.GetStats().Checkpoints, 1u);
    // Read while the store is still open, so the newest record must be visible to others without
    // help from closing. Frames count from 0, hence the last is 2 * CHECKPOINT_PAGES - 1.
    EXPECT_EQ(ReadFromOutside(mPath, "PlayerData"), record + std::to_string(2 * KeyValueStore::CHECKPOINT_PAGES - 1));
  }
  KeyValueStore s;
  ASSERT_TRUE(s.Open(mPath));
  EXPECT_EQ(s.GetInt("Frame"), 2 * KeyValueStore::CHECKPOINT_PAGES - 1);
}

TEST_F(KeyValueStoreTest, DeleteKeyRemovesOneAndDeleteAllClearsEveryKeyForGood) {
  {
    KeyValueStore s;
    ASSERT_TRUE(s.Open(mPath));
    s.SetInt("A", 1);
    s.SetFloat("B", 2.0f);
    s.SetString("C", "three");
    s.DeleteKey("A");
    EXPECT_FALSE(s.HasKey("A"));
    EXPECT_TRUE(s.HasKey("B"));
    s.DeleteKey("NotThere");  // harmless
    s.DeleteAll();
    for (const char* key : {"A", "B", "C"}) EXPECT_FALSE(s.HasKey(key)) << key;
    s.SetInt("AfterWipe", 5);  // the store stays usable
  }
  // Reopening shows that the wipe reached the file, and that a key written after it was kept.
  KeyValueStore s;
  ASSERT_TRUE(s.Open(mPath));
  EXPECT_FALSE(s.HasKey("B"));
  EXPECT_FALSE(s.HasKey("C"));
  EXPECT_EQ(s.GetInt("AfterWipe"), 5);
}

// Kinds are strict: the text "12" is not parsed into 12, and the int 4 is not widened to 4.0. Each
// default differs from the stored value, so a silent conversion would show.
TEST_F(KeyValueStoreTest, AGetterOfAnotherKindReturnsItsDefault) {
  KeyValueStore s;
  ASSERT_TRUE(s.Open(mPath));
  s.SetString("Text", "12");
  s.SetFloat("Float", 1.5f);
  s.SetInt("Int", 4);
  EXPECT_EQ(s.GetInt("Text", -1), -1);
  EXPECT_EQ(s.GetFloat("Text", -1.0f), -1.0f);
  EXPECT_EQ(s.GetInt("Float", -1), -1);
  EXPECT_EQ(s.GetString("Float", "d"), "d");
  EXPECT_EQ(s.GetFloat("Int", -1.0f), -1.0f);
  EXPECT_EQ(s.GetString("Int", "d"), "d");
  // Writing another kind replaces the value and its kind.
  s.SetInt("Text", 8);
  EXPECT_EQ(s.GetInt("Text", -1), 8);
  EXPECT_EQ(s.GetString("Text", "d"), "d");
}

// Ways a player's file can be unusable: not a database at all, a database with
// damaged pages, and a database of some other program.
enum class Damage { NotADatabase, DamagedPages, ForeignDatabase };

class KeyValueStoreDamageTest : public KeyValueStoreTest, public ::testing::WithParamInterface<Damage> {
 protected:
  void MakeDamagedFile(Damage damage) {
    switch (damage) {
      case Damage::NotADatabase:
        WriteAll(mPath, "{\"Coins\": 1200, \"this is\": \"a save file written by hand\"}\n");
        break;
      case Damage::DamagedPages: {
        {
          // The inner block closes the store before its file is read and altered as raw bytes. 400
          // values of 120 characters make at least 48,000 bytes, well over the 12,288 required
          // below.
          KeyValueStore s;
          ASSERT_TRUE(s.Open(mPath));
          for (int i = 0; i < 400; ++i) s.SetString("Key" + std::to_string(i), std::string(120, 'x'));
          s.Save();
        }
        std::string bytes = ReadAll(mPath);
        ASSERT_GT(bytes.size(), 3u * 4096u);
        // Bytes 4096 to 12287 are overwritten. The first 4096 stay intact, so the file still
        // begins with a valid SQLite header and the damage lies further in.
        for (std::size_t i = 4096; i < 3 * 4096; ++i) bytes[i] = static_cast<char>(0xA5);
        WriteAll(mPath, bytes);
        break;
      }
      case Damage::ForeignDatabase: {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(mPath.c_str(), &db), SQLITE_OK);
        // A healthy database whose table has the expected name but other columns, so finding a
        // table called prefs is not enough to accept a file.
        ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE prefs (name TEXT, score INTEGER); INSERT INTO prefs VALUES ('a', 1);",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
        break;
      }
    }
  }
};

TEST_P(KeyValueStoreDamageTest, TheFileIsMovedAsideWithAnErrorAndAFreshStoreWorks) {
  MakeDamagedFile(GetParam());
  const std::string original = ReadAll(mPath);
  // Installed after the damaged file is made and before Open, so only messages from the recovery
  // and later are counted.
  LogCapture log;
  {
    KeyValueStore s;
    // Open reports success here, because a fresh file at the same path took the place of the bad
    // one.
    EXPECT_TRUE(s.Open(mPath));
    s.SetInt("Fresh", 11);
  }
  const auto copies = CorruptCopies();
  ASSERT_EQ(copies.size(), 1u);
  const std::string kept = ReadAll(copies[0]);
  // Compared inside EXPECT_TRUE so that a mismatch prints the two sizes and not the binary
  // contents.
  EXPECT_TRUE(kept == original) << "the player's file must be kept byte for byte: " << kept.size() << " bytes kept of "
                                << original.size();
  const auto errors = log.Errors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find(mPath), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find(copies[0].filename().string()), std::string::npos) << errors[0];

  KeyValueStore s;
  ASSERT_TRUE(s.Open(mPath));
  EXPECT_EQ(s.GetInt("Fresh"), 11);
  EXPECT_EQ(CorruptCopies().size(), 1u) << "a healthy reopen moves nothing";
}

// The lambda turns each kind of damage into a readable suffix for the test's name.
INSTANTIATE_TEST_SUITE_P(Damages, KeyValueStoreDamageTest,
                         ::testing::Values(Damage::NotADatabase, Damage::DamagedPages, Damage::ForeignDatabase),
                         [](const auto& info) {
                           switch (info.param) {
                             case Damage::NotADatabase:
                               return "NotADatabase";
                             case Damage::DamagedPages:
                               return "DamagedPages";
                             case Damage::ForeignDatabase:
                               return "ForeignDatabase";
                           }
                           return "";
                         });

TEST_F(KeyValueStoreTest, ANameClashWithAnEarlierCorruptCopyGetsANewName) {
  WriteAll(mPath, "garbage one, long enough to be a header of a kind");
  {
    KeyValueStore s;
    EXPECT_TRUE(s.Open(mPath));
  }
  ASSERT_EQ(CorruptCopies().size(), 1u);
  // A second damaged file within the same second must not overwrite the first copy.
  fs::remove(mPath);
  // A log left by the first store must not be applied to the second garbage file. Removing a file
  // that is not there is no error.
  for (const char* suffix : {"-wal", "-shm"}) fs::remove(mPath + suffix);
  WriteAll(mPath, "garbage two, long enough to be a header of a kind");
  {
    KeyValueStore s;
    EXPECT_TRUE(s.Open(mPath));
  }
  std::vector<std::string> contents;
  for (const auto& p : CorruptCopies()) contents.push_back(ReadAll(p));
  // Directory order is unspecified, so the contents are sorted before comparing. If the clock
  // passes into the next second between the two opens, the names differ anyway and the check still
  // holds.
  std::sort(contents.begin(), contents.end());
  EXPECT_EQ(contents, (std::vector<std::string>{"garbage one, long enough to be a header of a kind",
                                                "garbage two, long enough to be a header of a kind"}));
}

TEST_F(KeyValueStoreTest, WhenNoFileCanBeOpenedTheStoreWorksInMemory) {
  const std::string unreachable = (mDir / "no-such-folder" / "prefs.sqlite3").string();
  LogCapture log;
  KeyValueStore s;
  // False means the requested file is not in use, not that the store is unusable: it is open, and
  // reads return what was written.
  EXPECT_FALSE(s.Open(unreachable));
  EXPECT_TRUE(s.IsOpen());
  s.SetInt("Level", 3);
  s.SetString("Name", "x");
  EXPECT_EQ(s.GetInt("Level"), 3);
  EXPECT_EQ(s.GetString("Name"), "x");
  s.Save();
  // Taken after Save, so saving a store that has no file must not log a further error.
  const auto errors = log.Errors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find(unreachable), std::string::npos) << errors[0];
  EXPECT_FALSE(fs::exists(mDir / "no-such-folder"));

  // A store nobody opened also works (in memory) instead of failing.
  KeyValueStore unopened;
  EXPECT_EQ(unopened.GetInt("Level", 6), 6);
  unopened.SetInt("Level", 1);
  EXPECT_EQ(unopened.GetInt("Level", 6), 1);
}

}  // namespace
