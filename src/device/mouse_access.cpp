// SPDX-License-Identifier: MIT
#include "device/mouse_access.h"

#include <thread>

#include "common/hex.h"

namespace corvid::device {
namespace {

// Pause between tries in Wait: with three seconds of patience, that allows about 150 tries at
// most.
constexpr auto kRetryPause = std::chrono::milliseconds(20);

}  // namespace

// The name carries the two low bytes of each id, high byte first, each written by AppendHexByte;
// bits above 16 of either id do not reach it.
NamedMouseLock::NamedMouseLock(std::uint32_t vendorId, std::uint32_t productId) : name_("mouse-") {
  common::AppendHexByte(name_, static_cast<std::uint8_t>(vendorId >> 8));
  common::AppendHexByte(name_, static_cast<std::uint8_t>(vendorId));
  name_ += '-';
  common::AppendHexByte(name_, static_cast<std::uint8_t>(productId >> 8));
  common::AppendHexByte(name_, static_cast<std::uint8_t>(productId));
}

common::LockStatus NamedMouseLock::TryLock() {
  return common::RuntimeLock::Take(name_, std::chrono::milliseconds(0), lock_);
}

// Tries at least once and returns the first status that is not busy, or busy once a try fails
// after the deadline. whileWaiting runs only after a busy try, so a free lock shows no busy
// window.
common::LockStatus MouseAccess::Wait(const std::function<void()>& whileWaiting) {
  const auto deadline = std::chrono::steady_clock::now() + patience_;
  for (;;) {
    const common::LockStatus status = lock_->TryLock();
    if (status != common::LockStatus::kBusy || std::chrono::steady_clock::now() >= deadline) {
      return status;
    }
    whileWaiting();
    std::this_thread::sleep_for(kRetryPause);
  }
}

bool MouseAccess::Enter(bool quiet) {
  // Depth counts refused Enters too, so each Leave balances; nested calls repeat the outermost
  // answer.
  if (depth_++ > 0) return !refused_;
  if (lock_ == nullptr) return true;
  bool waited = false;
  const common::LockStatus status = Wait([this, &waited] {
    // The busy window keeps user input from the pages while the window paints.
    busyWindow_.Show();
    waited = true;
    busyWindow_.ProcessPendingEvents();
  });
  if (waited) busyWindow_.Hide();
  // Without a place for locks the tool works as before, unlocked.
  held_ = status == common::LockStatus::kHeld;
  refused_ = status == common::LockStatus::kBusy;
  if (refused_ && !quiet && notice_) notice_();
  return !refused_;
}

void MouseAccess::Leave() {
  // A Leave without an Enter is ignored; only the outermost one releases and clears all state.
  if (depth_ == 0 || --depth_ > 0) return;
  if (held_ && lock_ != nullptr) lock_->Unlock();
  held_ = false;
  refused_ = false;
  paused_ = false;
}

void MouseAccess::Pause() {
  if (pauses_++ > 0 || !held_ || lock_ == nullptr) return;
  lock_->Unlock();
  held_ = false;
  paused_ = true;
}

void MouseAccess::Resume() {
  // Only the last Resume retakes the lock, and only when Pause released it; a busy result sets
  // refused_, so Enters nested from now on return false.
  if (pauses_ == 0 || --pauses_ > 0 || !paused_) return;
  paused_ = false;
  // No events are handled here: the operation is still under way.
  const common::LockStatus status = Wait([] {});
  held_ = status == common::LockStatus::kHeld;
  refused_ = status == common::LockStatus::kBusy;
}

}  // namespace corvid::device
