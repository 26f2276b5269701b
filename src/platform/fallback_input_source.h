// SPDX-License-Identifier: MIT
#pragma once

#include <memory>
#include <string>

#include "platform/input_event.h"

namespace corvid::platform {

// The desktop's input where it can be had, else the program's own windows': tries `desktop` at
// each start and falls back to `window`, saying why. Either may be null.
class FallbackInputSource final : public MacroInputSource {
 public:
  FallbackInputSource(std::unique_ptr<MacroInputSource> desktop,
                      std::unique_ptr<MacroInputSource> window);
  ~FallbackInputSource() override;
  FallbackInputSource(const FallbackInputSource&) = delete;
  FallbackInputSource& operator=(const FallbackInputSource&) = delete;

  bool Start(InputEventCallback callback) override;
  void Stop() override;
  std::string UnavailableReason() const override { return reason_; }
  std::string WindowOnlyReason() const override;

 private:
  std::unique_ptr<MacroInputSource> desktop_;
  std::unique_ptr<MacroInputSource> window_;
  MacroInputSource* running_ = nullptr;
  std::string reason_;
  std::string windowOnlyReason_;
};

}  // namespace corvid::platform
