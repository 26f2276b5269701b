// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <functional>
#include <ostream>
#include <span>
#include <string>

#include "device/hid_bus.h"

namespace corvid::sim {

// One trace line: "set" or "get", the report bytes in upper-case hex, and " refused" when the
// device did not take or answer the report. A fetched report shows the bytes that came back.
std::string TraceLine(bool fetched, std::span<const std::uint8_t> report, bool accepted);

// Passes every call to another bus and writes each feature report to a stream, one line each.
// Works for the real mouse and the stand-in alike.
class TracingHidBus final : public device::HidBus {
 public:
  TracingHidBus(device::HidBus& inner, std::ostream& out) : inner_(inner), out_(out) {}

  std::vector<device::HidInterfaceInfo> ListInterfaces() override {
    return inner_.ListInterfaces();
  }
  device::OpenResult Open(const std::string& path) override { return inner_.Open(path); }
  bool SendFeatureReport(device::HidHandle handle, std::span<const std::uint8_t> report) override;
  bool GetFeatureReport(device::HidHandle handle, std::span<std::uint8_t> report) override;
  void Close(device::HidHandle handle) override { inner_.Close(handle); }
  std::string LastError(device::HidHandle handle) override { return inner_.LastError(handle); }

  // Told once, with the system's reason, when a line could not be written (a full disk): the
  // lines from then on are lost.
  void OnLinesLost(std::function<void(const std::string&)> told) { onLinesLost_ = std::move(told); }

 private:
  void Write(const std::string& line);

  device::HidBus& inner_;
  std::ostream& out_;
  std::function<void(const std::string&)> onLinesLost_;
  bool linesLost_ = false;
};

}  // namespace corvid::sim
