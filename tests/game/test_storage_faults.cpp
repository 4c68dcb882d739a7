// The storage around the game failing: a data folder that cannot be written, a store file that is
// read-only, a disk that fills up before or during play. Each time the player is told once, on
// screen and in their language, that progress cannot be saved; play goes on with the progress
// already stored, which is shown and never damaged.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/files/Log.h"
#include "engine/files/SettingsStore.h"
#include "tests/read_all.h"

namespace brimble {
namespace {

namespace fs = std::filesystem;
using test::ReadAll;

class StorageFaults : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("brimble-storage-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    // The player's unprivileged account must reach the scripts beside the data folder.
    fs::permissions(dir_, fs::perms::all);
    Log::SetStderr(false);
  }
  void TearDown() override {
    Log::SetStderr(true);
    fs::remove_all(dir_);
  }
  fs::path Write(const std::string& name, const std::string& text) {
    std::ofstream(dir_ / name) << text;
    fs::permissions(dir_ / name, fs::perms::all);
    return dir_ / name;
  }
  fs::path dir_;
};

// The stored progress of an earlier run.
void StoreProgress(const fs::path& data) {
  SettingsStore s;
  ASSERT_TRUE(s.Open(data));
  s.SetInt("levelNumber", 3);
  s.SetString("LevelDataJsonKey", "[]");  // rebuilt by the game when it can write
}

TEST_F(StorageFaults, ThePlayerIsToldOnceAndTheStoredProgressStaysShownAndWhole) {
  // Tests run as root, who may write anywhere: the unwritable cases run the game as "nobody".
  const std::string nobody = "setpriv --reuid=65534 --regid=65534 --clear-groups ";
  // A small file-size limit is a full disk to the game; the signal it would raise is ignored, as
  // a full disk raises none.
  const std::string full = "trap '' XFSZ; exec prlimit --fsize=";
  const struct {
    const char* name;
    std::string prefix;  // what runs the game
    std::function<void(const fs::path&)> spoil;
    const char* lang;
    const char* notice;
    bool fileUnchanged;  // the store file stays byte for byte as it was
    const char* says;    // what the log says went wrong
  } cases[] = {
      {"unwritable folder", nobody,
       [](const fs::path& d) {
         fs::permissions(d, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                fs::perms::others_read | fs::perms::others_exec);
       },
       "en", "Progress can't be saved right now. What you saved before is safe: play on.", true,
       "the stored settings are read, and changes are kept in memory only"},
      {"read-only store", nobody, [](const fs::path& d) { fs::permissions(d, fs::perms::all); },
       "zh", "现在没法保存进度。已经保存的进度都还在，放心玩吧。", true,
       "settings.db is read-only; changes are kept in memory only"},
      // A lock file the player cannot even read (another user's): without the lock another copy
      // could share the store, so it is only read, though the store itself could be written.
      {"a lock file no one else can read", nobody,
       [](const fs::path& d) {
         fs::permissions(d, fs::perms::all);
         fs::permissions(d / "settings.db", fs::perms::all);
         std::ofstream(d / "brimble.lock") << "1\n";
         fs::permissions(d / "brimble.lock", fs::perms::owner_read | fs::perms::owner_write);
       },
       "en", "Progress can't be saved right now. What you saved before is safe: play on.", true,
       "cannot be kept to this copy of the game, so its settings are only read"},
      {"full disk at start", full + "20000 ", [](const fs::path&) {}, "en",
       "Progress can't be saved right now. What you saved before is safe: play on.", true,
       "disk I/O error; the stored settings are read"},
      {"disk filling during play", full + "40000 ", [](const fs::path&) {}, "zh",
       "现在没法保存进度。已经保存的进度都还在，放心玩吧。", false,
       "changes are kept in memory until writing works again"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path data = dir_ / "data";
    fs::remove_all(data);
    StoreProgress(data);
    c.spoil(data);
    const std::string before = ReadAll(data / "settings.db");
    const fs::path script = Write(
        "play.txt", std::string("frames 3\nexpect visible SaveBanner\nexpect text SaveBanner == ") +
                        c.notice +
                        "\nexpect setting levelNumber == 3\ntap QStartBtn\nwait 1\n"
                        "wait 6\nexpect hidden SaveBanner\n");
    const std::string cmd = c.prefix + "env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '" +
                            BRIMBLE_BINARY + "' --verbose --headless --screen 360x640 --lang " +
                            c.lang + " --data-dir '" + data.string() + "' --script '" +
                            script.string() + "' 2>'" + (dir_ / "err.txt").string() + "'";
    const int status = std::system(("sh -c \"" + cmd + "\"").c_str());
    const std::string err = ReadAll(dir_ / "err.txt");
    ASSERT_TRUE(WIFEXITED(status)) << err;
    EXPECT_EQ(WEXITSTATUS(status), 0) << err;
    // Told once, whatever the number of failed writes.
    size_t shown = 0;
    for (size_t at = err.find("SaveNotice: shown"); at != std::string::npos;
         at = err.find("SaveNotice: shown", at + 1))
      ++shown;
    EXPECT_EQ(shown, 1u) << err;
    EXPECT_NE(err.find(c.says), std::string::npos) << err;

    // The progress is all there, and the file was not damaged or set aside.
    if (c.fileUnchanged) {
      EXPECT_TRUE(ReadAll(data / "settings.db") == before);
    }
    fs::permissions(data, fs::perms::all);
    SettingsStore s;
    Log::Capture log;
    ASSERT_TRUE(s.Open(data));
    EXPECT_EQ(s.GetInt("levelNumber"), 3);
    for (const auto& e : fs::directory_iterator(data))
      EXPECT_EQ(e.path().filename().string().find("damaged"), std::string::npos) << e.path();
    for (const auto& l : log.Lines()) ADD_FAILURE() << l;
  }
}

// A store left by a newer version of the game (a downgrade, two versions on one data folder) is
// never written over: it is read as it stands, the player is told that the newer version keeps
// their progress, and the file stays as it was. A really damaged store is set aside, and the
// player is told that too instead of meeting level 1 without a word.
TEST_F(StorageFaults, ANewerStoreIsKeptAndADamagedOneSetAsideWithTheirNotices) {
  const struct {
    const char* name;
    std::function<void(const fs::path&)> spoil;
    const char* lang;
    const char* notice;
    int level;  // the stored level the run sees (1: a fresh store's, with none stored)
    bool fileUnchanged;
    const char* says;
  } cases[] = {
      {"newer store",
       [](const fs::path& d) {
         sqlite3* db = nullptr;
         ASSERT_EQ(sqlite3_open((d / "settings.db").c_str(), &db), SQLITE_OK);
         ASSERT_EQ(sqlite3_exec(db, "PRAGMA user_version=2", nullptr, nullptr, nullptr), SQLITE_OK);
         sqlite3_close(db);
       },
       "en", "Your progress is kept by a newer version of Brimble. Play on: nothing is saved here.",
       3, true, "was written by a newer version of the game (version 2)"},
      {"newer store in Chinese",
       [](const fs::path& d) {
         sqlite3* db = nullptr;
         ASSERT_EQ(sqlite3_open((d / "settings.db").c_str(), &db), SQLITE_OK);
         ASSERT_EQ(sqlite3_exec(db, "PRAGMA user_version=7", nullptr, nullptr, nullptr), SQLITE_OK);
         sqlite3_close(db);
       },
       "zh", "你的进度由新版本的 Brimble 保管着。可以接着玩，但这里不会保存。", 3, true,
       "(version 7)"},
      {"damaged store", [](const fs::path& d) { std::ofstream(d / "settings.db") << "not a store"; },
       "en", "Your saved progress was damaged. It is kept aside, and the game starts afresh.", 1,
       false, "is damaged"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path data = dir_ / "data";
    fs::remove_all(data);
    StoreProgress(data);
    c.spoil(data);
    const std::string before = ReadAll(data / "settings.db");
    const fs::path script = Write(
        "play.txt", std::string("frames 3\nexpect visible SaveBanner\nexpect text SaveBanner == ") +
                        c.notice +
                        (c.level > 1 ? "\nexpect setting levelNumber == " + std::to_string(c.level)
                                     : std::string()) +
                        "\ntap QStartBtn\nwait 1\nwait 6\nexpect hidden SaveBanner\n");
    const std::string cmd = "env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '" +
                            std::string(BRIMBLE_BINARY) +
                            "' --verbose --headless --screen 360x640 --lang " + c.lang +
                            " --data-dir '" + data.string() + "' --script '" +
                            script.string() + "' 2>'" + (dir_ / "err.txt").string() + "'";
    const int status = std::system(cmd.c_str());
    const std::string err = ReadAll(dir_ / "err.txt");
    ASSERT_TRUE(WIFEXITED(status)) << err;
    EXPECT_EQ(WEXITSTATUS(status), 0) << err;
    EXPECT_NE(err.find("SaveNotice: shown"), std::string::npos) << err;
    EXPECT_NE(err.find(c.says), std::string::npos) << err;
    if (c.fileUnchanged) {
      EXPECT_TRUE(ReadAll(data / "settings.db") == before);
      EXPECT_TRUE(!fs::exists(data / "settings.db-wal") || fs::file_size(data / "settings.db-wal") == 0)
          << "nothing written through the journal either";
    }
    size_t aside = 0;
    for (const auto& e : fs::directory_iterator(data))
      aside += e.path().filename().string().find("damaged") != std::string::npos;
    EXPECT_EQ(aside, c.fileUnchanged ? 0u : 1u);
  }
}

}  // namespace
}  // namespace brimble
