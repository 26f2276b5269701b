// SPDX-License-Identifier: MIT
#include "device/discovery.h"

#include <algorithm>

#include "device/feature_report.h"

namespace corvid::device {

// A handle holding both roles is closed once. FeatureReportLength is left as it was.
void EmptyDeviceLink(HidBus& bus, DeviceLink& link) {
  if (link.CommandHandle != kNoHandle) bus.Close(link.CommandHandle);
  if (link.DataHandle != kNoHandle && link.DataHandle != link.CommandHandle) {
    bus.Close(link.DataHandle);
  }
  link.VendorId = 0;
  link.ProductId = 0;
  link.CommandHandle = kNoHandle;
  link.DataHandle = kNoHandle;
}

// Pairs with a zero ID and repeats are dropped, so entries keep the order of first addition.
void VidPidTable::Add(VidPid ids) {
  if (ids.IsEmpty() || Contains(ids.vendorId, ids.productId)) return;
  entries.push_back(ids);
}

bool VidPidTable::Contains(std::uint32_t vendorId, std::uint32_t productId) const {
  return std::ranges::any_of(entries, [&](const VidPid& entry) {
    return entry.vendorId == vendorId && entry.productId == productId;
  });
}

VidPidTable VidPidTable::FromDefaultImage(std::span<const std::uint8_t> image) {
  VidPidTable table;
  if (image.size() >= 6) {
    // Example: bytes 2..5 = 12 34 56 78 gives vendor 0x1234 and product 0x5678.
    table.Add({image[2] * 256U + image[3], image[4] * 256U + image[5]});
  }
  return table;
}

int CountHidInterfaces(HidBus& bus) {
  int count = 0;
  for (const HidInterfaceInfo& info : bus.ListInterfaces()) {
    const OpenResult opened = bus.Open(info.path);
    // A failed open (kFailed) is not counted.
    if (opened.status == OpenStatus::kOpened) {
      ++count;
      bus.Close(opened.handle);
    } else if (opened.status == OpenStatus::kPermissionDenied) {
      ++count;
    }
  }
  return count;
}

bool IsMouseInterface(const HidInterfaceInfo& info, std::uint32_t vendorId,
                      std::uint32_t productId) {
  return info.vendorId == vendorId && info.productId == productId &&
         std::ranges::find(info.featureReportLengths, kMouseFeatureReportLength) !=
             info.featureReportLengths.end();
}

namespace {

// Gives `handle` a role, closing the handle it replaces unless that one still holds the other role.
void TakeRole(HidBus& bus, HidHandle& role, HidHandle otherRole, HidHandle handle) {
  // Example: interface A passes both probes, so command = data = A. B then passes only the command
  // probe: command becomes B, and A is not closed because it still holds the data role.
  const HidHandle replaced = role;
  role = handle;
  if (replaced != kNoHandle && replaced != handle && replaced != otherRole) bus.Close(replaced);
}

}  // namespace

OpenMouseResult OpenMouse(HidBus& bus, DeviceLink& link, std::uint32_t vendorId,
                          std::uint32_t productId) {
  OpenMouseResult result;
  for (const HidInterfaceInfo& info : bus.ListInterfaces()) {
    // The listing already says what opening would tell: IDs and feature report lengths.
    if (!IsMouseInterface(info, vendorId, productId)) continue;
    const OpenResult opened = bus.Open(info.path);
    if (opened.status != OpenStatus::kOpened) {
      if (opened.status == OpenStatus::kPermissionDenied) {
        result.inaccessiblePaths.push_back(info.path);
      }
      continue;
    }
    const HidHandle handle = opened.handle;

    // Set before probing, so it is true even when neither probe succeeds; the IDs are overwritten
    // by each opened match.
    result.matched = true;
    link.VendorId = info.vendorId;
    link.ProductId = info.productId;
    link.FeatureReportLength = kMouseFeatureReportLength;

    // The device-info command with zero parameters serves as the probe; only whether it is
    // accepted matters.
    const FeatureReport commandProbe = MakeCommandReport(kCommandDeviceInfo, 0, 0, 0, 0);
    if (bus.SendFeatureReport(handle, commandProbe)) {
      TakeRole(bus, link.CommandHandle, link.DataHandle, handle);
    }
    FeatureReport readBackProbe = MakeReadBackRequest();
    if (bus.GetFeatureReport(handle, readBackProbe)) {
      TakeRole(bus, link.DataHandle, link.CommandHandle, handle);
    }
    // A handle that won neither role is closed, so after this call the link holds at most two
    // handles opened by it.
    if (link.CommandHandle != handle && link.DataHandle != handle) bus.Close(handle);
  }
  return result;
}

}  // namespace corvid::device
