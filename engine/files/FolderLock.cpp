// The data-folder lock on flock(2): the kernel drops it when the process ends, killed or not, so
// a crash never leaves the folder locked.
#include "engine/files/FolderLock.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#ifndef __EMSCRIPTEN__
#include <sys/file.h>
#endif

namespace brimble {

FolderLock::FolderLock(FolderLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
  if (this != &other) {
    Release();
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

FolderLock::Result FolderLock::Take(const std::filesystem::path& folder, std::string& why) {
  Release();
#ifdef __EMSCRIPTEN__
  (void)folder;
  (void)why;
  return Result::kTaken;  // a browser tab's storage is its own
#else
  const std::filesystem::path file = folder / kFileName;
  int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  // A lock file that cannot be written (another user's, a folder of that name, a read-only
  // folder's) still locks when it can be read: flock needs no write access, and a copy that
  // skipped the lock would share the store with the one holding it.
  if (fd < 0) fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    why = "cannot make " + file.string() + ": " + std::strerror(errno);
    return Result::kUnavailable;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int err = errno;
    char pid[32] = {};
    const ssize_t n = ::pread(fd, pid, sizeof pid - 1, 0);
    ::close(fd);
    if (err != EWOULDBLOCK) {
      why = "cannot lock " + file.string() + ": " + std::strerror(err);
      return Result::kUnavailable;
    }
    std::string holder(pid, n > 0 ? static_cast<size_t>(n) : 0);
    while (!holder.empty() && (holder.back() == '\n' || holder.back() == ' ')) holder.pop_back();
    why = "another copy of the game is already using the data folder " + folder.string() +
          (holder.empty() ? std::string() : " (process " + holder + ")");
    return Result::kHeld;
  }
  // The holder's process id, for the message the next copy gives.
  const std::string pid = std::to_string(::getpid()) + "\n";
  if (::ftruncate(fd, 0) == 0) {
    const ssize_t written = ::pwrite(fd, pid.data(), pid.size(), 0);
    (void)written;  // only a courtesy for the message
  }
  fd_ = fd;
  return Result::kTaken;
#endif
}

void FolderLock::Release() {
  if (fd_ < 0) return;
  ::close(fd_);  // closing the last descriptor drops the flock
  fd_ = -1;
}

}  // namespace brimble
