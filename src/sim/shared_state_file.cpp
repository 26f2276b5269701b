// SPDX-License-Identifier: MIT
#include "sim/shared_state_file.h"

#include <utility>

#include "sim/state_file.h"

namespace corvid::sim {
namespace {

// Saving takes a fraction of a second; a program that keeps the mouse longer has hung.
constexpr auto kFlushPatience = std::chrono::seconds(5);

}  // namespace

SharedStateFile::SharedStateFile(std::filesystem::path file, StandInMouse& mouse,
                                 std::vector<std::uint8_t> synced)
    : file_(std::move(file)),
      mouse_(mouse),
      synced_(std::move(synced)),
      lockName_(common::FileLockName("stand-in", file_)) {}

common::LockStatus SharedStateFile::TryLock() {
  const common::LockStatus status =
      common::RuntimeLock::Take(lockName_, std::chrono::milliseconds(0), lock_);
  if (status != common::LockStatus::kBusy) TakeInChanges();
  return status;
}

void SharedStateFile::Unlock() {
  SaveIfChanged();  // a failed save is tried again at the next turn and told at the end
  lock_.Release();
}

void SharedStateFile::TakeInChanges() {
  const common::FileRead read = common::ReadFileUpTo(file_, kStateFileSize);
  // A file that is gone or spoilt leaves the mouse as this program holds it; its next save
  // makes the file whole again.
  if (!read.ok() || read.longer || read.bytes == synced_) return;
  if (TakeStateMemory(read.bytes, mouse_).empty()) synced_ = read.bytes;
}

common::FileResult SharedStateFile::SaveIfChanged() {
  std::vector<std::uint8_t> bytes = EncodeState(mouse_);
  if (bytes == synced_) return {true, {}};
  common::FileResult saved = common::WriteFileAtomically(file_, bytes);
  if (saved) synced_ = std::move(bytes);
  return saved;
}

common::FileResult SharedStateFile::Flush() {
  if (EncodeState(mouse_) == synced_) return {true, {}};
  common::RuntimeLock turn;
  if (common::RuntimeLock::Take(lockName_, kFlushPatience, turn) == common::LockStatus::kBusy) {
    return {false, file_.string() +
                       ": another program keeps the stand-in mouse busy, so its state was not "
                       "saved"};
  }
  return SaveIfChanged();
}

}  // namespace corvid::sim
