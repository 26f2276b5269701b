// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "device/hid_bus.h"

namespace corvid::device {

// The connection record. The mouse counts as connected exactly when both handles are open.
struct DeviceLink {
  std::uint32_t VendorId = 0;
  std::uint32_t ProductId = 0;
  int FeatureReportLength = 0;          // kept when the link is emptied
  HidHandle CommandHandle = kNoHandle;  // accepted the command probe; carries report 0x40
  HidHandle DataHandle = kNoHandle;     // answered the read-back probe; carries report 0x41

  bool IsConnected() const { return CommandHandle != kNoHandle && DataHandle != kNoHandle; }
};

// Closes the handles the link holds (one handle may hold both roles) and empties it: IDs 0, both
// handles -1. On Linux every handle is an open file descriptor, so none may be dropped unclosed.
void EmptyDeviceLink(HidBus& bus, DeviceLink& link);

struct VidPid {
  std::uint32_t vendorId = 0;
  std::uint32_t productId = 0;

  bool IsEmpty() const { return vendorId == 0 || productId == 0; }
  bool operator==(const VidPid&) const = default;
};

// The USB IDs the tool looks for, one entry per pair, in the order of the products that bring them.
// Never holds an empty pair.
struct VidPidTable {
  std::vector<VidPid> entries;

  // Appends the pair unless it is empty or already listed.
  void Add(VidPid ids);
  bool Contains(std::uint32_t vendorId, std::uint32_t productId) const;
  // From the first six bytes of a default image: vendor at bytes 2..3, product at 4..5, both
  // big-endian. A shorter header leaves the table empty.
  static VidPidTable FromDefaultImage(std::span<const std::uint8_t> image);
};

// The number of present HID interfaces. Each is opened and closed again at once. On Linux an
// interface the user may not open is still present and counted, so that the poll sees a mouse
// arrive even before its udev rule is in place.
int CountHidInterfaces(HidBus& bus);

struct OpenMouseResult {
  // At least one interface that IsMouseInterface accepts was opened.
  bool matched = false;
  // Interfaces IsMouseInterface accepts that the user may not open (Linux permissions), each
  // once: the mouse is attached but not accessible.
  std::vector<std::string> inaccessiblePaths;
};

// The length every accepted interface has: report ID plus seven payload bytes.
inline constexpr int kMouseFeatureReportLength = 8;

// Whether an interface is one the mouse may answer commands on: its IDs, and a collection whose
// feature reports are 8 bytes long. Other collections beside it on the same Linux node (a
// 64-byte lighting report, a pointer) do not matter.
bool IsMouseInterface(const HidInterfaceInfo& info, std::uint32_t vendorId,
                      std::uint32_t productId);

// Opens each interface that IsMouseInterface accepts, once, and probes it once: the command role
// goes to the last one that accepts the command probe, the data role to the last one that answers
// the read-back probe. Other interfaces are not opened. Does not empty the link first; handles it
// replaces are closed unless they still hold the other role, and a handle that ends with no role
// is closed.
OpenMouseResult OpenMouse(HidBus& bus, DeviceLink& link, std::uint32_t vendorId,
                          std::uint32_t productId);

}  // namespace corvid::device
