// The settings store on SQLite: one table of key -> value in WAL mode, mirrored in memory.
#include "engine/files/SettingsStore.h"

#include <sqlite3.h>

#include <charconv>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <ctime>
#include <limits>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>

#include "engine/core/FloatText.h"
#include "engine/files/Log.h"

namespace brimble {
namespace {

constexpr std::string_view kModule = "settings";
constexpr const char* kFileName = "settings.db";
constexpr int kSchemaVersion = 1;

// No declared type on `value`, so SQLite keeps each value as it was bound: INTEGER for ints,
// REAL for floats, TEXT for texts. The type is the stored value's own, with no second column to
// disagree with it. The text is compared verbatim with what a file holds to recognise our schema.
constexpr const char* kCreateTable =
    "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID";

bool IsDamage(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

std::string Quoted(std::string_view key) {
  std::string s;
  s.reserve(key.size() + 2);
  s.append("'").append(key).append("'");
  return s;
}

std::string Timestamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
  return buf;
}

std::filesystem::path WithSuffix(const std::filesystem::path& p, std::string_view suffix) {
  std::filesystem::path out = p;
  out += std::string(suffix);
  return out;
}

// The double a reader expects for a float: 0.1f becomes 0.1 rather than 0.10000000149011612,
// by going through the float's shortest decimal form, which reads back as the same float.
double ForJson(float f) {
  if (!std::isfinite(f)) return f;
  return std::strtod(FloatToText(f).c_str(), nullptr);
}

// A path as a file: URI wants it, with the characters that would end or escape it encoded.
std::string UriPath(const std::filesystem::path& p) {
  std::string out;
  for (char c : p.string()) {
    if (c == '%' || c == '?' || c == '#') {
      static constexpr char kHex[] = "0123456789ABCDEF";
      out += '%';
      out += kHex[(static_cast<unsigned char>(c) >> 4) & 15];
      out += kHex[static_cast<unsigned char>(c) & 15];
    } else {
      out += c;
    }
  }
  return out;
}

// Runs a statement that yields at most one interesting row and returns its first column as text.
int QueryText(sqlite3* db, const char* sql, std::string& out) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
  if (rc == SQLITE_OK) {
    rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
      const auto* text = sqlite3_column_text(stmt, 0);
      out.assign(text ? reinterpret_cast<const char*>(text) : "",
                 static_cast<std::size_t>(sqlite3_column_bytes(stmt, 0)));
      rc = SQLITE_OK;
    } else if (rc == SQLITE_DONE) {
      out.clear();
      rc = SQLITE_OK;
    }
  }
  sqlite3_finalize(stmt);
  return rc;
}

}  // namespace

SettingsStore& SettingsStore::Get() {
  static SettingsStore store;
  return store;
}

// Folding the WAL back into the database file syncs the file to disk, which can take
// milliseconds; done inside a write it would stall a frame. The main connection never
// checkpoints on its own: this thread does, with its own connection, after every batch of writes
// and every few seconds. A passive checkpoint never blocks the writer, and a kill in the middle of
// one leaves the WAL and the file consistent.
class SettingsStore::Checkpointer {
 public:
  explicit Checkpointer(const std::filesystem::path& file) {
    if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
      sqlite3_close_v2(db_);
      db_ = nullptr;
      return;
    }
    sqlite3_busy_timeout(db_, 50);
    sqlite3_exec(db_, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    thread_ = std::thread([this] { Loop(); });
  }
  ~Checkpointer() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable()) thread_.join();
    sqlite3_close_v2(db_);
  }
  bool Running() const { return db_ != nullptr; }
  void Wrote() {
    if (++writes_ % kBatch != 0) return;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      due_ = true;
    }
    wake_.notify_one();
  }

 private:
  static constexpr int kBatch = 64;
  void Loop() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (!stop_) {
      wake_.wait_for(lock, std::chrono::seconds(3), [this] { return stop_ || due_; });
      if (stop_) break;
      due_ = false;
      lock.unlock();
      sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
      lock.lock();
    }
  }
  sqlite3* db_ = nullptr;
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stop_ = false;
  bool due_ = false;
  int writes_ = 0;
};

SettingsStore::SettingsStore() = default;

SettingsStore::~SettingsStore() {
  Reset();
}

bool SettingsStore::Open(const std::filesystem::path& dataDir, bool readOnly) {
  Reset();
  warnedMemoryOnly_ = false;
  trouble_.clear();
  writeFailing_ = false;
  newer_ = false;
  setAside_.clear();
  std::error_code ec;
  std::filesystem::create_directories(dataDir, ec);
  if (ec) {
    Log::Error(kModule, "cannot create the data folder " + dataDir.string() + ": " + ec.message());
    trouble_ = "the data folder " + dataDir.string() + " cannot be made";
    return false;
  }
  file_ = dataDir / kFileName;
  // A linked store is used where it really is: SQLite keeps the journal beside the real file,
  // and a journal looked for beside the link would seem deleted at every write.
  if (std::filesystem::is_symlink(file_, ec)) {
    const std::filesystem::path real = std::filesystem::weakly_canonical(file_, ec);
    if (!ec) file_ = real;
  }
  std::string why = "another copy of the game may be using it";
  Check check = readOnly ? Check::kFailed : OpenAndLoad(why, Mode::kWrite);
  if (check == Check::kDamaged) {
    MoveAside(why);
    if (!std::filesystem::exists(file_)) check = OpenAndLoad(why, Mode::kWrite);
  }
  if (check != Check::kOk) {
    // What cannot be written may still be read: the progress already stored is shown, and
    // changes live in memory only, never over it.
    const std::filesystem::path file = file_;
    Reset();
    file_ = file;
    std::string readWhy;
    bool read = std::filesystem::exists(file_, ec) &&
                (OpenAndLoad(readWhy, Mode::kRead) == Check::kOk ||
                 (CloseConnection(), OpenAndLoad(readWhy, Mode::kReadAsIs) == Check::kOk));
    std::map<std::string, Value, std::less<>> kept;
    if (read) kept.swap(cache_);
    Reset();
    cache_.swap(kept);
    trouble_ = file.string() + (check == Check::kNewer ? " is kept as it is: " + why
                                                       : " cannot be written (" + why + ")");
    Log::Error(kModule, "cannot open " + file.string() + ": " + why +
                            (read ? "; the stored settings are read, and changes are kept in "
                                    "memory only"
                                  : "; settings are kept in memory only"));
    return false;
  }
  // A file the system will not let us write opens all the same, read-only.
  if (sqlite3_db_readonly(db_, "main") == 1) {
    trouble_ = file_.string() + " is read-only";
    Log::Error(kModule, trouble_ + "; changes are kept in memory only");
  }
#ifndef __EMSCRIPTEN__  // a browser page has one thread: SQLite keeps its own checkpoints there
  checkpointer_ = std::make_unique<Checkpointer>(file_);
  // Without the helper thread the main connection keeps SQLite's own checkpoints.
  if (checkpointer_->Running()) sqlite3_wal_autocheckpoint(db_, 0);
#endif
  return true;
}

void SettingsStore::Close() {
  Reset();
  warnedMemoryOnly_ = false;
  writeFailing_ = false;
  newer_ = false;
  setAside_.clear();
  trouble_.clear();
}

SettingsStore::Check SettingsStore::OpenAndLoad(std::string& why, Mode mode) {
  cache_.clear();
  std::error_code ec;
  const bool hadWal = std::filesystem::exists(WithSuffix(file_, "-wal"), ec);
  const auto damaged = [&](std::string reason) {
    // SQLite's integrity report puts a newline after its heading: one log line reads better.
    for (size_t at = reason.find('\n'); at != std::string::npos; at = reason.find('\n', at))
      reason.replace(at, 1, " ");
    why = std::move(reason);
    // Keep a damaged file as it was found: on close SQLite would otherwise checkpoint the WAL
    // it found into it, or delete that WAL.
    if (hadWal) sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    return Check::kDamaged;
  };
  const auto fail = [&](int rc, std::string_view what) {
    std::string reason(what);
    reason.append(": ").append(db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc));
    if (IsDamage(rc)) return damaged(std::move(reason));
    why = std::move(reason);
    return Check::kFailed;
  };

  // SQLite takes a database file of zero bytes for a new one and deletes the WAL beside it, which
  // may hold everything the player earned (a file truncated by a tool or a full disk). Such a
  // pair is kept aside as found instead.
  if (mode == Mode::kWrite && hadWal && std::filesystem::file_size(file_, ec) == 0 && !ec &&
      std::filesystem::file_size(WithSuffix(file_, "-wal"), ec) > 0 && !ec) {
    why = "an empty file with a journal beside it";
    return Check::kDamaged;
  }

  // Read-only, the file is read through its WAL where SQLite can; where the folder cannot be
  // written it may not even map the WAL's index, and the file is then read as it stands.
  const bool readOnly = mode != Mode::kWrite;
  const std::string uri = "file:" + UriPath(file_) +
                          (mode == Mode::kReadAsIs ? "?mode=ro&immutable=1" : "?mode=ro");
  int rc = readOnly ? sqlite3_open_v2(uri.c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI,
                                      nullptr)
                    : sqlite3_open_v2(file_.c_str(), &db_,
                                      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) return fail(rc, "open");
  // Another copy of the game holding the file briefly must not look like damage.
  sqlite3_busy_timeout(db_, 2000);

  // Everything up to loading only reads, so a file found damaged is moved aside untouched.
  std::string check;
  rc = QueryText(db_, "PRAGMA quick_check", check);
  if (rc != SQLITE_OK) return fail(rc, "checking");
  if (check != "ok") return damaged("quick_check: " + check);

  // Our schema is exactly one table, with the text we created it with, at our version.
  sqlite3_stmt* stmt = nullptr;
  rc = sqlite3_prepare_v2(db_, "SELECT sql FROM sqlite_schema", -1, &stmt, nullptr);
  if (rc != SQLITE_OK) return fail(rc, "reading the schema");
  int objects = 0;
  bool ours = false;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    ++objects;
    const auto* sql = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    ours = sql != nullptr && std::string_view(sql) == kCreateTable;
  }
  sqlite3_finalize(stmt);
  if (rc != SQLITE_DONE) return fail(rc, "reading the schema");
  const bool fresh = objects == 0;

  if (!fresh) {
    std::string version;
    rc = QueryText(db_, "PRAGMA user_version", version);
    if (rc != SQLITE_OK) return fail(rc, "reading the version");
    int number = 0;
    std::from_chars(version.data(), version.data() + version.size(), number);
    if (number > kSchemaVersion) {
      // A newer game's store (a downgrade, two versions sharing the folder) is the player's
      // progress in a form this version may not know: read where the table is ours, never
      // written, never set aside.
      newer_ = true;
      why = "it was written by a newer version of the game (version " + version + ")";
      if (mode == Mode::kWrite) {
        if (hadWal) sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        return Check::kNewer;
      }
      if (objects != 1 || !ours) return Check::kOk;
    } else if (objects != 1 || !ours || version != std::to_string(kSchemaVersion)) {
      return damaged("not a settings store (unexpected schema, version " + version + ")");
    }

    rc = sqlite3_prepare_v2(db_, "SELECT key, value FROM settings", -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return fail(rc, "reading");
    // One value of a kind the game never writes (another program's, a tampered file's) is
    // passed over with a warning: it reads as absent, and everything else the player earned
    // stays. The row is left in the file untouched until the game writes that key again.
    const auto skip = [&](const std::string& key, const char* what) {
      Log::Warn(kModule, Quoted(key) + " in " + file_.string() + " holds " + what +
                             ", which the game never writes; it is ignored");
    };
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
      std::string key(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)),
                      static_cast<std::size_t>(sqlite3_column_bytes(stmt, 0)));
      switch (sqlite3_column_type(stmt, 1)) {
        case SQLITE_INTEGER: {
          const sqlite3_int64 v = sqlite3_column_int64(stmt, 1);
          if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) {
            skip(key, "an integer beyond 32 bits");
            break;
          }
          cache_.emplace(std::move(key), static_cast<int>(v));
          break;
        }
        case SQLITE_FLOAT:
          cache_.emplace(std::move(key), static_cast<float>(sqlite3_column_double(stmt, 1)));
          break;
        case SQLITE_TEXT: {
          const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
          cache_.emplace(
              std::move(key),
              std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, 1))));
          break;
        }
        case SQLITE_NULL:
          // SQLite stores a NaN double as NULL, and NULL is only ever written that way.
          cache_.emplace(std::move(key), std::numeric_limits<float>::quiet_NaN());
          break;
        default:
          skip(key, "a blob");
          break;
      }
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) return fail(rc, "reading");
  }
  if (readOnly) return Check::kOk;  // nothing is ever written through this connection

  // WAL: a commit appends to settings.db-wal and never rewrites pages in place, so a kill at any
  // moment leaves the last committed state, and readers (--dump-settings) never block the game.
  std::string journal;
  rc = QueryText(db_, "PRAGMA journal_mode=WAL", journal);
  if (rc != SQLITE_OK) return fail(rc, "setting the journal");
  if (journal != "wal")
    Log::Warn(kModule, file_.string() + " cannot use a WAL journal; using " + journal);

  // synchronous=NORMAL: in WAL mode a commit is written into the WAL file (the OS page cache)
  // before sqlite3_step returns, and the kernel keeps it whatever becomes of our process, so a
  // kill right after a Set returns loses nothing. What NORMAL gives up against FULL is only the
  // fsync per commit: after a power cut or an OS crash the last few writes may roll back (the file
  // is still consistent). FULL would cost a disk flush, often milliseconds, on every coin change;
  // the game writes on every change, so that cost would land on the frame.
  rc = sqlite3_exec(db_, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return fail(rc, "setting synchronous");

  if (fresh) {
    // A new (or empty) file. One transaction, so a kill while creating leaves an empty file,
    // which is simply created again next time.
    const std::string create = std::string("BEGIN; ") + kCreateTable +
                               "; PRAGMA user_version=" + std::to_string(kSchemaVersion) +
                               "; COMMIT";
    rc = sqlite3_exec(db_, create.c_str(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(rc, "creating the table");
  }

  // Set once everything is read, so that a longer value already in the file still loads.
  sqlite3_limit(db_, SQLITE_LIMIT_LENGTH, kMaxValueBytes);
  if (!Prepare()) return fail(sqlite3_errcode(db_), "preparing");
  return Check::kOk;
}

bool SettingsStore::Prepare() {
  const auto prep = [&](const char* sql, sqlite3_stmt** out) {
    return sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, out, nullptr) == SQLITE_OK;
  };
  return prep(
             "INSERT INTO settings(key, value) VALUES(?1, ?2) "
             "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
             &upsert_) &&
         prep("DELETE FROM settings WHERE key = ?1", &erase_) &&
         prep("DELETE FROM settings", &eraseAll_);
}

void SettingsStore::MoveAside(const std::string& why) {
  const std::filesystem::path file = file_;
  Reset();
  file_ = file;
  cache_.clear();

  const std::filesystem::path base = WithSuffix(file, ".damaged-" + Timestamp());
  std::filesystem::path target = base;
  for (int n = 2; std::filesystem::exists(target); ++n)
    target = WithSuffix(base, "-" + std::to_string(n));

  // The journal files go first: a fresh file must never meet the old WAL, which SQLite would
  // replay into it. Were we killed in between, the damaged file is simply found again next time.
  std::error_code ec;
  for (const char* suffix : {"-wal", "-shm", "-journal"}) {
    const auto from = WithSuffix(file, suffix);
    if (std::filesystem::exists(from, ec))
      std::filesystem::rename(from, WithSuffix(target, suffix), ec);
  }
  std::filesystem::rename(file, target, ec);
  if (ec) {
    Log::Error(kModule, file.string() + " is damaged (" + why +
                            ") and cannot be moved aside: " + ec.message());
    return;
  }
  setAside_ = target;
  Log::Error(kModule, file.string() + " is damaged (" + why + "); kept as " + target.string() +
                          ", starting a fresh store");
}

void SettingsStore::CloseConnection() {
  checkpointer_.reset();  // joins its thread before the file goes
  sqlite3_finalize(upsert_);
  sqlite3_finalize(erase_);
  sqlite3_finalize(eraseAll_);
  upsert_ = erase_ = eraseAll_ = nullptr;
  sqlite3_close_v2(db_);  // an open transaction is rolled back: its writes were never kept
  db_ = nullptr;
  inTransaction_ = false;
}

void SettingsStore::Reset() {
  CloseConnection();
  file_.clear();
  cache_.clear();
}

void SettingsStore::WarnMemoryOnly() {
  if (warnedMemoryOnly_) return;
  warnedMemoryOnly_ = true;
  Log::Warn(kModule, "no settings file is open; changes are kept in memory only");
}

void SettingsStore::Failed(std::string_view what, std::string_view key, const char* why) {
  // A full disk fails every write until space is made: said once, not once a coin.
  if (!writeFailing_) {
    Log::Error(kModule, std::string("cannot ").append(what).append(" ").append(Quoted(key)) +
                            " in " + file_.string() + ": " + why +
                            "; changes are kept in memory until writing works again");
  }
  writeFailing_ = true;
  trouble_ = file_.string() + " cannot be written (" + why + ")";
  if (inTransaction_) transactionFailed_ = true;
}

void SettingsStore::Written() {
  ++writes_;
  if (writeFailing_) {
    writeFailing_ = false;
    Log::Line(std::string(kModule) + ": " + file_.string() + " is written again");
  }
  if (checkpointer_) checkpointer_->Wrote();
  if (onWritten_) onWritten_(writes_);
}

void SettingsStore::Run(sqlite3_stmt* stmt, std::string_view what, std::string_view key) {
  // Outside a Together each statement is its own transaction, committed when step returns.
  const int rc = sqlite3_step(stmt);
  if (rc != SQLITE_DONE) {
    Failed(what, key, sqlite3_errmsg(db_));
  } else if (!inTransaction_) {
    Written();
  }
  sqlite3_reset(stmt);
  sqlite3_clear_bindings(stmt);
}

void SettingsStore::Begin() {
  if (inTransaction_ || together_ == 0 || db_ == nullptr) return;
  KeepJournal();  // may open the file again: only ever between transactions
  if (db_ == nullptr) return;
  if (sqlite3_exec(db_, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK) {
    Failed("begin", "writes that belong together", sqlite3_errmsg(db_));
    return;
  }
  inTransaction_ = true;
  transactionFailed_ = false;
}

void SettingsStore::Commit() {
  if (!inTransaction_ || db_ == nullptr) return;
  inTransaction_ = false;
  // One failed write undoes the others: a reward never reaches the file without its mark.
  // SQLite may have rolled back already (a full disk): then there is nothing left to undo.
  if (!transactionFailed_ && sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK) {
    Written();
    return;
  }
  if (!transactionFailed_) Failed("commit", "writes that belong together", sqlite3_errmsg(db_));
  if (sqlite3_get_autocommit(db_) == 0) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
}

SettingsStore::Together::Together(SettingsStore& store) : store_(store) {
  ++store_.together_;
}

SettingsStore::Together::~Together() {
  if (--store_.together_ == 0) store_.Commit();
}

void SettingsStore::Write(std::string_view key, Value&& v) {
  if (db_ != nullptr) {
    if (together_ > 0)
      Begin();
    else
      KeepJournal();
  }
  auto it = cache_.find(key);
  if (it == cache_.end()) {
    it = cache_.emplace(std::string(key), std::move(v)).first;
  } else {
    it->second = std::move(v);
  }
  if (db_ == nullptr) {
    WarnMemoryOnly();
    return;
  }
  // Bound without copies: the key and the cached text outlive the statement's step. A bind that
  // fails (a text past the length limit) leaves its parameter NULL, which would be stored as the
  // key's value: the write is refused instead, and the file keeps what it had.
  int rc = sqlite3_bind_text(upsert_, 1, it->first.data(), static_cast<int>(it->first.size()),
                             SQLITE_STATIC);
  if (rc == SQLITE_OK) {
    if (const int* i = std::get_if<int>(&it->second)) {
      rc = sqlite3_bind_int(upsert_, 2, *i);
    } else if (const float* f = std::get_if<float>(&it->second)) {
      rc = sqlite3_bind_double(upsert_, 2, *f);
    } else {
      const auto& s = std::get<std::string>(it->second);
      // Past the limit SQLite refuses it; past an int's range the length could not be given.
      rc = s.size() > static_cast<size_t>(kMaxValueBytes)
               ? SQLITE_TOOBIG
               : sqlite3_bind_text(upsert_, 2, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
    }
  }
  if (rc != SQLITE_OK) {
    sqlite3_clear_bindings(upsert_);
    Failed("write", key, sqlite3_errstr(rc));
    return;
  }
  Run(upsert_, "write", key);
}

void SettingsStore::KeepJournal() {
  // The WAL holds every write since the last checkpoint. Deleted under a running game (a cleaning
  // tool, a user), SQLite goes on writing into the file that is gone, and a kill then loses all of
  // it. Found missing, everything is folded into the database file and the journal made anew.
  std::error_code ec;
  if (std::filesystem::exists(WithSuffix(file_, "-wal"), ec) || ec) return;
  if (sqlite3_db_readonly(db_, "main") == 1) return;  // read-only: it never had one to lose
  Log::Warn(kModule, file_.string() +
                         "-wal was removed while the game ran; its writes are put into the file "
                         "and the journal started again");
  checkpointer_.reset();  // its connection still holds the removed journal: it must go first
  sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
  std::map<std::string, Value, std::less<>> kept;
  kept.swap(cache_);
  CloseConnection();
  std::string why;
  if (OpenAndLoad(why, Mode::kWrite) != Check::kOk) {
    CloseConnection();
    trouble_ = file_.string() + " cannot be opened again (" + why + ")";
    Log::Error(kModule, trouble_ + "; changes are kept in memory only");
  }
  cache_.swap(kept);  // what the game holds is the truth, written or about to be
#ifndef __EMSCRIPTEN__
  if (db_) {
    checkpointer_ = std::make_unique<Checkpointer>(file_);
    if (checkpointer_->Running()) sqlite3_wal_autocheckpoint(db_, 0);
  }
#endif
}

bool SettingsStore::HasKey(std::string_view key) const {
  return cache_.find(key) != cache_.end();
}

const SettingsStore::Value* SettingsStore::Find(std::string_view key) const {
  const auto it = cache_.find(key);
  return it == cache_.end() ? nullptr : &it->second;
}

int SettingsStore::GetInt(std::string_view key, int def) const {
  const auto it = cache_.find(key);
  const int* v = it == cache_.end() ? nullptr : std::get_if<int>(&it->second);
  return v ? *v : def;
}

float SettingsStore::GetFloat(std::string_view key, float def) const {
  const auto it = cache_.find(key);
  const float* v = it == cache_.end() ? nullptr : std::get_if<float>(&it->second);
  return v ? *v : def;
}

std::string SettingsStore::GetString(std::string_view key, std::string_view def) const {
  const auto it = cache_.find(key);
  const std::string* v = it == cache_.end() ? nullptr : std::get_if<std::string>(&it->second);
  return v ? *v : std::string(def);
}

void SettingsStore::SetInt(std::string_view key, int v) {
  Write(key, Value(v));
}

void SettingsStore::SetFloat(std::string_view key, float v) {
  Write(key, Value(v));
}

void SettingsStore::SetString(std::string_view key, std::string_view v) {
  Write(key, Value(std::in_place_type<std::string>, v));
}

std::string SettingsStore::KeepAside(std::string_view base, std::string_view text) {
  for (int n = 1;; ++n) {
    std::string key(base);
    if (n > 1) key += "." + std::to_string(n);
    const auto it = cache_.find(key);
    if (it == cache_.end()) {
      SetString(key, text);
      return key;
    }
    if (const auto* kept = std::get_if<std::string>(&it->second); kept && *kept == text) return key;
  }
}

void SettingsStore::DeleteKey(std::string_view key) {
  const auto it = cache_.find(key);
  if (it != cache_.end()) cache_.erase(it);
  if (db_ == nullptr) {
    WarnMemoryOnly();
    return;
  }
  if (together_ > 0) Begin();
  if (db_ == nullptr) return;
  const int rc =
      sqlite3_bind_text(erase_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  if (rc != SQLITE_OK) {
    sqlite3_clear_bindings(erase_);
    Failed("delete", key, sqlite3_errstr(rc));
    return;
  }
  Run(erase_, "delete", key);
}

void SettingsStore::DeleteAll() {
  cache_.clear();
  if (db_ == nullptr) {
    WarnMemoryOnly();
    return;
  }
  if (together_ > 0) Begin();
  if (db_ == nullptr) return;
  Run(eraseAll_, "delete", "every key");
}

std::vector<std::pair<std::string, SettingsStore::Value>> SettingsStore::All() const {
  return {cache_.begin(), cache_.end()};
}

std::string SettingsStore::DumpJson() const {
  nlohmann::json out = nlohmann::json::object();  // a std::map: ordered by key, like cache_
  for (const auto& [key, value] : cache_) {
    if (const int* i = std::get_if<int>(&value)) {
      out[key] = *i;
    } else if (const float* f = std::get_if<float>(&value)) {
      out[key] = ForJson(*f);
    } else {
      out[key] = std::get<std::string>(value);
    }
  }
  // Texts are whatever the game stored; an invalid UTF-8 byte becomes U+FFFD instead of throwing.
  return out.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace brimble
