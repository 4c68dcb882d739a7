// The settings store: typed values and defaults, persistence, damaged files, and kills mid-write.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cmath>
#include <fstream>
#include <limits>
#include <optional>
#include <random>
#include <sstream>
#include <thread>

#include "engine/files/Log.h"
#include "engine/files/SettingsStore.h"

namespace brimble {
namespace {

namespace fs = std::filesystem;
using Value = SettingsStore::Value;

// Appending with += keeps the suffix in the file name, where / would start a new path component:
// "settings.db" with "-wal" gives "settings.db-wal", the name SQLite gives the WAL beside a
// database.
fs::path WithSuffix(const fs::path& p, const std::string& suffix) {
  fs::path out = p;
  out += suffix;
  return out;
}

// The folder is named after the process id and the running test, so test processes running side by
// side do not share files.
class SettingsStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetStderr(false);
    dir_ = fs::temp_directory_path() /
           ("brimble-settings-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // The folder is removed but not made again: Open has to create it, and tests that plant files
    // by hand create it first.
    fs::remove_all(dir_);
  }
  void TearDown() override {
    // The store member outlives TearDown, so it is closed here, before its files are deleted under
    // it.
    store_.Close();
    Log::SetStderr(true);
    fs::remove_all(dir_);
  }

  fs::path File() const { return dir_ / "settings.db"; }

  // Closing drops what the store holds in memory, so reads after this show what reached the file.
  // A failed assertion here only leaves the helper; the calling test carries on.
  void Reopen() {
    store_.Close();
    ASSERT_TRUE(store_.Open(dir_));
  }

  // The prefix also matches the -wal and -shm files moved aside with a database, so one damaged
  // store can give up to three entries. Directory order is unspecified, hence the sort, and
  // iterating a missing folder would throw, hence the early return.
  std::vector<fs::path> DamagedFiles() const {
    std::vector<fs::path> out;
    if (!fs::exists(dir_)) return out;
    for (const auto& e : fs::directory_iterator(dir_)) {
      if (e.path().filename().string().rfind("settings.db.damaged-", 0) == 0)
        out.push_back(e.path());
    }
    std::sort(out.begin(), out.end());
    return out;
  }

  static std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  static void Spit(const fs::path& p, const std::string& bytes) {
    // The temporary stream is destroyed at the end of the statement, so the bytes are flushed and
    // the file closed before a caller opens it.
    std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
  }

  // Builds a database by hand, as another program (or an older game) might have left it.
  void MakeDatabase(const std::string& sql) {
    // sqlite3_open can create the file but not the folder it goes in.
    fs::create_directories(dir_);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(File().c_str(), &db), SQLITE_OK);
    char* err = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err);
    // The text is copied before SQLite's buffer is freed; err stays null on success. The result is
    // asserted last so that a failing statement still closes the database.
    const std::string message = err ? err : "";
    sqlite3_free(err);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << message;
  }

  fs::path dir_;
  SettingsStore store_;
};

void Set(SettingsStore& s, const std::string& key, const Value& v) {
  std::visit(
      [&](const auto& x) {
        using T = std::decay_t<decltype(x)>;
        // The lambda is compiled once for each type in Value, and if constexpr drops the setters
        // that would not compile for it. A type added to Value without a branch here would be
        // silently skipped.
        if constexpr (std::is_same_v<T, int>) s.SetInt(key, x);
        if constexpr (std::is_same_v<T, float>) s.SetFloat(key, x);
        if constexpr (std::is_same_v<T, std::string>) s.SetString(key, x);
      },
      v);
}

// Plain == is wrong at both ends here: NaN differs from itself, and -0 equals 0. With this test
// NaN matches NaN, while -0 and 0 are told apart by their sign bit.
bool SameFloat(float a, float b) {
  return (std::isnan(a) && std::isnan(b)) || (a == b && std::signbit(a) == std::signbit(b));
}

// Reads key through all three getters with defaults that no case uses, so each getter must
// either return the stored value (its own type) or exactly its default (any other type).
void ExpectHolds(const SettingsStore& s, const std::string& key, const Value& v) {
  // The getters give the default both for a missing key and for another type, so presence has to
  // be checked on its own.
  ASSERT_TRUE(s.HasKey(key));
  const int intDef = 424242;
  const float floatDef = -777.25f;
  const std::string stringDef = "<default>";
  // get_if gives null for the types v does not hold. For an int 5 only i is set, so GetInt must
  // give 5, GetFloat -777.25 and GetString "<default>".
  const int* i = std::get_if<int>(&v);
  const float* f = std::get_if<float>(&v);
  const std::string* t = std::get_if<std::string>(&v);
  EXPECT_EQ(s.GetInt(key, intDef), i ? *i : intDef);
  EXPECT_TRUE(SameFloat(s.GetFloat(key, floatDef), f ? *f : floatDef)) << s.GetFloat(key, floatDef);
  EXPECT_EQ(s.GetString(key, stringDef), t ? *t : stringDef);
}

TEST_F(SettingsStoreTest, EachTypeReadsBackOnlyAsItselfAndSurvivesReopening) {
  struct Case {
    std::string key;
    Value value;
  };
  // Explicit lengths keep the bytes after a NUL: built from the pointer alone, "a\0b" would end at
  // "a". NaN is a case of its own because SQLite stores a NaN bound as a double as NULL.
  const std::vector<Case> cases = {
      {"levelNumber", 1},
      {"zero", 0},
      {"negative", -5},
      {"intMin", INT_MIN},
      {"intMax", INT_MAX},
      {"floatTenth", 0.1f},
      {"floatWhole", 3.f},  // a whole float stays a float, not an int
      {"negativeZero", -0.f},
      {"huge", 3.4e38f},
      {"tiny", std::numeric_limits<float>::denorm_min()},
      {"infinite", std::numeric_limits<float>::infinity()},
      {"notANumber", std::numeric_limits<float>::quiet_NaN()},
      {"LastSignDay", std::string("2024-03-07")},
      {"emptyText", std::string()},
      {"digits", std::string("12")},  // a text of digits stays a text
      {"chinese", std::string("钥匙不够了？")},
      {"json", std::string(R"([{"id":1,"state":"Equiped"}])")},
      {"embeddedNul", std::string("a\0b", 3)},
      {"long", std::string(200000, 'x')},
      {"", 9},  // the empty key is a key like any other
      {std::string("k\0ey", 4), std::string("nul in the key")},
  };
  ASSERT_TRUE(store_.Open(dir_));
  for (const Case& c : cases) Set(store_, c.key, c.value);
  // The first pass reads from the running store and the second, after reopening, from the file, so
  // a failure shows which side lost the value.
  for (const Case& c : cases) {
    SCOPED_TRACE("key '" + c.key + "'");
    ExpectHolds(store_, c.key, c.value);
  }
  Reopen();
  // The keys in the table are all different, so an equal count means that none was dropped, merged
  // with another or added.
  EXPECT_EQ(store_.All().size(), cases.size());
  for (const Case& c : cases) {
    SCOPED_TRACE("after reopening, key '" + c.key + "'");
    ExpectHolds(store_, c.key, c.value);
  }
}

TEST_F(SettingsStoreTest, MissingKeysReadAsTheirDefaults) {
  ASSERT_TRUE(store_.Open(dir_));
  store_.SetInt("coin", 3);
  EXPECT_FALSE(store_.HasKey("Coin"));  // keys are case-sensitive
  EXPECT_FALSE(store_.HasKey("coin "));
  EXPECT_EQ(store_.GetInt("GiftReadyNum", 1), 1);
  EXPECT_EQ(store_.GetInt("GiftReadyNum"), 0);
  EXPECT_EQ(store_.GetFloat("volume", 0.5f), 0.5f);
  EXPECT_EQ(store_.GetFloat("volume"), 0.f);
  EXPECT_EQ(store_.GetString("LastSignDay", "never"), "never");
  EXPECT_EQ(store_.GetString("LastSignDay"), "");
}

TEST_F(SettingsStoreTest, WritingAnotherTypeReplacesTheValue) {
  ASSERT_TRUE(store_.Open(dir_));
  store_.SetInt("k", 5);
  store_.SetString("k", "five");
  ExpectHolds(store_, "k", std::string("five"));
  store_.SetFloat("k", 5.5f);
  Reopen();
  ExpectHolds(store_, "k", 5.5f);
  // The type is not part of the key: three writes of different types leave one entry.
  EXPECT_EQ(store_.All().size(), 1u);
}

TEST_F(SettingsStoreTest, DeletionsPersist) {
  ASSERT_TRUE(store_.Open(dir_));
  store_.SetInt("a", 1);
  store_.SetFloat("b", 2.f);
  store_.SetString("c", "3");
  store_.DeleteKey("b");
  // Deleting a key that was never set must not disturb the others.
  store_.DeleteKey("never-set");
  Reopen();
  EXPECT_TRUE(store_.HasKey("a"));
  EXPECT_FALSE(store_.HasKey("b"));
  EXPECT_EQ(store_.GetString("c"), "3");
  store_.DeleteAll();
  // Checked here and again after reopening, so that clearing memory without clearing the file
  // would be caught.
  EXPECT_TRUE(store_.All().empty());
  Reopen();
  EXPECT_TRUE(store_.All().empty());
  store_.SetInt("a", 7);  // the store is usable after DeleteAll
  Reopen();
  EXPECT_EQ(store_.GetInt("a"), 7);
}

TEST_F(SettingsStoreTest, AllAndJsonAreSortedByKeyAndKeepTypes) {
  ASSERT_TRUE(store_.Open(dir_));
  store_.SetString("ratio", "0.1");
  store_.SetFloat("volume", 0.1f);
  store_.SetInt("coin", 12);
  store_.SetFloat("scale", 2.f);
  store_.SetString("LastSignDay", "7 \"quoted\" 日");
  const auto all = store_.All();
  ASSERT_EQ(all.size(), 5u);
  // The order is by byte value, not alphabetical without regard to case: "L" is 0x4C and "c" is
  // 0x63, so "LastSignDay" comes before "coin".
  const std::vector<std::string> keys = {"LastSignDay", "coin", "ratio", "scale", "volume"};
  for (size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(all[i].first, keys[i]);
  EXPECT_EQ(all[1].second, Value(12));
  EXPECT_EQ(all[4].second, Value(0.1f));
  // The types stay readable in the output: the float 2 is written 2.0 while the int 12 has no
  // point, the text "0.1" keeps its quotes, and 0.1f is written in its short form instead of as
  // 0.10000000149.
  EXPECT_EQ(
      store_.DumpJson(),
      R"({"LastSignDay":"7 \"quoted\" 日","coin":12,"ratio":"0.1","scale":2.0,"volume":0.1})");
}

TEST_F(SettingsStoreTest, JsonOfAnEmptyStoreIsAnEmptyObject) {
  EXPECT_EQ(store_.DumpJson(), "{}");
  ASSERT_TRUE(store_.Open(dir_));
  EXPECT_EQ(store_.DumpJson(), "{}");
}

TEST_F(SettingsStoreTest, WritesReachTheFileWhileTheStoreIsOpen) {
  ASSERT_TRUE(store_.Open(dir_));
  store_.SetInt("coin", 41);
  store_.SetInt("coin", 42);
  // A second reader, as --dump-settings or a crash would find the file: no Close needed.
  sqlite3* db = nullptr;
  // A read-only connection cannot change what it is checking.
  ASSERT_EQ(sqlite3_open_v2(File().c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_stmt* stmt = nullptr;
  ASSERT_EQ(
      sqlite3_prepare_v2(db, "SELECT value FROM settings WHERE key='coin'", -1, &stmt, nullptr),
      SQLITE_OK);
  ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
  EXPECT_EQ(sqlite3_column_type(stmt, 0), SQLITE_INTEGER);
  EXPECT_EQ(sqlite3_column_int(stmt, 0), 42);
  sqlite3_finalize(stmt);
  // WAL mode is recorded in the database file itself, so this second connection sees the mode the
  // store chose.
  ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &stmt, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)), "wal");
  sqlite3_finalize(stmt);
  sqlite3_close(db);
}

TEST_F(SettingsStoreTest, OpenCreatesTheDataFolder) {
  // Two levels are missing, so creating just the last folder would not do. File() is built from
  // dir_ and follows the change.
  dir_ /= "nested/data";
  ASSERT_TRUE(store_.Open(dir_));
  EXPECT_TRUE(store_.IsOpen());
  EXPECT_EQ(store_.File(), File());
  EXPECT_TRUE(fs::exists(File()));
}

TEST_F(SettingsStoreTest, BeforeOpenTheStoreLivesInMemoryAndWarnsOnce) {
  {
    SettingsStore onDisk;
    ASSERT_TRUE(onDisk.Open(dir_));
    onDisk.SetInt("coin", 9);
  }
  Log::Capture capture;
  EXPECT_FALSE(store_.IsOpen());
  // The file already holds 9, so getting the default 4 shows that an unopened store does not look
  // at the disk.
  EXPECT_EQ(store_.GetInt("coin", 4), 4);
  store_.SetInt("coin", 3);
  store_.SetString("name", "x");
  store_.DeleteKey("name");
  store_.SetFloat("volume", 0.5f);
  EXPECT_EQ(store_.GetInt("coin"), 3);
  EXPECT_EQ(store_.GetFloat("volume"), 0.5f);
  EXPECT_FALSE(store_.HasKey("name"));
  // Three sets and a deletion before opening share a single warning.
  ASSERT_EQ(capture.Lines().size(), 1u);
  EXPECT_EQ(capture.Lines()[0].rfind("settings: warning: ", 0), 0u) << capture.Lines()[0];

  // Opening takes the file's contents; what was only in memory is gone.
  ASSERT_TRUE(store_.Open(dir_));
  EXPECT_EQ(store_.GetInt("coin"), 9);
  EXPECT_FALSE(store_.HasKey("volume"));
  store_.SetInt("coin", 10);
  EXPECT_EQ(capture.Lines().size(), 1u);  // no warning while open

  // Closed again, it is back to memory: empty, and it warns again for this stretch.
  store_.Close();
  EXPECT_FALSE(store_.HasKey("coin"));
  store_.SetInt("coin", 1);
  store_.SetInt("coin", 2);
  // The count is for the whole capture: one line from the first stretch in memory and one from
  // this one, although this one made two writes.
  EXPECT_EQ(capture.Lines().size(), 2u);
  ASSERT_TRUE(store_.Open(dir_));
  // The 1 and 2 written while closed never reached the file, which still has the 10 from the open
  // stretch.
  EXPECT_EQ(store_.GetInt("coin"), 10);
}

TEST_F(SettingsStoreTest, OpenFailsWhenNoFileCanBeMadeAndCarriesOnInMemory) {
  fs::create_directories(dir_);
  // A path through a regular file cannot become a folder whatever the user's rights, whereas a
  // folder without write permission would not stop root.
  Spit(dir_ / "plain-file", "x");
  Log::Capture capture;
  EXPECT_FALSE(store_.Open(dir_ / "plain-file" / "data"));
  EXPECT_FALSE(store_.IsOpen());
  ASSERT_EQ(capture.Lines().size(), 1u);
  EXPECT_EQ(capture.Lines()[0].rfind("settings: error: ", 0), 0u) << capture.Lines()[0];
  store_.SetInt("coin", 2);
  EXPECT_EQ(store_.GetInt("coin"), 2);
}

TEST_F(SettingsStoreTest, ADamagedFileIsMovedAsideReportedAndReplaced) {
  std::mt19937 rng(7);
  std::string garbage = "definitely not a database";
  while (garbage.size() < 8192) garbage.push_back(static_cast<char>(rng()));

  struct Case {
    const char* name;
    std::function<void()> make;
  };
  const std::vector<Case> cases = {
      {"garbage bytes",
       [&] {
         fs::create_directories(dir_);
         Spit(File(), garbage);
       }},
      {"garbage with journal files",
       [&] {
         fs::create_directories(dir_);
         Spit(File(), garbage);
         Spit(WithSuffix(File(), "-wal"), "old wal");
         Spit(WithSuffix(File(), "-shm"), "old shm");
       }},
      {"empty tail of a header",
       [&] {
         fs::create_directories(dir_);
         Spit(File(), std::string("SQLite format 3\0", 16) + std::string(84, '\xff'));
       }},
      {"another program's database", [this] { MakeDatabase("CREATE TABLE scores(name, points)"); }},
      {"a settings table of another shape",
       [this] {
         MakeDatabase(
             "CREATE TABLE settings(key TEXT PRIMARY KEY, value INTEGER); PRAGMA user_version=1");
       }},
      {"our table at a version the game never wrote",
       [this] {
         MakeDatabase(
             "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;"
             "PRAGMA user_version=0");
       }},
      {"an empty file with its journal beside it",
       [this] {
         {
           SettingsStore s;
           ASSERT_TRUE(s.Open(dir_));
           s.SetInt("levelNumber", 4);
           // The journal as it stood while the game ran, before closing folded it in.
           fs::copy_file(WithSuffix(File(), "-wal"), dir_ / "wal.copy");
         }
         Spit(File(), "");
         fs::rename(dir_ / "wal.copy", WithSuffix(File(), "-wal"));
         fs::remove(WithSuffix(File(), "-shm"));
       }},
      {"overwritten pages",
       [this] {
         {
           SettingsStore s;
           ASSERT_TRUE(s.Open(dir_));
           for (int i = 0; i < 400; ++i)
             s.SetString("key" + std::to_string(i), std::string(40, 'v'));
         }
         std::string bytes = Slurp(File());
         ASSERT_GT(bytes.size(), 3u * 4096);
         for (size_t i = 4096; i < 3 * 4096; ++i) bytes[i] = static_cast<char>(0xA5 ^ (i * 31));
         Spit(File(), bytes);
       }},
  };

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir_);
    c.make();
    const std::string original = Slurp(File());
    const bool hadWal = fs::exists(WithSuffix(File(), "-wal"));
    const std::string originalWal = hadWal ? Slurp(WithSuffix(File(), "-wal")) : "";

    Log::Capture capture;
    ASSERT_TRUE(store_.Open(dir_));
    EXPECT_TRUE(store_.All().empty());

    const auto damaged = DamagedFiles();
    const fs::path* kept = nullptr;
    for (const auto& p : damaged) {
      if (p.filename().string().find("-wal") == std::string::npos &&
          p.filename().string().find("-shm") == std::string::npos)
        kept = &p;
    }
    ASSERT_NE(kept, nullptr);
    EXPECT_TRUE(Slurp(*kept) == original) << "the damaged file was not kept byte for byte";
    const bool hadShm = fs::exists(WithSuffix(*kept, "-shm"));
    EXPECT_EQ(damaged.size(), hadWal ? (hadShm ? 3u : 2u) : 1u);
    if (hadWal) {
      EXPECT_TRUE(Slurp(WithSuffix(*kept, "-wal")) == originalWal) << "its WAL was not kept";
    }

    ASSERT_EQ(capture.Lines().size(), 1u);
    const std::string& line = capture.Lines()[0];
    EXPECT_EQ(line.rfind("settings: error: ", 0), 0u) << line;
    EXPECT_EQ(line.find('\n'), std::string::npos) << "one line: " << line;
    EXPECT_NE(line.find(File().string()), std::string::npos) << line;
    EXPECT_NE(line.find(kept->string()), std::string::npos) << line;

    // The fresh store is a working store, and is not found damaged next time.
    store_.SetInt("coin", 5);
    Reopen();
    EXPECT_EQ(store_.GetInt("coin"), 5);
    EXPECT_EQ(capture.Lines().size(), 1u);
    EXPECT_EQ(DamagedFiles().size(), damaged.size());
    store_.Close();
  }
}

// A value of a kind the game never writes, under any key, is passed over with a warning naming
// it: the rest of the store is the player's progress and stays, with no file moved aside.
TEST_F(SettingsStoreTest, AnUnexpectedValueIsIgnoredAndTheRestKept) {
  const struct {
    const char* name;
    const char* row;   // the odd row
    const char* says;  // part of the warning
  } cases[] = {
      {"a blob under a known key", "('coin', x'00ff')", "'coin' in "},
      {"a blob under an unknown key", "('zzz', x'00')", "holds a blob"},
      {"an integer beyond 32 bits", "('coin', 5000000000)", "an integer beyond 32 bits"},
      {"a negative one", "('coin', -5000000000)", "an integer beyond 32 bits"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir_);
    // Table and version are the accepted ones, so the added row is the only odd thing. The value
    // column has no declared type, so SQLite keeps the blob or the large integer as given.
    MakeDatabase(std::string("CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT "
                             "ROWID; PRAGMA user_version=1; INSERT INTO settings VALUES"
                             "('levelNumber', 7), ('LevelDataJsonKey', '[1]'), ") +
                 c.row);
    Log::Capture capture;
    ASSERT_TRUE(store_.Open(dir_));
    EXPECT_EQ(store_.GetInt("levelNumber"), 7);
    EXPECT_EQ(store_.GetString("LevelDataJsonKey"), "[1]");
    // The default -1 shows that the key reads as missing; a value cut to 32 bits would come out as
    // some other number.
    EXPECT_EQ(store_.GetInt("coin", -1), -1);
    EXPECT_EQ(store_.All().size(), 2u);
    EXPECT_TRUE(DamagedFiles().empty());
    EXPECT_TRUE(store_.SaveTrouble().empty()) << store_.SaveTrouble();
    ASSERT_EQ(capture.Lines().size(), 1u);
    EXPECT_EQ(capture.Lines()[0].rfind("settings: warning: ", 0), 0u) << capture.Lines()[0];
    EXPECT_NE(capture.Lines()[0].find(c.says), std::string::npos) << capture.Lines()[0];
    // Writing the key again replaces the odd value for good.
    store_.SetInt("coin", 3);
    // Log lines from this reopening are not counted: under "zzz" the odd row is still in the file,
    // since only "coin" was rewritten.
    Reopen();
    EXPECT_EQ(store_.GetInt("coin"), 3);
    store_.Close();
  }
}

// The journal deleted while the game runs (a cleaning tool): the next write folds what it held
// into the file and starts a new one, so a kill after that loses nothing. Killed here means: the
// files as they are on disk, copied while the store is still open, read by a fresh store.
TEST_F(SettingsStoreTest, AJournalDeletedWhileRunningLosesNothing) {
  ASSERT_TRUE(store_.Open(dir_));
  for (int i = 0; i < 10; ++i) store_.SetInt("before" + std::to_string(i), i);
  Log::Capture log;
  // On POSIX systems a deleted file lives on for those who have it open, so writes could keep
  // succeeding into a journal that no later process can find.
  ASSERT_TRUE(fs::remove(WithSuffix(File(), "-wal")));
  store_.SetInt("levelNumber", 9);
  store_.SetString("after", "kept");
  EXPECT_TRUE(fs::exists(WithSuffix(File(), "-wal"))) << "a new journal";
  // Two writes follow the deletion but only one line appears: the second already finds the new
  // journal.
  ASSERT_EQ(log.Lines().size(), 1u) << ::testing::PrintToString(log.Lines());
  EXPECT_NE(log.Lines()[0].find("-wal was removed while the game ran"), std::string::npos)
      << log.Lines()[0];

  const fs::path copy = dir_ / "copy";
  fs::create_directories(copy);
  // The -shm is not copied, because SQLite rebuilds it from the WAL when the copy is opened.
  for (const char* suffix : {"", "-wal"})
    if (fs::exists(WithSuffix(File(), suffix)))
      fs::copy_file(WithSuffix(File(), suffix), WithSuffix(copy / "settings.db", suffix));
  SettingsStore found;
  ASSERT_TRUE(found.Open(copy));
  for (int i = 0; i < 10; ++i) EXPECT_EQ(found.GetInt("before" + std::to_string(i), -1), i);
  EXPECT_EQ(found.GetInt("levelNumber"), 9);
  EXPECT_EQ(found.GetString("after"), "kept");
  // The running store goes on as before.
  store_.SetInt("later", 1);
  Reopen();
  EXPECT_EQ(store_.GetInt("later"), 1);
  EXPECT_EQ(store_.GetInt("before3"), 3);
}

TEST_F(SettingsStoreTest, RepeatedDamageKeepsEveryDamagedFile) {
  fs::create_directories(dir_);
  for (const char* bytes : {"first bad file", "second bad file"}) {
    // On the second pass the store is still open on the fresh file from the first, and must let go
    // of it before it is overwritten.
    store_.Close();
    Spit(File(), std::string(bytes) + std::string(4000, '!'));
    ASSERT_TRUE(store_.Open(dir_));
  }
  const auto damaged = DamagedFiles();
  // The two moves follow each other closely, so their names must differ even then, or the second
  // would replace the first.
  ASSERT_EQ(damaged.size(), 2u);
  std::vector<std::string> heads;
  for (const auto& p : damaged) heads.push_back(Slurp(p).substr(0, 6));
  std::sort(heads.begin(), heads.end());
  EXPECT_EQ(heads, (std::vector<std::string>{"first ", "second"}));
}

// The child streams writes and reports each one through a pipe before and after it; a
// message of a few bytes is written whole or not at all, so the last one read is the truth.
// Writes that belong together reach the file as one transaction: a process killed at any point
// inside a Together leaves none of its writes, one killed after it all of them; nested ones
// commit with the outermost, and each Together counts as one write reaching the file.
TEST_F(SettingsStoreTest, WritesMadeTogetherReachTheFileAllOrNone) {
  struct Case {
    const char* name;
    int killAt;  // the step of the child's writes the kill comes at: 4 is after the Together
    bool kept;
  };
  for (const Case c : {Case{"killed before the first", 0, false}, Case{"after one", 1, false},
                       Case{"after the nested pair", 2, false}, Case{"before the end", 3, false},
                       Case{"after the end", 4, true}}) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir_);
    {
      SettingsStore seed;
      ASSERT_TRUE(seed.Open(dir_));
      seed.SetInt("coin", 5);
    }
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      SettingsStore s;
      if (!s.Open(dir_)) _exit(3);
      int made = 0;
      const auto step = [&] {
        if (made++ == c.killAt) raise(SIGKILL);
      };
      {
        SettingsStore::Together together(s);
        step();
        s.SetInt("coin", 7);
        step();
        {
          SettingsStore::Together inner(s);
          s.SetInt("Day0", 1);
          s.SetString("LastSignDay", "2031-01-02");
        }
        step();
        s.DeleteKey("GiftReadyNum");
        step();
      }
      step();
      _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status)) << "exited with " << WEXITSTATUS(status);
    Reopen();
    EXPECT_EQ(store_.GetInt("coin"), c.kept ? 7 : 5);
    EXPECT_EQ(store_.HasKey("Day0"), c.kept);
    EXPECT_EQ(store_.HasKey("LastSignDay"), c.kept);
    store_.Close();
  }
}

// A write the file cannot take is reported and leaves the stored value as it was: a bind that
// fails leaves its parameter NULL, and a NULL stored is read back as a float, not the text.
TEST_F(SettingsStoreTest, AValueTheFileCannotTakeIsReportedAndTheOldOneKept) {
  ASSERT_TRUE(store_.Open(dir_));
  store_.SetString("LevelDataJsonKey", "[]");
  const unsigned long long before = store_.WriteCount();
  Log::Capture log;
  const std::string huge(static_cast<size_t>(SettingsStore::kMaxValueBytes) + 1, 'x');
  store_.SetString("LevelDataJsonKey", huge);
  EXPECT_EQ(store_.GetString("LevelDataJsonKey"), huge) << "memory keeps the new value";
  EXPECT_EQ(store_.WriteCount(), before);
  ASSERT_FALSE(log.Lines().empty());
  EXPECT_NE(log.Lines()[0].find("cannot write 'LevelDataJsonKey'"), std::string::npos)
      << log.Lines()[0];
  EXPECT_FALSE(store_.SaveTrouble().empty());
  // The next write that fits is written, and the statement carries no leftover binding.
  store_.SetInt("coin", 3);
  EXPECT_EQ(store_.WriteCount(), before + 1);
  Reopen();
  EXPECT_EQ(store_.GetString("LevelDataJsonKey", "<none>"), "[]");
  EXPECT_EQ(store_.GetInt("coin"), 3);
}

// A store reached through a symbolic link keeps its journal beside the real file: looked for
// beside the link, every write took it for deleted and reconnected.
TEST_F(SettingsStoreTest, AStoreThroughASymbolicLinkWritesQuietly) {
  const fs::path real = dir_ / "real";
  fs::create_directories(real);
  {
    SettingsStore s;
    ASSERT_TRUE(s.Open(real));
    s.SetInt("coin", 1);
  }
  const fs::path linked = dir_ / "linked";
  fs::create_directories(linked);
  fs::create_symlink(real / "settings.db", linked / "settings.db");
  Log::Capture log;
  SettingsStore s;
  ASSERT_TRUE(s.Open(linked));
  for (int i = 0; i < 20; ++i) s.SetInt("coin", i);
  EXPECT_TRUE(log.Lines().empty()) << log.Lines()[0];
  EXPECT_TRUE(fs::is_symlink(linked / "settings.db")) << "the link itself stays";
  s.Close();
  SettingsStore again;
  ASSERT_TRUE(again.Open(real));
  EXPECT_EQ(again.GetInt("coin"), 19);
}

// The child streams writes and reports each one through a pipe before and after it; a
// message of a few bytes is written whole or not at all, so the last one read is the truth.
struct Report {
  // The index of the key being written, or -1 in the single message that says the store is open.
  int32_t key;
  int32_t round;
  int32_t done;  // 0: about to write, 1: the write returned
};

constexpr int kKillKeys = 24;

std::string KillKey(int i) {
  return "key" + std::to_string(i);
}

// Even keys hold ints, odd keys texts (of varying length), so both kinds of write are killed.
void KillWrite(SettingsStore& s, int i, int round) {
  if (i % 2 == 0) {
    s.SetInt(KillKey(i), round);
  } else {
    // The length depends on the round, so a text mixed from two writes can be recognised: round 7
    // is "7" and seven dots, round 301 is "301" and one dot.
    s.SetString(KillKey(i),
                std::to_string(round) + std::string(static_cast<size_t>(round % 300), '.'));
  }
}

// Gives the round a key holds, nothing if the key is absent, and -2 if the text's dots do not fit
// its number. Rounds start at 0, so -2 can never pass for an old or new value. stoi stops at the
// first dot, and throws if no number comes first.
std::optional<int> KillRead(const SettingsStore& s, int i) {
  if (!s.HasKey(KillKey(i))) return std::nullopt;
  if (i % 2 == 0) return s.GetInt(KillKey(i), -1);
  const std::string text = s.GetString(KillKey(i), "-1");
  const int round = std::stoi(text);
  if (text != std::to_string(round) + std::string(static_cast<size_t>(round % 300), '.')) return -2;
  return round;
}

// Runs in the forked child and must never return into the test runner. _exit skips destructors and
// the flushing of buffers inherited from the parent, and its codes tell the parent's assertion
// what went wrong: 2 for opening, 3 for the pipe, 4 for never having been killed.
[[noreturn]] void KillChild(const fs::path& dir, int writeFd, int firstRound) {
  Log::SetStderr(false);
  SettingsStore s;
  if (!s.Open(dir)) _exit(2);
  const Report opened{-1, 0, 0};
  if (write(writeFd, &opened, sizeof opened) != sizeof opened) _exit(3);
  for (int round = firstRound; round < firstRound + 1000000; ++round) {
    for (int i = 0; i < kKillKeys; ++i) {
      // The order carries the proof: a report with done 0 and no answer means the write may or may
      // not have landed, and one with done 1 means it must be found.
      Report r{i, round, 0};
      if (write(writeFd, &r, sizeof r) != sizeof r) _exit(3);
      KillWrite(s, i, round);
      r.done = 1;
      if (write(writeFd, &r, sizeof r) != sizeof r) _exit(3);
    }
  }
  _exit(4);
}

TEST_F(SettingsStoreTest, KillingTheProcessMidWriteLeavesOldOrNewValues) {
  constexpr int kKills = 30;
  std::mt19937 rng(20240307);
  // Carried from one kill to the next, since every child continues on the same database; an empty
  // entry is a key not yet written.
  std::vector<std::optional<int>> model(kKillKeys);  // what each key holds on disk
  // Each child starts past every round reported so far, so the old and the new value of a key are
  // never equal.
  int nextRound = 0;
  int killsMidWrite = 0;
  int totalWrites = 0;

  for (int kill = 0; kill < kKills; ++kill) {
    SCOPED_TRACE("kill " + std::to_string(kill));
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(fds[0]);
      KillChild(dir_, fds[1], nextRound);
    }
    // The parent has to close its own write end, or the reading loop below would wait forever
    // instead of seeing the end of the pipe once the child is dead.
    close(fds[1]);
    // Every other kill counts from the moment the child has opened the store, so that a slow
    // machine still kills in the stream of writes; the others may land while it is opening.
    std::vector<Report> reports;
    if (kill % 2 == 1) {
      Report opened{};
      ASSERT_EQ(read(fds[0], &opened, sizeof opened), static_cast<ssize_t>(sizeof opened));
      reports.push_back(opened);
    }
    std::this_thread::sleep_for(std::chrono::microseconds(rng() % 12000));
    // The loop variable hides the system call's name, hence the leading ::.
    ASSERT_EQ(::kill(pid, SIGKILL), 0);
    int status = 0;
    // Reading starts only once the child is gone, so the reports are final. If the pipe fills up
    // before that, the child merely waits in write until it is killed.
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status)) << "child exited on its own with " << WEXITSTATUS(status);

    bool pending = false;  // a write was started and not seen to return
    Report inFlight{};
    auto expected = model;
    Report next{};
    ssize_t n;
    while ((n = read(fds[0], &next, sizeof next)) == sizeof next) reports.push_back(next);
    // Zero is the end of the pipe; a report cut short would give a positive count smaller than the
    // struct.
    ASSERT_EQ(n, 0);
    close(fds[0]);
    for (const Report& r : reports) {
      if (r.key < 0) continue;  // the child's "opened"
      // Rounds only announced count too, since their write may have landed. If the last report is
      // for round 12, the next child starts at 13.
      nextRound = std::max(nextRound, r.round + 1);
      if (r.done) {
        expected[static_cast<size_t>(r.key)] = r.round;
        pending = false;
        ++totalWrites;
      } else {
        pending = true;
        inFlight = r;
      }
    }
    if (pending) ++killsMidWrite;

    Log::Capture capture;
    ASSERT_TRUE(store_.Open(dir_));
    // Recovering after a kill is ordinary work for the store: it must not be logged or treated as
    // damage.
    EXPECT_TRUE(capture.Lines().empty()) << capture.Lines()[0];
    EXPECT_TRUE(DamagedFiles().empty());
    for (int i = 0; i < kKillKeys; ++i) {
      const auto actual = KillRead(store_, i);
      // Only the key being written has two acceptable values. If it held 6 and round 7 was in
      // flight, 6 and 7 both pass; any other key must hold its last finished write.
      if (pending && inFlight.key == i) {
        EXPECT_TRUE(actual == expected[static_cast<size_t>(i)] || actual == inFlight.round)
            << KillKey(i) << " holds " << actual.value_or(-1) << ", neither the old value "
            << expected[static_cast<size_t>(i)].value_or(-1) << " nor the new " << inFlight.round;
      } else {
        EXPECT_EQ(actual, expected[static_cast<size_t>(i)]) << KillKey(i);
      }
      // Takes what was found, not what was expected, because only the file tells whether the write
      // in flight landed.
      model[static_cast<size_t>(i)] = actual;
    }
    // Catches entries under keys that the loop above does not look at.
    EXPECT_EQ(store_.All().size(),
              static_cast<size_t>(std::count_if(model.begin(), model.end(),
                                                [](auto& v) { return v.has_value(); })));
    // Closed before the next fork, because an SQLite connection must not be carried into a child
    // process.
    store_.Close();
  }
  // Guards against a test that passes without killing anything mid-write.
  EXPECT_GT(totalWrites, kKills);
  // Integer division makes this at least 7 of the 30 kills.
  EXPECT_GE(killsMidWrite, kKills / 4);
}

}  // namespace
}  // namespace brimble
