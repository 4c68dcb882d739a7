// FolderLock: one process at a time on a data folder. Two copies of a game sharing one settings
// store would each keep their own picture of it in memory and undo each other's writes; the
// second copy takes no lock and says who holds it instead.
#pragma once
#include <filesystem>
#include <string>

namespace brimble {

class FolderLock {
 public:
  static constexpr const char* kFileName = "brimble.lock";

  FolderLock() = default;
  ~FolderLock() { Release(); }
  FolderLock(FolderLock&& other) noexcept;
  FolderLock& operator=(FolderLock&& other) noexcept;
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  enum class Result { kTaken, kHeld, kUnavailable };
  // kHeld: another process holds the folder (`why` names it and its process id). kUnavailable:
  // no lock file can be made or read there; the caller must then write nothing to the folder.
  // The lock lasts until Release, destruction, or the end of the process, however it ends.
  Result Take(const std::filesystem::path& folder, std::string& why);
  void Release();
  bool Held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

}  // namespace brimble
