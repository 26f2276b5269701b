// SPDX-License-Identifier: MIT
#include "platform/fallback_input_source.h"

#include <utility>

namespace corvid::platform {

FallbackInputSource::FallbackInputSource(std::unique_ptr<MacroInputSource> desktop,
                                         std::unique_ptr<MacroInputSource> window)
    : desktop_(std::move(desktop)), window_(std::move(window)) {}

FallbackInputSource::~FallbackInputSource() { Stop(); }

bool FallbackInputSource::Start(InputEventCallback callback) {
  Stop();
  reason_.clear();
  windowOnlyReason_.clear();
  if (desktop_ && desktop_->Start(callback)) {
    running_ = desktop_.get();
    return true;
  }
  const std::string desktopProblem = desktop_ ? desktop_->UnavailableReason() : "InputNoDesktop";
  if (window_ && window_->Start(std::move(callback))) {
    running_ = window_.get();
    windowOnlyReason_ = desktopProblem;
    return true;
  }
  reason_ = window_ ? window_->UnavailableReason() : desktopProblem;
  return false;
}

void FallbackInputSource::Stop() {
  if (running_) running_->Stop();
  running_ = nullptr;
}

std::string FallbackInputSource::WindowOnlyReason() const {
  if (!running_) return {};
  return running_ == desktop_.get() ? desktop_->WindowOnlyReason() : windowOnlyReason_;
}

}  // namespace corvid::platform
