// SPDX-License-Identifier: MIT
#pragma once

// The mice the tool serves. A product is a default image (USB IDs, storage kind, identity and the
// default configuration) plus its product settings (the [org] keys: key-page arrangement, second
// identity, web button, macro library folder). One is built into the program; more are found at
// run time in product folders, so that one install serves every mouse of the family and adding a
// mouse is adding a folder.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "device/discovery.h"
#include "device/storage_kind.h"
#include "model/default_image.h"
#include "shell/product_settings.h"

namespace corvid::model {

struct Product {
  std::string name;  // the folder's name: how commands and later folders name the product
  std::string displayName;
  std::filesystem::path folder;  // empty for the product built into the program
  std::vector<std::uint8_t> image;
  DefaultImageHeader header;
  shell::ProductSettings settings;

  bool IsBuiltIn() const { return folder.empty(); }
  device::StorageKind ImageStorageKind() const { return header.imageStorageKind; }
};

// The name of the product built into the program; a product folder of this name replaces it.
inline constexpr std::string_view kBuiltInProductName = "corvid88";

// A product made of `image` (at least its header) and `settings`; nothing for an image too short
// to have a header.
std::optional<Product> MakeProduct(std::string name, std::string displayName,
                                   std::filesystem::path folder, std::vector<std::uint8_t> image,
                                   shell::ProductSettings settings);
// The default image and product settings built into the program.
Product BuiltInProduct();

struct ProductCatalog {
  // Later folders override earlier ones by name: each product sits where its last folder put it,
  // so that of two products with the same USB IDs and storage kind the later one comes last.
  std::vector<Product> products;
  // One line for each product folder left out, naming the file and what is wrong with it.
  std::vector<std::string> problems;
  std::vector<std::filesystem::path> folders;  // where products were looked for, in order
};

// The built-in product, then the products of each folder in turn.
ProductCatalog LoadProductCatalog(std::span<const std::filesystem::path> folders,
                                  Product builtIn = BuiltInProduct());
// From the standard folders (StandardProductFolders).
ProductCatalog FindProducts();

const Product* FindProduct(std::span<const Product> products, std::string_view name);
// The product named like the one built into the program (which a folder may have replaced): the
// one whose defaults show before any mouse is found. The first product when there is none.
std::size_t HomeProduct(std::span<const Product> products);

// The USB IDs of every product, in product order.
device::VidPidTable ProductIdTable(std::span<const Product> products);

// Which product a mouse with these USB IDs is: among the products with these IDs, one made for
// the storage kind the mouse turned out to have (while it is not known yet, any); of several, the
// last. When none is made for its storage kind, the last with the IDs, whose storage check will
// then refuse the mouse. Nothing when no product has the IDs.
std::optional<std::size_t> ChooseProduct(std::span<const Product> products, std::uint32_t vendorId,
                                         std::uint32_t productId,
                                         std::optional<device::StorageKind> storageKind);

// Products that can never be chosen because a later one has the same USB IDs and storage kind.
struct HiddenProduct {
  std::size_t hidden;  // index of the product never chosen
  std::size_t by;      // the later one chosen instead
};
std::vector<HiddenProduct> HiddenProducts(std::span<const Product> products);

}  // namespace corvid::model
