// SPDX-License-Identifier: MIT
#include "model/products.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/product_folders.h"
#include "support/product_folder.h"
#include "support/scratch_folder.h"

namespace corvid::model {
namespace {

using device::StorageKind;
using testing_support::ProductImage;
using testing_support::ProductSettingsText;
using testing_support::WriteProductFolder;
namespace fs = std::filesystem;

// Product names in catalog order, for comparing whole lists.
std::vector<std::string> Names(const std::vector<Product>& products) {
  std::vector<std::string> names;
  for (const Product& product : products) names.push_back(product.name);
  return names;
}

class ProductFoldersTest : public ::testing::Test {
 protected:
  // Builds a root path under the scratch folder. Root("missing") is never written, so it stands
  // for an absent folder.
  fs::path Root(const std::string& name) const { return scratch.Path() / name; }

  testing_support::ScratchFolder scratch;
};

TEST_F(ProductFoldersTest, LaterFoldersOverrideEarlierOnesByName) {
  const auto i2c = ProductImage(0x1209, 0x0001, StorageKind::I2C);
  const auto flash = ProductImage(0x1209, 0x0002, StorageKind::Flash);
  WriteProductFolder(Root("shipped"), "corvid88", i2c, ProductSettingsText("Shipped", "RGB"));
  WriteProductFolder(Root("shipped"), "alpha", i2c, ProductSettingsText("Alpha", "RGB"));
  WriteProductFolder(Root("etc"), "alpha", flash, ProductSettingsText("Alpha 2", "ZK"));
  WriteProductFolder(Root("user"), "beta", flash, ProductSettingsText("", "ZK"));
  // Roots are read in this order, and a later root's product replaces an earlier one with the same
  // folder name. The absent root adds no problem line.
  const std::vector<fs::path> folders{Root("shipped"), Root("etc"), Root("missing"), Root("user")};

  const ProductCatalog catalog = LoadProductCatalog(folders);
  EXPECT_TRUE(catalog.problems.empty());
  // The built-in product is replaced by the shipped folder of its name; the system's alpha
  // replaces the shipped one and moves to where its folder puts it.
  EXPECT_EQ(Names(catalog.products), (std::vector<std::string>{"corvid88", "alpha", "beta"}));
  // The built-in corvid88 is replaced by the shipped folder's, so the home product is the one
  // whose Name is Shipped.
  const Product& home = catalog.products[HomeProduct(catalog.products)];
  EXPECT_EQ(home.displayName, "Shipped");
  EXPECT_FALSE(home.IsBuiltIn());
  const Product& alpha = *FindProduct(catalog.products, "alpha");
  EXPECT_EQ(alpha.folder, Root("etc") / "alpha");
  EXPECT_EQ(alpha.displayName, "Alpha 2");
  EXPECT_EQ(alpha.settings.ledType, "ZK");
  // The storage kind comes from the image: the etc alpha carries a Flash image, while the shipped
  // one carried I2C.
  EXPECT_EQ(alpha.ImageStorageKind(), StorageKind::Flash);
  EXPECT_EQ(alpha.image, flash);
  EXPECT_EQ(FindProduct(catalog.products, "beta")->displayName, "beta");  // no Name: the folder's

  // Without folders the product built into the program serves alone.
  const ProductCatalog bare = LoadProductCatalog({});
  // With no roots the catalog still holds one product, and the ID table lists only its vendor and
  // product IDs.
  ASSERT_EQ(bare.products.size(), 1U);
  EXPECT_TRUE(bare.products[0].IsBuiltIn());
  EXPECT_EQ(ProductIdTable(bare.products).entries,
            (std::vector<device::VidPid>{{CORVID_VENDOR_ID, CORVID_PRODUCT_ID}}));
}

TEST_F(ProductFoldersTest, TheStandardFoldersFollowThePrefixAndTheUsersConfigFolder) {
  // The shipped folder is found from the program's path: two levels up from
  // /opt/corvid/bin/corvid88, then share/corvid88/products. /etc/corvid88/products follows, then
  // the user folder under the config folder.
  const auto folders = ProductFoldersFor("/opt/corvid/bin/corvid88", "/home/u/.cfg", "/home/u");
  ASSERT_EQ(folders.size(), 3U);
  EXPECT_EQ(folders[0], fs::path("/opt/corvid/share/corvid88/products"));
  EXPECT_EQ(folders[1], fs::path("/etc/corvid88/products"));
  EXPECT_EQ(folders[2], fs::path("/home/u/.cfg/corvid88/products"));
  // A relative XDG_CONFIG_HOME is ignored; without HOME there is no user folder.
  EXPECT_EQ(ProductFoldersFor("", "cfg", "/home/u").back(),
            fs::path("/home/u/.config/corvid88/products"));
  // An empty program path gives no shipped folder, and with neither a config folder nor HOME there
  // is no user folder.
  EXPECT_EQ(ProductFoldersFor("", "", ""), std::vector<fs::path>{"/etc/corvid88/products"});
}

TEST_F(ProductFoldersTest, ABadProductIsLeftOutWithOneLineNamingItsFile) {
  const auto good = ProductImage(0x1209, 0x0001, StorageKind::I2C);
  auto badChecksum = good;
  // Flipping one bit at byte 40, inside the parameter section, breaks that section's checksum.
  badChecksum[40] ^= 0x01U;
  auto noStorage = good;
  // A zero in byte 0 is refused, and the problem line names byte 0.
  noStorage[0] = 0x00;
  const std::string settings = ProductSettingsText("X", "RGB");
  // Returns the settings with the first occurrence of from replaced by to. from must be present,
  // because replace throws when given npos as a position.
  const auto with = [&settings](const std::string& from, const std::string& to) {
    std::string text = settings;
    text.replace(text.find(from), from.size(), to);
    return text;
  };
  struct Case {
    const char* name;
    std::vector<std::uint8_t> image;
    std::string settings;
    const char* badFile;
    const char* saying;
  };
  // Each case breaks one thing. badFile is the file the problem line must name, or the folder's
  // own name when the fault lies in that name, as with the blank and flash-flash folders.
  const std::vector<Case> cases{
      {"short", std::vector(good.begin(), good.begin() + 300), settings, "Corvid88Data.bin",
       "holds 300 bytes"},
      {"checksum", badChecksum, settings, "Corvid88Data.bin", "parameter section"},
      {"no-storage", noStorage, settings, "Corvid88Data.bin", "byte 0"},
      {"no-key", good, "[org]\nLEDType=RGB\nWeb_Enable=1\n", "product.ini", "Web_X, Web_Y"},
      {"not-numeric", good, with("Rev_Pro_ID=0", "Rev_Pro_ID=two"), "product.ini", "Rev_Pro_ID is"},
      {"led", good, ProductSettingsText("X", "RGBW"), "product.ini", "LEDType is \"RGBW\""},
      {"byte", good, with("Rev_Manu_ID=0", "Rev_Manu_ID=300"), "product.ini", "0..255"},
      {"no-section", good, "Name=X\n", "product.ini", "no [org] section"},
      {"control", good, ProductSettingsText("X\x1b[2J", "RGB"), "product.ini", "control"},
      {"has blank", good, settings, "has blank", "only letters"},
      {"flash-flash", good, settings, "flash-flash", "memory layout"},
  };
  const fs::path root = Root("products");
  for (const Case& c : cases) WriteProductFolder(root, c.name, c.image, c.settings);
  WriteProductFolder(root, "zz-good", good, settings);
  // A folder with settings but no image, and a stray file at the root, are also present; only
  // zz-good survives.
  fs::create_directories(root / "no-image");
  testing_support::WriteFile(root / "no-image" / "product.ini", settings);
  testing_support::WriteFile(root / "stray.txt", "not a product");

  const ProductFoldersRead read = ReadProductFolders(root);
  EXPECT_EQ(Names(read.products), std::vector<std::string>{"zz-good"});
  // There is one line per case plus two more, one of them for the missing image.
  ASSERT_EQ(read.problems.size(), cases.size() + 2);
  for (const Case& c : cases) {
    const fs::path folder = root / c.name;
    // Folder-name faults are reported against the folder path, and file faults against the file
    // inside it.
    const std::string file =
        std::string(c.badFile) == c.name ? folder.string() : (folder / c.badFile).string();
    const auto line = std::ranges::find_if(read.problems, [&](const std::string& problem) {
      return problem.starts_with(file + ": ");
    });
    ASSERT_NE(line, read.problems.end()) << c.name;
    EXPECT_NE(line->find(c.saying), std::string::npos) << *line;
    // Every problem line has the form path: reason (product left out).
    EXPECT_TRUE(line->ends_with("(product left out)")) << *line;
  }
  EXPECT_NE(std::ranges::find(read.problems, (root / "no-image" / "Corvid88Data.bin").string() +
                                                 ": is missing (product left out)"),
            read.problems.end());

  // A root that is a file is said once; it is not fatal.
  const ProductCatalog catalog = LoadProductCatalog(std::vector{root / "stray.txt"});
  // A root that is a file gives one problem line, and the built-in product still loads.
  EXPECT_EQ(catalog.products.size(), 1U);
  ASSERT_EQ(catalog.problems.size(), 1U);
  EXPECT_NE(catalog.problems[0].find("is not a folder"), std::string::npos);
}

TEST(ProductChoiceTest, ProductsWithTheSameIdsAreToldApartByStorageKindElseTheLaterWins) {
  // Builds a product with vendor 0x1209 and the given product ID and storage kind. MakeProduct
  // must succeed, since its result is dereferenced.
  const auto product = [](const char* name, std::uint16_t pid, StorageKind storage) {
    return *MakeProduct(name, name, {}, ProductImage(0x1209, pid, storage), {});
  };
  const std::vector<Product> products{
      product("i2c", 0x0001, StorageKind::I2C),   product("flash", 0x0001, StorageKind::Flash),
      product("old", 0x0003, StorageKind::Flash), product("new", 0x0003, StorageKind::Flash),
      product("other", 0x0004, StorageKind::I2C),
  };
  // The ID table keeps each vendor and product pair once, in first-seen order, so five products
  // give three entries.
  EXPECT_EQ(ProductIdTable(products).entries,
            (std::vector<device::VidPid>{{0x1209, 0x0001}, {0x1209, 0x0003}, {0x1209, 0x0004}}));

  struct Case {
    std::uint16_t pid;
    std::optional<StorageKind> storage;
    std::optional<std::size_t> chosen;
  };
  // Among products with the same IDs, a known storage kind picks the matching one and no storage
  // kind picks the later one. For 0x0004 with Flash the only candidate is still chosen, and its
  // storage check then refuses it. Unknown IDs give nothing.
  for (const Case& c : std::vector<Case>{
           {0x0001, StorageKind::I2C, 0},
           {0x0001, StorageKind::Flash, 1},
           {0x0001, std::nullopt, 1},  // before the mouse is identified: the later one
           {0x0003, StorageKind::Flash, 3},
           // No product of its kind: the last with its IDs, whose storage check refuses it.
           {0x0004, StorageKind::Flash, 4},
           {0x0005, StorageKind::I2C, std::nullopt},
       }) {
    EXPECT_EQ(ChooseProduct(products, 0x1209, c.pid, c.storage), c.chosen) << c.pid;
  }
  // old is hidden by new because both share IDs and storage kind. i2c and flash share IDs but
  // differ in storage, so neither hides the other.
  const std::vector<HiddenProduct> hidden = HiddenProducts(products);
  ASSERT_EQ(hidden.size(), 1U);
  EXPECT_EQ(hidden[0].hidden, 2U);
  EXPECT_EQ(hidden[0].by, 3U);
}

}  // namespace
}  // namespace corvid::model
