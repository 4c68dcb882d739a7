// The persistent key/value store of integers, floats and texts (progress, coins, switches): one
// SQLite database in the data folder. Reads come from memory; a write is on disk when it returns.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace brimble {

// Main thread only. Before Open (or after Close, or when Open failed) the store lives in memory:
// reads give defaults or what was written since, and writes reach no file (warned once each time).
class SettingsStore {
 public:
  using Value = std::variant<int, float, std::string>;

  static SettingsStore& Get();  // the process-wide store the game uses

  SettingsStore();  // tests and tools may keep their own stores; the game uses Get()
  ~SettingsStore();
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  // Opens or creates dataDir/settings.db (creating dataDir). A damaged file is moved aside to
  // settings.db.damaged-<time>, reported, and a fresh store started. A file of a newer version
  // of the game is read and never written (memory only, with SaveTrouble and Newer set). Replaces the memory contents
  // with the file's. False only when no store at all could be opened there (then memory only).
  // With `readOnly` the file is only read (as one that cannot be written is), for a folder another
  // copy of the game may be using unseen: SaveTrouble then says so.
  bool Open(const std::filesystem::path& dataDir, bool readOnly = false);
  void Close();                                   // back to memory only; contents dropped
  bool IsOpen() const { return db_ != nullptr; }  // whether writes go to a file
  // Why progress is not being saved, for the player to be told: the folder or file cannot be
  // written (the settings already stored are still read), or a write failed (a full disk).
  // Empty while every write reaches the file, and before any Open.
  const std::string& SaveTrouble() const { return trouble_; }
  const std::filesystem::path& File() const { return file_; }  // the open database file, or empty
  // The store was left by a newer version of the game: it is read, and kept as it is for that
  // version (SaveTrouble says so too). False after Close.
  bool Newer() const { return newer_; }
  // Where the damaged store this Open found was moved, or empty: the fresh store the player now
  // has started from nothing, which they must be told.
  const std::filesystem::path& SetAside() const { return setAside_; }

  // Reads never touch the disk. A key holding another type reads as the default.
  bool HasKey(std::string_view key) const;  // present, whatever its type
  int GetInt(std::string_view key, int def = 0) const;
  float GetFloat(std::string_view key, float def = 0.f) const;
  std::string GetString(std::string_view key, std::string_view def = "") const;
  // The value under `key` whatever its kind, or null when absent (for a reader that takes a value
  // of an unexpected kind in some safe form rather than as the default).
  const Value* Find(std::string_view key) const;

  // Each write replaces the key's value of any type and is its own transaction, on disk when it
  // returns: a kill of the process at any moment after that keeps it. Inside a Together the
  // writes reach the file together when the outermost Together ends, or none of them do. A value
  // the file cannot take (a text past kMaxValueBytes) is reported as a failed write: the file
  // keeps what it held and memory the new value.
  void SetInt(std::string_view key, int v);
  void SetFloat(std::string_view key, float v);
  void SetString(std::string_view key, std::string_view v);
  void DeleteKey(std::string_view key);  // absent keys are fine
  // Keeps `text` under `base`, or under "base.2", "base.3", ... when those hold other texts, so
  // that a later failure never overwrites what an earlier one kept; a text already kept under one
  // of them is not kept twice. Gives the key it is under.
  std::string KeepAside(std::string_view base, std::string_view text);
  void DeleteAll();

  // Writes that belong together (a reward and the mark that it was taken, a purchase and its
  // price): made while one of these is alive, they reach the file as one transaction when the
  // outermost one ends, so a kill at any moment keeps all of them or none. Nests; main thread.
  class Together {
   public:
    explicit Together(SettingsStore& store = Get());
    ~Together();
    Together(const Together&) = delete;
    Together& operator=(const Together&) = delete;

   private:
    SettingsStore& store_;
  };

  static constexpr int kMaxValueBytes = 32 << 20;  // no text the game writes comes near it

  // Called after each write (or Together) reaches the file, with WriteCount(): a test run that
  // must stop the game right after its Nth write (the kill test) sets it.
  void OnWritten(std::function<void(unsigned long long)> f) { onWritten_ = std::move(f); }

  std::vector<std::pair<std::string, Value>> All() const;  // every key and value, sorted by key
  // Writes (and deletes) sent to the file since the store was made: a platform that must copy
  // the file elsewhere to keep it (a browser's storage) copies it when this changes.
  unsigned long long WriteCount() const { return writes_; }
  std::string DumpJson() const;  // All() as one JSON object on one line: numbers and strings

 private:
  enum class Check { kOk, kDamaged, kFailed, kNewer };
  // kRead and kReadAsIs only load, for a file that cannot be written; kReadAsIs ignores the WAL.
  enum class Mode { kWrite, kRead, kReadAsIs };

  Check OpenAndLoad(std::string& why, Mode mode);
  void CloseConnection();
  void MoveAside(const std::string& why);
  bool Prepare();
  void Write(std::string_view key, Value&& v);
  void Run(sqlite3_stmt* stmt, std::string_view what, std::string_view key);
  void Failed(std::string_view what, std::string_view key, const char* why);
  void Written();
  void Begin();   // the first write inside a Together opens the transaction
  void Commit();  // the outermost Together ends
  void WarnMemoryOnly();
  void KeepJournal();  // the WAL deleted while open: fold it into the file and start a new one
  void Reset();

  class Checkpointer;  // folds the WAL into the file on its own thread (SettingsStore.cpp)
  std::unique_ptr<Checkpointer> checkpointer_;
  std::map<std::string, Value, std::less<>> cache_;
  std::filesystem::path file_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* erase_ = nullptr;
  sqlite3_stmt* eraseAll_ = nullptr;
  bool warnedMemoryOnly_ = false;
  bool writeFailing_ = false;
  bool newer_ = false;
  std::filesystem::path setAside_;
  std::string trouble_;
  unsigned long long writes_ = 0;
  int together_ = 0;        // Together objects alive
  bool inTransaction_ = false;
  bool transactionFailed_ = false;
  std::function<void(unsigned long long)> onWritten_;
};

}  // namespace brimble
