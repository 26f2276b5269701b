// SPDX-License-Identifier: MIT
#pragma once

// The stand-in mouse behind a state file, shared by every program that names the file: the file
// is the mouse's memory. A program takes the same lock on it as on a real mouse; taking it reads
// what another program left in the file, and giving it back saves what this one changed.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "common/file_io.h"
#include "common/runtime_lock.h"
#include "device/mouse_access.h"
#include "sim/stand_in_mouse.h"

namespace corvid::sim {

class SharedStateFile final : public device::MouseLock {
 public:
  // `synced`: the file's bytes the mouse was loaded from; empty when there was no file yet.
  SharedStateFile(std::filesystem::path file, StandInMouse& mouse,
                  std::vector<std::uint8_t> synced);

  common::LockStatus TryLock() override;
  void Unlock() override;

  // At the end of a run: saves the mouse when it changed since it was last loaded or saved.
  common::FileResult Flush();

 private:
  void TakeInChanges();
  common::FileResult SaveIfChanged();

  std::filesystem::path file_;
  StandInMouse& mouse_;
  std::vector<std::uint8_t> synced_;
  std::string lockName_;
  common::RuntimeLock lock_;
};

}  // namespace corvid::sim
