// SPDX-License-Identifier: MIT
// products, udev-rule: the mice this tool serves, found in the product folders at start.

#include <cctype>
#include <string>

#include "cli/command_context.h"
#include "shell/resources.h"

namespace corvid::cli {
namespace {

// Joins the vendor and product IDs, each as 4 hex digits, with a colon; the result is 9
// characters, matching the "USB ID" column.
std::string UsbId(const model::Product& product) {
  return Hex(product.header.vendorId, 4) + ":" + Hex(product.header.productId, 4);
}

// "-" stands in when the storage kind has no text.
std::string KindText(const model::Product& product) {
  const std::string_view kind = device::StorageKindText(product.ImageStorageKind());
  return kind.empty() ? "-" : std::string(kind);
}

// Built-in products have no folder to show.
std::string FolderText(const model::Product& product) {
  return product.IsBuiltIn() ? "(built into the program)" : product.folder.string();
}

// Pads on the right with spaces; text already at or past the width is returned unchanged, so a
// column can overflow.
std::string Padded(std::string text, std::size_t width) {
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text;
}

// Each char is cast to unsigned char before std::tolower, which is undefined for negative values
// other than EOF.
std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

int RunProducts(CommandContext& context) {
  const std::vector<model::Product>& products = context.session.Products();
  // Each HiddenProduct pairs the index of a product that is never used with the index of the
  // product that hides it.
  const std::vector<model::HiddenProduct> hidden = model::HiddenProducts(products);
  // Linear search over the pairs; the first one naming index gives the hiding product, and null
  // means the product is not hidden.
  const auto hiddenBy = [&](std::size_t index) -> const model::Product* {
    for (const model::HiddenProduct& h : hidden) {
      if (h.hidden == index) return &products[h.by];
    }
    return nullptr;
  };
  if (context.Json()) {
    nlohmann::json list = nlohmann::json::array();
    for (std::size_t i = 0; i < products.size(); ++i) {
      const model::Product& product = products[i];
      const model::Product* by = hiddenBy(i);
      list.push_back({{"name", product.name},
                      {"displayName", product.displayName},
                      {"vendorId", Hex(product.header.vendorId, 4)},
                      {"productId", Hex(product.header.productId, 4)},
                      {"storageKind", device::StorageKindText(product.ImageStorageKind())},
                      {"ledType", product.settings.ledType},
                      {"folder", product.IsBuiltIn() ? nlohmann::json(nullptr)
                                                     : nlohmann::json(product.folder.string())},
                      {"hiddenBy", by ? nlohmann::json(by->name) : nlohmann::json(nullptr)}});
    }
    nlohmann::json folders = nlohmann::json::array();
    for (const auto& folder : context.catalog.folders) folders.push_back(folder.string());
    context.json["products"] = list;
    // Problems found while loading the product folders are listed under leftOut.
    context.json["leftOut"] = context.catalog.problems;
    context.json["folders"] = folders;
    return kExitOk;
  }
  // The widths start at the lengths of the headers "NAME" and "PRODUCT", so a column is never
  // narrower than its header.
  std::size_t nameWidth = 4;
  std::size_t displayWidth = 7;
  for (const model::Product& product : products) {
    nameWidth = std::max(nameWidth, product.name.size());
    displayWidth = std::max(displayWidth, product.displayName.size());
  }
  // "USB ID" plus its spaces makes 11 characters, the 9-character ID and its two-space gap;
  // STORAGE is padded to its own 7 characters.
  context.out << Padded("NAME", nameWidth) << "  USB ID     STORAGE  "
              << Padded("PRODUCT", displayWidth) << "  FOLDER\n";
  for (const model::Product& product : products) {
    context.out << Padded(product.name, nameWidth) << "  " << UsbId(product) << "  "
                << Padded(KindText(product), 7) << "  " << Padded(product.displayName, displayWidth)
                << "  " << FolderText(product) << "\n";
  }
  // After the table, each hidden product is explained by naming the product that takes its place.
  for (const model::HiddenProduct& h : hidden) {
    const model::Product& product = products[h.hidden];
    context.out << "\n"
                << product.name << " is never used: " << products[h.by].name
                << " has the same USB ID (" << UsbId(product) << ") and storage kind ("
                << KindText(product) << ") and comes from a later folder.\n";
  }
  // This section appears only when some product was left out.
  if (!context.catalog.problems.empty()) {
    context.out << "\nLeft out (said on standard error at every start):\n";
    for (const std::string& problem : context.catalog.problems) {
      context.out << "  " << problem << "\n";
    }
  }
  context.out << "\nProduct folders, later ones overriding earlier ones by name:\n";
  for (const auto& folder : context.catalog.folders) context.out << "  " << folder.string() << "\n";
  return kExitOk;
}

// Builds the udev rule text from the resource compiled into the program, replacing its placeholder
// with one match line for every ID pair the session knows.
int RunUdevRule(CommandContext& context) {
  // The rule the build installs, made from the same text, for the products found now.
  const auto text = shell::ResourceBytes("UdevRule");
  // When the build has no such resource, the command fails.
  if (!text) return Failure("this build carries no udev rule");
  // The resource bytes are taken as text just as they are.
  std::string rule(reinterpret_cast<const char*>(text->data()), text->size());
  std::string matches;
  // Lower turns each ID into lower case, so a hex text of 1A2B is written as 1a2b.
  for (const device::VidPid& ids : context.session.IdTable().entries) {
    // udev compares the sysfs attributes as text: lower-case, as the kernel writes them.
    matches += "SUBSYSTEM==\"hidraw\", ATTRS{idVendor}==\"" + Lower(Hex(ids.vendorId, 4)) +
               "\", ATTRS{idProduct}==\"" + Lower(Hex(ids.productId, 4)) + "\", TAG+=\"uaccess\"\n";
  }
  constexpr std::string_view kPlaceholder = "@CORVID_UDEV_MATCHES@";
  // Only the first placeholder is replaced; without one, the command fails instead of printing a
  // rule with no matches.
  const std::size_t at = rule.find(kPlaceholder);
  if (at == std::string::npos) return Failure("the built-in udev rule has no place for the IDs");
  rule.replace(at, kPlaceholder.size(), matches);
  // JSON carries the whole rule as a single string.
  if (context.Json()) {
    context.json["rule"] = rule;
  } else {
    context.out << rule;
  }
  return kExitOk;
}

}  // namespace corvid::cli
