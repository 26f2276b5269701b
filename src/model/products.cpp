// SPDX-License-Identifier: MIT
#include "model/products.h"

#include <algorithm>
#include <utility>

#include "model/product_folders.h"
#include "shell/resources.h"

namespace corvid::model {

// Every argument is taken by value and moved into the Product. The header is the only thing
// checked, and failing to read it gives nothing.
std::optional<Product> MakeProduct(std::string name, std::string displayName,
                                   std::filesystem::path folder, std::vector<std::uint8_t> image,
                                   shell::ProductSettings settings) {
  const std::optional<DefaultImageHeader> header = ReadDefaultImageHeader(image);
  if (!header) return std::nullopt;
  return Product{std::move(name), std::move(displayName), std::move(folder), std::move(image),
                 *header,         std::move(settings)};
}

// Unlike MakeProduct, this always returns a product. With no resource the image is empty, and when
// the header cannot be read the header keeps its default value. The folder stays empty, so
// IsBuiltIn() is true.
Product BuiltInProduct() {
  const auto image = shell::ResourceBytes("Corvid88Data");
  std::vector<std::uint8_t> bytes;
  if (image) bytes.assign(image->begin(), image->end());
  Product product;
  product.name = kBuiltInProductName;
  product.displayName = CORVID_PRODUCT_NAME;
  if (const auto header = ReadDefaultImageHeader(bytes)) product.header = *header;
  product.image = std::move(bytes);
  product.settings = shell::ReadProductSettings().settings;
  return product;
}

// The built-in product always starts the catalog at index 0 until a folder replaces it. Problem
// lines are kept in folder order.
ProductCatalog LoadProductCatalog(std::span<const std::filesystem::path> folders, Product builtIn) {
  ProductCatalog catalog;
  catalog.folders.assign(folders.begin(), folders.end());
  catalog.products.push_back(std::move(builtIn));
  for (const std::filesystem::path& folder : folders) {
    ProductFoldersRead read = ReadProductFolders(folder);
    catalog.problems.insert(catalog.problems.end(), read.problems.begin(), read.problems.end());
    for (Product& product : read.products) {
      // Erasing before appending means a product named like an earlier one removes it and goes to
      // the end. A folder named "corvid88" thus moves the home product from index 0 to the back.
      std::erase_if(catalog.products,
                    [&product](const Product& earlier) { return earlier.name == product.name; });
      catalog.products.push_back(std::move(product));
    }
  }
  return catalog;
}

ProductCatalog FindProducts() { return LoadProductCatalog(StandardProductFolders()); }

// The comparison is exact and case-sensitive. The pointer refers into the caller's storage and
// lasts only as long as that storage.
const Product* FindProduct(std::span<const Product> products, std::string_view name) {
  const auto found = std::ranges::find(products, name, &Product::name);
  return found == products.end() ? nullptr : &*found;
}

// The result is 0 when no name matches, including for an empty span.
std::size_t HomeProduct(std::span<const Product> products) {
  const auto found = std::ranges::find(products, kBuiltInProductName, &Product::name);
  return found == products.end() ? 0 : static_cast<std::size_t>(found - products.begin());
}

// IDs are added in product order, one entry per product.
device::VidPidTable ProductIdTable(std::span<const Product> products) {
  device::VidPidTable table;
  for (const Product& product : products) {
    table.Add({product.header.vendorId, product.header.productId});
  }
  return table;
}

// Every product is scanned and each match overwrites the last, so the latest match wins. Example:
// A (IDs X, kind K) at 0 and B (IDs X, kind L) at 1, asked for X with kind K, give withIds 1 and
// withStorage 0, so 0 is chosen. Asked with no kind, the answer is 1.
std::optional<std::size_t> ChooseProduct(std::span<const Product> products, std::uint32_t vendorId,
                                         std::uint32_t productId,
                                         std::optional<device::StorageKind> storageKind) {
  std::optional<std::size_t> withIds;
  std::optional<std::size_t> withStorage;
  for (std::size_t i = 0; i < products.size(); ++i) {
    const DefaultImageHeader& header = products[i].header;
    if (header.vendorId != vendorId || header.productId != productId) continue;
    withIds = i;
    // A product of no known storage kind serves every mouse, as a build of one would.
    if (!storageKind || header.imageStorageKind == *storageKind ||
        header.imageStorageKind == device::StorageKind::Unknown) {
      withStorage = i;
    }
  }
  return withStorage ? withStorage : withIds;
}

// Each product is looked up with its own IDs and storage kind. Any other index returned means a
// later product always wins for that mouse. Two products with equal IDs and kind at 2 and 5 yield
// {2, 5}.
std::vector<HiddenProduct> HiddenProducts(std::span<const Product> products) {
  std::vector<HiddenProduct> hidden;
  for (std::size_t i = 0; i < products.size(); ++i) {
    const DefaultImageHeader& header = products[i].header;
    const auto chosen =
        ChooseProduct(products, header.vendorId, header.productId, header.imageStorageKind);
    if (chosen && *chosen != i) hidden.push_back({i, *chosen});
  }
  return hidden;
}

}  // namespace corvid::model
