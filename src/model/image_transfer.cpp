// SPDX-License-Identifier: MIT
#include "model/image_transfer.h"

#include <algorithm>
#include <span>
#include <vector>

namespace corvid::model {
namespace {

// What a full read or write moves, for the busy window's progress.
constexpr std::size_t kSectionsBytes = kParameterSectionSize + kProfileSectionSize;

// Gives the macro bytes a transfer moves, for the progress total: the whole EEPROM mirror, or on
// Flash the name table plus kFlashMacroCount bodies of fixed size.
std::size_t MacroMemoryBytes(device::MemoryLayout layout, const DeviceImage& image) {
  if (layout != device::MemoryLayout::LayoutFlashFlash) return image.MacroImage.size();
  return image.FlashMacroNames.size() + kFlashMacroCount * kFlashMacroBodySize;
}

}  // namespace

using device::MemoryLayout;

// Only LayoutI2C places the area at 0x0200 and 0x0300; every other layout gets 0x4000 and 0x4100.
// Each pair lies 256 bytes apart, matching the 256-byte first half moved below.
MacroAreaAddresses MacroAreaAddressesOf(MemoryLayout layout) {
  return layout == MemoryLayout::LayoutI2C ? MacroAreaAddresses{0x0200, 0x0300}
                                           : MacroAreaAddresses{0x4000, 0x4100};
}

std::optional<std::array<std::uint8_t, kIdentityBytesSize>> ReadIdentityBytes(
    device::Protocol& protocol, MemoryLayout layout) {
  std::array<std::uint8_t, kIdentityBytesSize> identity{};
  // A refused read returns nothing at all, never partly filled bytes.
  if (!protocol.ReadMemory(device::IdentityAddress(layout), identity)) return std::nullopt;
  return identity;
}

bool ReadEverything(device::Protocol& protocol, MemoryLayout layout, DeviceImage& image) {
  // The plan lives until the function returns, so its total of both sections plus the macro memory
  // spans every read below.
  const device::ProgressPlan plan(protocol, kSectionsBytes + MacroMemoryBytes(layout, image));
  // Section 0 is the parameter section and section 1 the profile section. Results are combined
  // with &= rather than &&, so a refused command never skips the ones after it.
  bool accepted = protocol.ReadSection(0, 0, image.sections.parameter.Data());
  accepted &= protocol.ReadSection(1, 0, image.sections.profile.Data());

  if (layout != MemoryLayout::LayoutFlashFlash) {
    // The EEPROM macro area is taken over as it arrives.
    const MacroAreaAddresses area = MacroAreaAddressesOf(layout);
    const std::span<std::uint8_t> macros(image.MacroImage);
    // The first 256 bytes of the mirror come from area.first and the rest from area.second. The
    // mirror must hold at least 256 bytes for first(256).
    accepted &= protocol.ReadMemoryBlock(area.first, macros.first(256));
    accepted &= protocol.ReadMemoryBlock(area.second, macros.subspan(256));
    return accepted;
  }

  // A Flash body or the name table replaces the mirror only when its read was accepted.
  std::vector<std::uint8_t> block(kFlashMacroBodySize);
  for (std::size_t i = 0; i < kFlashMacroCount; ++i) {
    // Each body is read from the address the image's own address table holds for it.
    if (protocol.ReadMemoryBlock(image.FlashMacroAddressTable[i], block)) {
      std::ranges::copy(block, image.FlashMacroBody(i).begin());
    } else {
      accepted = false;
    }
  }
  // Sized to the mirror's name table, so the copy below fits exactly.
  std::vector<std::uint8_t> names(image.FlashMacroNames.size());
  if (protocol.ReadMemoryBlock(kFlashMacroNameTableAddress, names)) {
    std::ranges::copy(names, image.FlashMacroNames.begin());
  } else {
    accepted = false;
  }
  return accepted;
}

namespace {

// Shared by WriteEverything and WriteMacros. It splits the memory into the same 256-byte first
// half and remainder that ReadEverything uses.
bool WriteMacroMemory(device::Protocol& protocol, MemoryLayout layout, const DeviceImage& image) {
  bool accepted = true;
  if (layout != MemoryLayout::LayoutFlashFlash) {
    const MacroAreaAddresses area = MacroAreaAddressesOf(layout);
    const std::span<const std::uint8_t> macros(image.MacroImage);
    accepted &= protocol.WriteMemory(area.first, macros.first(256));
    accepted &= protocol.WriteMemory(area.second, macros.subspan(256));
    return accepted;
  }
  const std::span<const std::uint8_t> names(image.FlashMacroNames);
  // The name table is written as 256 bytes at 0x3000, then the remainder at 0x3100.
  accepted &= protocol.WriteMemory(kFlashMacroNameTableAddress, names.first(256));
  accepted &= protocol.WriteMemory(kFlashMacroNameTableAddress + 0x100, names.subspan(256));
  for (std::size_t i = 0; i < kFlashMacroCount; ++i) {
    // Every body is written even after an earlier refusal, each at its address from the image's
    // table.
    accepted &= protocol.WriteMemory(image.FlashMacroAddressTable[i], image.FlashMacroBody(i));
  }
  return accepted;
}

}  // namespace

bool WriteEverything(device::Protocol& protocol, MemoryLayout layout, const DeviceImage& image) {
  const device::ProgressPlan plan(
      protocol, kSectionsBytes + MacroMemoryBytes(layout, image) + image.IdentityBytes.size());
  bool accepted = protocol.WriteSection(0, 0, image.sections.parameter.Data());
  accepted &= protocol.WriteSection(1, 0, image.sections.profile.Data());
  accepted &= WriteMacroMemory(protocol, layout, image);
  // The identity bytes go last, after the sections and the macro memory.
  accepted &= protocol.WriteMemory(device::IdentityAddress(layout), image.IdentityBytes);
  return accepted;
}

bool WriteMacros(device::Protocol& protocol, MemoryLayout layout, const DeviceImage& image) {
  // The progress total counts only what this writes: the profile section and the macro memory.
  const device::ProgressPlan plan(
      protocol, image.sections.profile.Data().size() + MacroMemoryBytes(layout, image));
  bool accepted = protocol.WriteSection(1, 0, image.sections.profile.Data());
  accepted &= WriteMacroMemory(protocol, layout, image);
  return accepted;
}

}  // namespace corvid::model
