// SPDX-License-Identifier: MIT
#pragma once

// Two programs never talk to the mouse at once. The window and command-line runs each open the
// mouse; two transfers of several reports each would interleave and write garbage. So every
// operation with the mouse (a single write, or a whole transfer with its reads and writes) holds a
// lock between our programs for its duration; another program waits a short while for it and then
// says that the mouse is busy, sending nothing.

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "common/runtime_lock.h"
#include "device/busy_window.h"

namespace corvid::device {

// The key of "The mouse is busy" in the tool's texts.
inline constexpr std::string_view kMouseBusyKey = "MouseBusy";

// The lock on one mouse, tried without waiting.
class MouseLock {
 public:
  virtual ~MouseLock() = default;
  virtual common::LockStatus TryLock() = 0;
  virtual void Unlock() = 0;
};

// The lock of a real mouse: one per USB identity in the user's runtime folder, so that every
// program of the user that talks to a mouse of this kind takes its turn, from before it looks for
// the mouse until it has done.
class NamedMouseLock final : public MouseLock {
 public:
  NamedMouseLock(std::uint32_t vendorId, std::uint32_t productId);

  common::LockStatus TryLock() override;
  void Unlock() override { lock_.Release(); }

 private:
  std::string name_;
  common::RuntimeLock lock_;
};

// Holds the lock for nested operations: the outermost takes it, the inner ones share it.
class MouseAccess {
 public:
  explicit MouseAccess(BusyWindow& busyWindow) : busyWindow_(busyWindow) {}

  // No lock: this program is the only one that can reach the mouse (a stand-in of its own).
  void SetLock(MouseLock* lock) { lock_ = lock; }
  // Told once when an operation gives up because the mouse stayed busy.
  void SetBusyNotice(std::function<void()> notice) { notice_ = std::move(notice); }
  // How long an operation waits for another program; a few seconds unless a test says otherwise.
  void SetPatience(std::chrono::milliseconds patience) { patience_ = patience; }

  // The outermost Enter waits for the lock, the busy window shown and events handled meanwhile;
  // when the lock does not come free it tells the busy notice (unless `quiet`), and it and every
  // Enter nested in it return false until the outermost Leave. Each Enter has its Leave.
  bool Enter(bool quiet = false);
  void Leave();

  // A message waits for the user in the middle of an operation: the mouse is let go meanwhile, so
  // that another program is not kept waiting on a dialog. Resume takes it again for the rest of
  // the operation, which sends nothing more when another program has it now.
  void Pause();
  void Resume();

 private:
  // Tries the lock until the patience runs out; `whileWaiting` between tries.
  common::LockStatus Wait(const std::function<void()>& whileWaiting);

  BusyWindow& busyWindow_;
  MouseLock* lock_ = nullptr;
  std::function<void()> notice_;
  std::chrono::milliseconds patience_ = std::chrono::seconds(3);
  int depth_ = 0;
  int pauses_ = 0;
  bool held_ = false;
  bool refused_ = false;
  bool paused_ = false;
};

// One operation's turn with the mouse, for as long as it lives.
class MouseHold {
 public:
  explicit MouseHold(MouseAccess& access, bool quiet = false)
      : access_(access), granted_(access.Enter(quiet)) {}
  ~MouseHold() { access_.Leave(); }
  MouseHold(const MouseHold&) = delete;
  MouseHold& operator=(const MouseHold&) = delete;

  // False when the mouse was busy: the operation must send nothing.
  explicit operator bool() const { return granted_; }

 private:
  MouseAccess& access_;
  bool granted_;
};

// The mouse let go while a message is on show.
class MousePause {
 public:
  explicit MousePause(MouseAccess& access) : access_(access) { access_.Pause(); }
  ~MousePause() { access_.Resume(); }
  MousePause(const MousePause&) = delete;
  MousePause& operator=(const MousePause&) = delete;

 private:
  MouseAccess& access_;
};

}  // namespace corvid::device
