// SPDX-License-Identifier: MIT
#include "model/profile_file.h"

#include <algorithm>
#include <memory>

#include "common/file_io.h"
#include "device/layout_identification.h"
#include "shell/ascii_case.h"

namespace corvid::model {

using device::MemoryLayout;

namespace {

// The profile section follows the parameter section directly, and the identity bytes follow the
// whole section image. The static_asserts below tie these constants to the file sizes, so a size
// change in any one of them stops the build.
constexpr std::size_t kProfileOffset = kParameterSectionSize;
constexpr std::size_t kIdentityOffset = kSectionImageSize;
// This is 256 - 251 = 5 filler bytes written as 0xFF.
constexpr std::size_t kFillerSize = kProfileHeadSize - kProfileTakenHeadSize;
constexpr std::string_view kProfileExtension = ".bin";

static_assert(kProfileOffset + kProfileSectionSize == kIdentityOffset);
static_assert(kIdentityOffset + kIdentityBytesSize == kProfileTakenHeadSize);
static_assert(kProfileMacroAreaOffset + kMacroImageSize == kProfileFileSizeEeprom);
static_assert(kProfileFlashBodiesOffset + kFlashMacroCount * kFlashMacroBodySize ==
              kProfileFileSizeFlashFlash);

// What a file must hold for the layout: every area that is taken from it.
std::size_t TakenSize(std::optional<MemoryLayout> layout) {
  // With the layout unknown, 251 bytes are enough, so a file without the 0xFF filler still loads.
  // Known layouts require the full 768 or 8960 bytes.
  return layout ? ProfileFileSize(layout) : kProfileTakenHeadSize;
}

template <typename Range>
void Append(std::vector<std::uint8_t>& out, const Range& bytes) {
  out.insert(out.end(), std::begin(bytes), std::end(bytes));
}

}  // namespace

// Every layout other than LayoutFlashFlash gets the 768-byte EEPROM size.
std::size_t ProfileFileSize(std::optional<MemoryLayout> layout) {
  if (!layout) return kProfileHeadSize;
  return *layout == MemoryLayout::LayoutFlashFlash ? kProfileFileSizeFlashFlash
                                                   : kProfileFileSizeEeprom;
}

std::vector<std::uint8_t> EncodeProfileFile(const DeviceImage& image,
                                            std::optional<MemoryLayout> layout) {
  // The bytes go sections, identity, then filler. An unknown layout stops at the 256-byte head.
  // Flash/Flash adds the name table at 256 and the bodies at 768, while the other layouts add the
  // macro image at 256.
  std::vector<std::uint8_t> file;
  file.reserve(ProfileFileSize(layout));
  Append(file, image.sections.ToBytes());
  Append(file, image.IdentityBytes);
  file.insert(file.end(), kFillerSize, 0xFF);
  if (!layout) return file;
  if (*layout == MemoryLayout::LayoutFlashFlash) {
    Append(file, image.FlashMacroNames);
    Append(file, image.FlashMacroBodies);
  } else {
    Append(file, image.MacroImage);
  }
  return file;
}

// Only the last four bytes of the file name are compared, ignoring ASCII case. "Mouse.BIN" is kept
// as it is, "a.bin.txt" becomes "a.bin.txt.bin", and "x" becomes "x.bin". The += appends to the
// name text with no separator.
std::filesystem::path ProfileFilePath(const std::filesystem::path& chosen) {
  const std::string name = chosen.filename().string();
  const bool hasExtension =
      name.size() >= kProfileExtension.size() &&
      shell::EqualsIgnoringAsciiCase(
          std::string_view(name).substr(name.size() - kProfileExtension.size()), kProfileExtension);
  if (hasExtension) return chosen;
  std::filesystem::path path = chosen;
  path += kProfileExtension;
  return path;
}

ProfileSaveResult SaveProfileFile(const std::filesystem::path& chosen, DataBuf& dataBuf,
                                  std::optional<MemoryLayout> layout, DeviceImage& deviceImage) {
  ProfileSaveResult result;
  // A path ending in a separator has an empty file name and is refused before any copy or write.
  // Only noFileName tells this case apart, and failure stays default.
  if (chosen.filename().empty()) {
    result.path = chosen;
    result.message = chosen.string() + ": no file name";
    result.noFileName = true;
    return result;
  }
  result.path = ProfileFilePath(chosen);

  // Prepared on copies, so that a file that cannot be written leaves both images as they were.
  auto preparedDataBuf = std::make_unique<DataBuf>(dataBuf);
  auto preparedImage = std::make_unique<DeviceImage>(deviceImage);
  const StorageKind macroStorage =
      layout ? device::EffectiveStorageKind(*layout) : StorageKind::Unknown;
  // PrepareProfileSave changes only the copies.
  PrepareProfileSave(*preparedDataBuf, macroStorage, *preparedImage);

  // The file is encoded from the prepared copy, so it carries the marker and checksums just set.
  const common::FileResult written =
      common::WriteFileAtomically(result.path, EncodeProfileFile(*preparedImage, layout));
  if (!written) {
    result.message = written.error;
    result.failure = written.failure;
    return result;
  }
  // The caller's buffers are overwritten only after the write succeeded.
  dataBuf = *preparedDataBuf;
  deviceImage = *preparedImage;
  result.ok = true;
  return result;
}

ProfileLoadResult LoadProfileFile(std::span<const std::uint8_t> file,
                                  std::optional<MemoryLayout> layout, DeviceImage& deviceImage,
                                  bool evenIfDamaged) {
  // Taking part of a file and keeping the rest of the previous image would write a mix of two
  // configurations into the mouse, so a short file is refused whole.
  if (file.size() < TakenSize(layout)) {
    return {ProfileLoadOutcome::kTooShort, std::string(kProfileLoadError)};
  }
  if (layout) {
    // The marker byte is compared only for a known layout. With the layout unknown, any marker is
    // taken.
    const auto marker = StorageMarkerFor(device::EffectiveStorageKind(*layout));
    if (file[kStorageMarkerOffset] != *marker) {
      return {ProfileLoadOutcome::kWrongMarker, std::string(kProfileLoadError)};
    }
  }
  // Random bytes behind the right marker would give the mouse no left button, a refused identity
  // and sections its firmware rejects.
  SectionImage sections;
  // The checksums are tested on a scratch copy, so a damaged file is refused before deviceImage
  // changes. evenIfDamaged skips only this test, never the size or marker tests.
  sections.CopyPrefixFrom(file.first(kSectionImageSize));
  if (!evenIfDamaged && !(sections.parameter.ChecksumHolds() && sections.profile.ChecksumHolds())) {
    return {ProfileLoadOutcome::kDamaged, "the checksums of the profile do not hold"};
  }

  deviceImage.sections.CopyPrefixFrom(file.first(kSectionImageSize));
  // The identity bytes start right after the section image, at kIdentityOffset.
  std::ranges::copy(file.subspan(kIdentityOffset, kIdentityBytesSize),
                    deviceImage.IdentityBytes.begin());
  if (!layout) return {ProfileLoadOutcome::kLoaded, {}};
  // Copy lengths come from the destination arrays, and the areas start at 256 and 768 as in the
  // head table.
  if (*layout == MemoryLayout::LayoutFlashFlash) {
    std::ranges::copy(file.subspan(kProfileMacroAreaOffset, deviceImage.FlashMacroNames.size()),
                      deviceImage.FlashMacroNames.begin());
    std::ranges::copy(file.subspan(kProfileFlashBodiesOffset, deviceImage.FlashMacroBodies.size()),
                      deviceImage.FlashMacroBodies.begin());
  } else {
    std::ranges::copy(file.subspan(kProfileMacroAreaOffset, deviceImage.MacroImage.size()),
                      deviceImage.MacroImage.begin());
  }
  return {ProfileLoadOutcome::kLoaded, {}};
}

ProfileLoadResult LoadProfileFile(const std::filesystem::path& path,
                                  std::optional<MemoryLayout> layout, DeviceImage& deviceImage,
                                  bool evenIfDamaged) {
  ProfileLoadResult unreadable{ProfileLoadOutcome::kUnreadable, {}, {}};
  // Only TakenSize bytes are requested, so trailing bytes of a larger file are never read. A read
  // failure fills the message and failure of the kUnreadable result.
  const auto file =
      common::ReadFileRange(path, 0, TakenSize(layout), &unreadable.message, &unreadable.failure);
  if (!file) return unreadable;
  // The span overload then runs the same size, marker and checksum tests on what was read.
  return LoadProfileFile(*file, layout, deviceImage, evenIfDamaged);
}

}  // namespace corvid::model
