// SPDX-License-Identifier: MIT
#include "sim/trace.h"

#include <cerrno>
#include <cstring>

#include "common/hex.h"

namespace corvid::sim {

// For example "set 40 05 00 26 75 00 00 01": the verb, then a space before each byte, so an empty
// report gives the bare verb.
std::string TraceLine(bool fetched, std::span<const std::uint8_t> report, bool accepted) {
  std::string line = fetched ? "get" : "set";
  for (const std::uint8_t byte : report) {
    line += ' ';
    common::AppendHexByte(line, byte);
  }
  if (!accepted) line += " refused";
  return line;
}

void TracingHidBus::Write(const std::string& line) {
  if (linesLost_) return;
  // errno is cleared first so that a value left by some earlier call is not given as the reason; a
  // failure that sets none is told as "the write failed".
  errno = 0;
  out_ << line << '\n';
  if (out_) return;
  const int error = errno;
  linesLost_ = true;
  if (onLinesLost_) onLinesLost_(error != 0 ? std::strerror(error) : "the write failed");
}

bool TracingHidBus::SendFeatureReport(device::HidHandle handle,
                                      std::span<const std::uint8_t> report) {
  // The inner bus answers before the line is made, so a fetched report is traced with the bytes
  // that came back, and its answer is returned whether or not the trace was written.
  const bool accepted = inner_.SendFeatureReport(handle, report);
  Write(TraceLine(false, report, accepted));
  return accepted;
}

bool TracingHidBus::GetFeatureReport(device::HidHandle handle, std::span<std::uint8_t> report) {
  const bool accepted = inner_.GetFeatureReport(handle, report);
  Write(TraceLine(true, report, accepted));
  return accepted;
}

}  // namespace corvid::sim
