// SPDX-License-Identifier: MIT
#pragma once

// Writes product folders for the tests: a default image made from the built-in one with other USB
// IDs and storage kind (its checksum made to hold again), and a product.ini.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "device/storage_kind.h"
#include "model/default_image.h"
#include "model/section_fields.h"
#include "shell/resources.h"

namespace corvid::testing_support {

inline std::vector<std::uint8_t> ProductImage(std::uint16_t vendorId, std::uint16_t productId,
                                              device::StorageKind storage) {
  const auto builtIn = *shell::ResourceBytes("Corvid88Data");
  std::vector<std::uint8_t> image = model::DefaultImageFor(builtIn, storage);
  image[2] = static_cast<std::uint8_t>(vendorId >> 8U);
  image[3] = static_cast<std::uint8_t>(vendorId & 0xFFU);
  image[4] = static_cast<std::uint8_t>(productId >> 8U);
  image[5] = static_cast<std::uint8_t>(productId & 0xFFU);
  image[103] = model::SectionChecksum(std::span(image).first(103));
  return image;
}

inline std::string ProductSettingsText(const std::string& name, const std::string& ledType) {
  return "[org]\nName=" + name + "\nLEDType=" + ledType +
         "\nWeb_Enable=0\nWeb=\nWeb_X=1317\nWeb_Y=1495\nRev_Manu_ID=0\nRev_Pro_ID=0\nPath=\n";
}

inline void WriteFile(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary) << bytes;
}

// `root`/`name`/ with Corvid88Data.bin and product.ini.
inline std::filesystem::path WriteProductFolder(const std::filesystem::path& root,
                                                const std::string& name,
                                                const std::vector<std::uint8_t>& image,
                                                const std::string& settings) {
  const std::filesystem::path folder = root / name;
  std::filesystem::create_directories(folder);
  WriteFile(folder / "Corvid88Data.bin", std::string(image.begin(), image.end()));
  WriteFile(folder / "product.ini", settings);
  return folder;
}

}  // namespace corvid::testing_support
