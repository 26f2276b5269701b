// SPDX-License-Identifier: MIT
#pragma once

// Locks between the programs of one user (the window and any number of command-line runs): one
// lock file per thing they share, kept in the user's own runtime folder, held with flock for as
// long as the lock lives. The system drops a lock when its holder ends, however it ends, so a
// crash never leaves the mouse or a file locked.

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace corvid::common {

// The tool's folder for its locks and its single-instance socket: "corvid88" in the user's runtime
// folder ($XDG_RUNTIME_DIR, else /run/user/UID), else /tmp/corvid88-UID. Created with mode 0700;
// a folder that is not a folder of this user's alone (another user made it first, or it is open
// to others) is not used. Empty, with `error` set, when there is none.
std::filesystem::path UserRuntimeFolder(std::string* error = nullptr);

enum class LockStatus {
  kHeld,         // this program holds the lock now
  kBusy,         // another program held it for the whole wait
  kUnavailable,  // no lock can be had here (no runtime folder); the caller goes on without one
};

class RuntimeLock {
 public:
  RuntimeLock() = default;
  ~RuntimeLock();
  RuntimeLock(RuntimeLock&& other) noexcept;
  RuntimeLock& operator=(RuntimeLock&& other) noexcept;
  RuntimeLock(const RuntimeLock&) = delete;
  RuntimeLock& operator=(const RuntimeLock&) = delete;

  bool Held() const { return fd_ >= 0; }
  void Release();

  // Takes the lock `name` (letters, digits, '-'), trying again while another program holds it
  // until `patience` has passed; `whileWaiting` runs between two tries (the window keeps painting
  // there). `error` says why a lock is unavailable.
  static LockStatus Take(std::string_view name, std::chrono::milliseconds patience,
                         RuntimeLock& lock, const std::function<void()>& whileWaiting = {},
                         std::string* error = nullptr);

 private:
  int fd_ = -1;
};

// The name of the lock of `kind` on a file: the kind and a digest of the file's absolute path with
// its links resolved, so that every spelling of one file gives one lock.
std::string FileLockName(std::string_view kind, const std::filesystem::path& file);

}  // namespace corvid::common
