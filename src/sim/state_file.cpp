// SPDX-License-Identifier: MIT
#include "sim/state_file.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace corvid::sim {
namespace {

constexpr std::array<std::uint8_t, 8> kMagic = {'C', '8', '8', 'M', 'O', 'U', 'S', 'E'};
// CheckState rejects a state of any other version.
constexpr std::uint16_t kFormatVersion = 1;

void PutBigEndian(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
  // The most significant byte goes first: 1500 in 4 bytes gives 00 00 05 DC.
  for (int shift = (bytes - 1) * 8; shift >= 0; shift -= 8) {
    out.push_back(static_cast<std::uint8_t>(value >> shift));
  }
}

std::uint32_t GetBigEndian(std::span<const std::uint8_t> bytes, std::size_t offset, int count) {
  std::uint32_t value = 0;
  // There is no bounds check here; callers first make sure through CheckState that the bytes have
  // the full size.
  for (int i = 0; i < count; ++i) value = value << 8 | bytes[offset + static_cast<std::size_t>(i)];
  return value;
}

}  // namespace

std::vector<std::uint8_t> EncodeState(const StandInMouse& mouse) {
  const StandInMouseConfig& config = mouse.Config();
  std::vector<std::uint8_t> out(kMagic.begin(), kMagic.end());
  out.reserve(kStateFileSize);
  // The header then holds the version at bytes 8..9, controller kind 10, macro storage bits 11,
  // device type 12, collections 13, vendor 14..15, product 16..17, restart time 18..21 and a
  // reserved field 22..23; DecodeState reads the same offsets.
  PutBigEndian(out, kFormatVersion, 2);
  out.push_back(config.controllerKind);
  out.push_back(config.macroStorageBits);
  out.push_back(config.deviceType);
  // Only the low byte of collections is stored; DecodeState accepts only 1 or 2.
  out.push_back(static_cast<std::uint8_t>(config.collections));
  PutBigEndian(out, config.vendorId, 2);
  PutBigEndian(out, config.productId, 2);
  PutBigEndian(out, config.restartMilliseconds, 4);
  PutBigEndian(out, 0, 2);  // reserved
  // Bank 0, bank 1 and the memory follow the header in that order, which is the order CopyMemory
  // reads them back in.
  for (int bank = 0; bank < 2; ++bank) {
    const auto bytes = mouse.Bank(bank);
    out.insert(out.end(), bytes.begin(), bytes.end());
  }
  out.insert(out.end(), mouse.Memory().begin(), mouse.Memory().end());
  return out;
}

namespace {

// Why the bytes are no state of this format; empty when they are one.
std::string CheckState(std::span<const std::uint8_t> bytes) {
  if (bytes.size() != kStateFileSize) {
    return "a stand-in mouse state is " + std::to_string(kStateFileSize) +
           " bytes long, this one has " + std::to_string(bytes.size());
  }
  // The size check above ensures the signature and version bytes are there to compare.
  if (!std::equal(kMagic.begin(), kMagic.end(), bytes.begin())) {
    return "not a stand-in mouse state (wrong signature)";
  }
  const std::uint32_t version = GetBigEndian(bytes, 8, 2);
  if (version != kFormatVersion) {
    return "unknown stand-in mouse state version " + std::to_string(version);
  }
  return {};
}

void CopyMemory(std::span<const std::uint8_t> bytes, StandInMouse& mouse) {
  std::size_t offset = kStateHeaderSize;
  for (int bank = 0; bank < 2; ++bank) {
    const auto target = mouse.Bank(bank);
    // Bank bytes are copied as stored rather than through SetBank, so byte 6 of bank 0 keeps the
    // value the file holds.
    std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(offset), target.size(), target.begin());
    offset += target.size();
  }
  std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(offset), device::kMemorySize,
              mouse.Memory().begin());
}

}  // namespace

std::string TakeStateMemory(std::span<const std::uint8_t> bytes, StandInMouse& mouse) {
  std::string error = CheckState(bytes);
  // A rejected state leaves the mouse untouched; an accepted one replaces its banks and memory but
  // keeps its configuration, so the file's header fields are not applied.
  if (error.empty()) CopyMemory(bytes, mouse);
  return error;
}

DecodedState DecodeState(std::span<const std::uint8_t> bytes, device::Clock& clock) {
  if (std::string error = CheckState(bytes); !error.empty()) return {nullptr, std::move(error)};
  StandInMouseConfig config;
  config.controllerKind = bytes[10];
  config.macroStorageBits = bytes[11];
  config.deviceType = bytes[12];
  config.collections = bytes[13];
  config.vendorId = static_cast<std::uint16_t>(GetBigEndian(bytes, 14, 2));
  config.productId = static_cast<std::uint16_t>(GetBigEndian(bytes, 16, 2));
  config.restartMilliseconds = GetBigEndian(bytes, 18, 4);
  // CheckState checks only the frame, so these fields are checked here after reading; the
  // controller kind, device type, IDs and restart time are taken as they are.
  if (config.macroStorageBits > 0b11) {
    return {nullptr, "macro storage bits out of range: " + std::to_string(bytes[11])};
  }
  if (config.collections != 1 && config.collections != 2) {
    return {nullptr, "a stand-in mouse has 1 or 2 collections, not " + std::to_string(bytes[13])};
  }

  auto mouse = std::make_unique<StandInMouse>(config, clock);
  CopyMemory(bytes, *mouse);
  return {std::move(mouse), {}};
}

common::FileResult SaveState(const StandInMouse& mouse, const std::filesystem::path& path) {
  const std::vector<std::uint8_t> bytes = EncodeState(mouse);
  return common::WriteFileAtomically(path, bytes);
}

DecodedState LoadState(const std::filesystem::path& path, device::Clock& clock) {
  const common::FileRead read = common::ReadFileUpTo(path, kStateFileSize);
  // missing is passed on so a caller can tell an absent file from an unreadable one.
  if (!read.ok()) return {nullptr, read.error, read.missing};
  // longer means the file holds more than kStateFileSize bytes; a shorter file goes on to
  // CheckState, which reports its size.
  if (read.longer) {
    return {nullptr, path.string() + ": a stand-in mouse state is " +
                         std::to_string(kStateFileSize) + " bytes long, this one has " +
                         std::to_string(read.size)};
  }
  DecodedState state = DecodeState(read.bytes, clock);
  // Errors from DecodeState are prefixed with the path only here, so a message reads "path:
  // reason".
  if (!state.mouse) state.error = path.string() + ": " + state.error;
  // The bytes read are returned only with a decoded mouse; a failed decode carries none.
  if (state.mouse) state.bytes = read.bytes;
  return state;
}

}  // namespace corvid::sim
