// SPDX-License-Identifier: MIT
#include "common/runtime_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "common/hex.h"

namespace corvid::common {
namespace {

// Each candidate runtime folder gets this name appended; the /tmp fallback also adds "-UID", so
// users of one machine get separate folders.
constexpr std::string_view kFolderName = "corvid88";
// Pause between two flock tries. A patience of 0 still gives one try, because the deadline is
// checked only after a failed try.
constexpr auto kRetryPause = std::chrono::milliseconds(20);

// The folder as this user's alone: made when missing, and refused when it is a link, belongs to
// someone else or lets others in (someone who made it first could read or swap our locks).
bool UsePrivateFolder(const std::filesystem::path& folder, std::string& error) {
  // EEXIST is accepted because the folder may already exist. The checks below decide whether it
  // can be used, whoever made it. The umask can only clear bits of 0700, so a folder made here
  // passes the 077 test.
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
    error = folder.string() + ": cannot create the folder: " + std::strerror(errno);
    return false;
  }
  struct stat status = {};
  // lstat rather than stat, so a symbolic link put where the folder belongs is seen as a link:
  // S_ISDIR fails and the link is not followed.
  if (::lstat(folder.c_str(), &status) != 0) {
    error = folder.string() + ": " + std::strerror(errno);
    return false;
  }
  // Any group or other permission bit (mask 077) refuses the folder, as does an owner other than
  // the real user ID.
  if (!S_ISDIR(status.st_mode) || status.st_uid != ::getuid() || (status.st_mode & 077) != 0) {
    error = folder.string() + ": not a folder of this user's alone (mode 0700), so it is not used";
    return false;
  }
  return true;
}

// 64-bit hash of the normalized path text; one text always gives one digest, so each program
// computes the same lock name for the same file.
std::uint64_t Digest(std::string_view text) {
  std::uint64_t hash = 14695981039346656037ULL;  // FNV-1a
  for (const char c : text) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ULL;
  }
  return hash;
}

}  // namespace

// Candidates are tried in order: $XDG_RUNTIME_DIR only when absolute, /run/user/UID only when it
// exists and belongs to this user, and /tmp always. The first usable folder wins. The refusal
// reasons of all of them, joined by "; ", are reported only when none is usable; on success
// `error` is left untouched.
std::filesystem::path UserRuntimeFolder(std::string* error) {
  std::vector<std::filesystem::path> candidates;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime != nullptr && std::filesystem::path(runtime).is_absolute()) {
    candidates.push_back(std::filesystem::path(runtime) / kFolderName);
  }
  const std::string uid = std::to_string(::getuid());
  const std::filesystem::path systemRuntime = std::filesystem::path("/run/user") / uid;
  struct stat status = {};
  if (::stat(systemRuntime.c_str(), &status) == 0 && status.st_uid == ::getuid()) {
    candidates.push_back(systemRuntime / kFolderName);
  }
  candidates.push_back(std::filesystem::path("/tmp") / (std::string(kFolderName) + "-" + uid));

  std::string reasons;
  for (const std::filesystem::path& folder : candidates) {
    std::string reason;
    if (UsePrivateFolder(folder, reason)) return folder;
    if (!reasons.empty()) reasons += "; ";
    reasons += reason;
  }
  if (error != nullptr) *error = reasons;
  return {};
}

RuntimeLock::~RuntimeLock() { Release(); }

// The source is left with -1, so its destructor and Release close nothing.
RuntimeLock::RuntimeLock(RuntimeLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

RuntimeLock& RuntimeLock::operator=(RuntimeLock&& other) noexcept {
  if (this != &other) {
    // The lock held so far is dropped first, so its descriptor is closed rather than overwritten.
    Release();
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

void RuntimeLock::Release() {
  // Closing the file drops the lock; the lock file stays for the next holder, as removing it could
  // let two programs lock two different files of one name.
  if (fd_ >= 0) ::close(std::exchange(fd_, -1));
}

LockStatus RuntimeLock::Take(std::string_view name, std::chrono::milliseconds patience,
                             RuntimeLock& lock, const std::function<void()>& whileWaiting,
                             std::string* error) {
  // flock locks belong to the open file, so a second open of the same file by this process would
  // conflict with a lock `lock` already holds; releasing first avoids waiting on itself. It also
  // means a failed take leaves `lock` empty.
  lock.Release();
  std::string reason;
  const std::filesystem::path folder = UserRuntimeFolder(&reason);
  const auto unavailable = [&](std::string why) {
    if (error != nullptr) *error = std::move(why);
    return LockStatus::kUnavailable;
  };
  if (folder.empty()) return unavailable(reason);
  const std::filesystem::path file = folder / (std::string(name) + ".lock");
  // O_CREAT with 0600 lets the first taker create the file. O_NOFOLLOW refuses a link in its
  // place. O_CLOEXEC keeps programs started by exec from inheriting the lock.
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return unavailable(file.string() + ": " + std::strerror(errno));

  const auto deadline = std::chrono::steady_clock::now() + patience;
  for (;;) {
    // LOCK_NB: flock never blocks here; the loop does the waiting so `whileWaiting` can run
    // between tries.
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
      lock.fd_ = fd;
      return LockStatus::kHeld;
    }
    const int lockError = errno;
    // An interrupted flock is retried at once, without pausing or checking the deadline.
    if (lockError == EINTR) continue;
    if (lockError != EWOULDBLOCK) {
      ::close(fd);
      return unavailable(file.string() + ": cannot lock: " + std::strerror(lockError));
    }
    if (std::chrono::steady_clock::now() >= deadline) {
      ::close(fd);
      return LockStatus::kBusy;
    }
    if (whileWaiting) whileWaiting();
    std::this_thread::sleep_for(kRetryPause);
  }
}

// If absolute fails, the path is used as given. weakly_canonical resolves the links of the part
// that exists and keeps a missing tail; if it fails, the absolute path stays. lexically_normal
// then drops leftover "." and "..". The result is `kind`, '-', and 16 upper-case hex digits, most
// significant byte first (shift 56 down to 0).
std::string FileLockName(std::string_view kind, const std::filesystem::path& file) {
  std::error_code error;
  std::filesystem::path resolved = std::filesystem::absolute(file, error);
  if (error) resolved = file;
  std::filesystem::path canonical = std::filesystem::weakly_canonical(resolved, error);
  if (!error) resolved = std::move(canonical);
  const std::uint64_t digest = Digest(resolved.lexically_normal().string());
  std::string name(kind);
  name += '-';
  for (int shift = 56; shift >= 0; shift -= 8) {
    AppendHexByte(name, static_cast<std::uint8_t>(digest >> shift));
  }
  return name;
}

}  // namespace corvid::common
