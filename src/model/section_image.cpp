// SPDX-License-Identifier: MIT
#include "model/section_image.h"

#include <algorithm>
#include <cassert>

namespace corvid::model {
namespace {

// Copies min(source.size(), N) bytes from the start and returns that count; bytes past it keep
// their content. For example, a 60-byte source into the 104-byte parameter array writes bytes
// 0..59 and returns 60, and an empty source writes nothing and returns 0.
template <std::size_t N>
std::size_t CopyPrefix(std::span<const std::uint8_t> source, std::array<std::uint8_t, N>& target) {
  const std::size_t count = std::min(source.size(), N);
  std::copy_n(source.begin(), count, target.begin());
  return count;
}

}  // namespace

std::size_t ParameterSection::CopyPrefixFrom(std::span<const std::uint8_t> source) {
  return CopyPrefix(source, bytes_);
}

// Two levels share one byte. Level 3 reads offset 39 + (3 - 1) / 2 = 40 and, being odd, its low
// nibble; level 4 reads the high nibble of the same byte. Without asserts, a bad level reads as
// kNoDpiStep.
int ParameterSection::DpiStep(int level) const {
  assert(IsValidDpiLevel(level));
  if (!IsValidDpiLevel(level)) return kNoDpiStep;
  const std::uint8_t pair = bytes_[DpiStepByteOffset(level)];
  return IsLowNibbleLevel(level) ? LowNibble(pair) : HighNibble(pair);
}

// Only this level's nibble changes; the partner's nibble is read back and repacked. A step above
// 15 keeps only its low four bits through PackNibbles.
void ParameterSection::SetDpiStep(int level, unsigned step) {
  assert(IsValidDpiLevel(level));
  if (!IsValidDpiLevel(level)) return;
  std::uint8_t& pair = bytes_[DpiStepByteOffset(level)];
  pair = IsLowNibbleLevel(level) ? DpiStepPairByte(step, HighNibble(pair))
                                 : DpiStepPairByte(LowNibble(pair), step);
}

// A level's colour spans the three bytes at 75 + 3 * ((level - 1) / 2), one channel per byte.
// Level 2 reads the high nibbles of bytes 75, 76 and 77. A bad level reads as all zeros.
ColourChannels ParameterSection::DpiColour(int level) const {
  assert(IsValidDpiLevel(level));
  if (!IsValidDpiLevel(level)) return {};
  const std::size_t offset = DpiColourByteOffset(level);
  const auto channel = [&](std::size_t i) {
    return IsLowNibbleLevel(level) ? LowNibble(bytes_[offset + i]) : HighNibble(bytes_[offset + i]);
  };
  return {channel(0), channel(1), channel(2)};
}

void ParameterSection::SetDpiColour(int level, ColourChannels colour) {
  assert(IsValidDpiLevel(level));
  if (!IsValidDpiLevel(level)) return;
  // Keep the partner level of the pair as it is.
  const int partner = IsLowNibbleLevel(level) ? level + 1 : level - 1;
  const ColourChannels other = DpiColour(partner);
  const auto pair = IsLowNibbleLevel(level) ? DpiColourPairBytes(colour, other)
                                            : DpiColourPairBytes(other, colour);
  std::copy(pair.begin(), pair.end(), bytes_.begin() + DpiColourByteOffset(level));
}

// Colour 1..7 sits at 54 + 3 * (colour - 1), one whole byte per channel. Colour 7 takes bytes
// 72..74.
ColourChannels ParameterSection::LedColour(int colour) const {
  assert(IsValidLedColour(colour));
  if (!IsValidLedColour(colour)) return {};
  const std::size_t offset = LedColourByteOffset(colour);
  return {bytes_[offset], bytes_[offset + 1], bytes_[offset + 2]};
}

void ParameterSection::SetLedColour(int colour, ColourChannels channels) {
  assert(IsValidLedColour(colour));
  if (!IsValidLedColour(colour)) return;
  const std::size_t offset = LedColourByteOffset(colour);
  bytes_[offset] = channels.red;
  bytes_[offset + 1] = channels.green;
  bytes_[offset + 2] = channels.blue;
}

// Always 16 characters from bytes 87..102, taken as stored: zero bytes and padding are kept, not
// trimmed.
std::string ParameterSection::ProductString() const {
  const auto begin = bytes_.begin() + kProductStringOffset;
  return std::string(begin, begin + kProductStringSize);
}

std::size_t ProfileSection::CopyPrefixFrom(std::span<const std::uint8_t> source) {
  return CopyPrefix(source, bytes_);
}

// Layer 1, slot 3 starts at 48 + 4 * 2 = 56 and covers bytes 56..59.
SlotBytes ProfileSection::Slot(int layer, int slot) const {
  assert(IsValidLayer(layer) && IsValidSlot(slot));
  SlotBytes code{};
  if (!IsValidLayer(layer) || !IsValidSlot(slot)) return code;
  std::copy_n(bytes_.begin() + KeySlotOffset(layer, slot), kSlotSize, code.begin());
  return code;
}

void ProfileSection::SetSlot(int layer, int slot, const SlotBytes& code) {
  assert(IsValidLayer(layer) && IsValidSlot(slot));
  if (!IsValidLayer(layer) || !IsValidSlot(slot)) return;
  std::copy(code.begin(), code.end(), bytes_.begin() + KeySlotOffset(layer, slot));
}

// Parameter bytes land at 0..103 and profile bytes at 104..248. Both checksum bytes are copied as
// stored, not recomputed.
std::array<std::uint8_t, kSectionImageSize> SectionImage::ToBytes() const {
  std::array<std::uint8_t, kSectionImageSize> bytes{};
  const auto afterParameter =
      std::copy(parameter.Data().begin(), parameter.Data().end(), bytes.begin());
  std::copy(profile.Data().begin(), profile.Data().end(), afterParameter);
  return bytes;
}

// The profile is touched only when the source runs past the parameter section. A 150-byte source
// fills all of the parameter section and profile bytes 0..45. A 104-byte source leaves the profile
// as it was. Bytes past 249 are ignored.
void SectionImage::CopyPrefixFrom(std::span<const std::uint8_t> source) {
  parameter.CopyPrefixFrom(source);
  if (source.size() > kParameterSectionSize) {
    profile.CopyPrefixFrom(source.subspan(kParameterSectionSize));
  }
}

}  // namespace corvid::model
