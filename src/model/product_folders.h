// SPDX-License-Identifier: MIT
#pragma once

// Product folders on disk: a folder NAME holding the mouse's default image (Corvid88Data.bin) and
// its product settings (product.ini), inside one of the folders products are read from.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "model/products.h"

namespace corvid::model {

inline constexpr std::string_view kProductImageFile = "Corvid88Data.bin";
inline constexpr std::string_view kProductSettingsFile = "product.ini";

struct ProductFoldersRead {
  std::vector<Product> products;  // in the order of their names
  // One line each, "FILE: what is wrong (product left out)"; that product is left out.
  std::vector<std::string> problems;
};

// Reads every product folder in `root`, each file checked before it is read (a regular file of a
// sane size) and read bounded. A root that does not exist holds no products; entries whose names
// start with a dot are passed over.
ProductFoldersRead ReadProductFolders(const std::filesystem::path& root);

// The folders products are read from, later ones overriding earlier ones by name: the one shipped
// with the program (share/corvid88/products under its install prefix, found from the program's
// own place so that any prefix works), the system's (/etc/corvid88/products) and the user's
// ($XDG_CONFIG_HOME/corvid88/products, by default ~/.config/corvid88/products).
std::vector<std::filesystem::path> StandardProductFolders();
// The same from the given places: the running program's file (empty when unknown), and the
// values of XDG_CONFIG_HOME and HOME (empty when unset).
std::vector<std::filesystem::path> ProductFoldersFor(const std::filesystem::path& programFile,
                                                     std::string_view configHome,
                                                     std::string_view home);

}  // namespace corvid::model
