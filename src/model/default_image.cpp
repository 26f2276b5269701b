// SPDX-License-Identifier: MIT
#include "model/default_image.h"

#include <algorithm>
#include <string>

#include "model/section_fields.h"
#include "shell/resources.h"

namespace corvid::model {
namespace {

constexpr std::string_view kResourceName = "Corvid88Data";

// Copies the area at offset into target when the whole area lies inside image; a read past the end
// delivers nothing.
template <std::size_t N>
void ReadArea(std::span<const std::uint8_t> image, std::size_t offset,
              std::array<std::uint8_t, N>& target, std::string name, DefaultImageLoad& load) {
  // offset is tested first so that size - offset cannot wrap around. For example, in a 768-byte
  // image the profile section at 104 fits (664 ≥ 145), but Flash body 0 at 768 has 0 bytes left
  // and is not read.
  if (offset > image.size() || image.size() - offset < N) {
    load.areasNotRead.push_back(std::move(name));
    return;
  }
  std::copy_n(image.begin() + static_cast<std::ptrdiff_t>(offset), N, target.begin());
}

}  // namespace

// The image is copied unchanged, except that byte 0 is replaced when the image is non-empty and
// the storage kind has a marker.
std::vector<std::uint8_t> DefaultImageFor(std::span<const std::uint8_t> image,
                                          device::StorageKind macroStorage) {
  std::vector<std::uint8_t> marked(image.begin(), image.end());
  const auto marker = device::StorageMarkerFor(macroStorage);
  if (!marked.empty() && marker) marked[0] = *marker;
  return marked;
}

std::optional<std::string> DefaultImageProblem(std::span<const std::uint8_t> image) {
  using Layout = DefaultImageLayout;
  // Both accepted sizes are at least kHeaderSize (251), so the header read below cannot fail and
  // can be dereferenced directly.
  if (image.size() != Layout::kShippedSize && image.size() != Layout::kWithFlashBodiesSize) {
    return "holds " + std::to_string(image.size()) + " bytes; a default image holds " +
           std::to_string(Layout::kShippedSize) + ", or " +
           std::to_string(Layout::kWithFlashBodiesSize) + " with the Flash macro bodies";
  }
  const DefaultImageHeader header = *ReadDefaultImageHeader(image);
  if (header.imageStorageKind == device::StorageKind::Unknown) {
    return "byte 0 is not E0 (I2C) or F0 (Flash): it says no macro storage";
  }
  if (header.vendorId == 0 || header.productId == 0) return "its USB vendor or product ID is 0";
  // Each section ends in a checksum byte over the bytes before it. The parameter section (offset
  // 0, size 104) is checked against byte 103, and the profile section (104 + 145 - 1) against byte
  // 248.
  const auto checksumHolds = [&](std::size_t offset, std::size_t size) {
    return SectionChecksum(image.subspan(offset, size - 1)) == image[offset + size - 1];
  };
  if (!checksumHolds(Layout::kParameterOffset, Layout::kParameterSize)) {
    return "the checksum of the parameter section (byte 103) does not hold";
  }
  if (!checksumHolds(Layout::kProfileOffset, Layout::kProfileSize)) {
    return "the checksum of the profile section (byte 248) does not hold";
  }
  return std::nullopt;
}

std::optional<DefaultImageHeader> ReadDefaultImageHeader(std::span<const std::uint8_t> image) {
  if (image.size() < DefaultImageLayout::kHeaderSize) {
    return std::nullopt;
  }
  DefaultImageHeader header;
  header.storageMarker = image[0];
  header.imageStorageKind = device::StorageKindOfMarker(image[0]);
  // The IDs are big-endian: bytes 0x12 and 0x34 give 0x1234.
  header.vendorId = static_cast<std::uint16_t>(image[2] << 8 | image[3]);
  header.productId = static_cast<std::uint16_t>(image[4] << 8 | image[5]);
  // The identity bytes are taken from offsets 249 and 250, the last two bytes of the header.
  std::copy_n(image.begin() + DefaultImageLayout::kIdentityOffset,
              DefaultImageLayout::kIdentitySize, header.identityBytes.begin());
  return header;
}

std::optional<DefaultImageHeader> ReadDefaultImageHeader() {
  const auto image = shell::ResourceBytes(kResourceName);
  // If the built-in resource is missing, there is no header.
  return image ? ReadDefaultImageHeader(*image) : std::nullopt;
}

DefaultImageLoad LoadDefaultImage(std::span<const std::uint8_t> image,
                                  device::StorageKind imageStorageKind, DefaultBuffers& target) {
  using Layout = DefaultImageLayout;
  DefaultImageLoad load;
  // found is set even when some areas are missing; which areas were skipped is listed only in
  // areasNotRead.
  load.found = true;
  ReadArea(image, Layout::kParameterOffset, target.parameterSection, "parameter section", load);
  ReadArea(image, Layout::kProfileOffset, target.profileSection, "profile section", load);
  ReadArea(image, Layout::kIdentityOffset, target.identityBytes, "identity bytes", load);
  // The I2C macro block and the Flash name table share offset 256, so the storage kind decides
  // which buffer is filled. An Unknown kind fills neither.
  if (imageStorageKind == device::StorageKind::I2C) {
    ReadArea(image, Layout::kMacroAreaOffset, target.macroArea, "macro area", load);
  } else if (imageStorageKind == device::StorageKind::Flash) {
    ReadArea(image, Layout::kMacroAreaOffset, target.flashMacroNames, "flash macro names", load);
    // Body i starts at 768 + 256·i. A shipped 768-byte image therefore lists all 32 bodies as not
    // read.
    for (std::size_t i = 0; i < Layout::kFlashBodyCount; ++i) {
      ReadArea(image, Layout::kFlashBodiesOffset + Layout::kFlashBodySize * i,
               target.flashMacroBodies[i], "flash macro body " + std::to_string(i), load);
    }
  }
  return load;
}

DefaultImageLoad LoadDefaultImage(device::StorageKind imageStorageKind, DefaultBuffers& target) {
  const auto image = shell::ResourceBytes(kResourceName);
  if (!image) {
    // No resource means found stays false and target is left untouched.
    return DefaultImageLoad{};
  }
  return LoadDefaultImage(*image, imageStorageKind, target);
}

}  // namespace corvid::model
