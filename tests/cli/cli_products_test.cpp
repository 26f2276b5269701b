// SPDX-License-Identifier: MIT
// corvid88ctl with products found at run time: the shipped folders of the build, and a user's
// folder given through XDG_CONFIG_HOME.

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "support/process_run.h"
#include "support/product_folder.h"
#include "support/scratch_folder.h"

namespace corvid {
namespace {

using testing_support::ProcessRun;

class CliProductsTest : public ::testing::Test {
 protected:
  CliProductsTest() {
    const std::filesystem::path products = folder / "config" / "corvid88" / "products";
    testing_support::WriteProductFolder(
        products, "mine", testing_support::ProductImage(0x1209, 0x0B0B, device::StorageKind::Flash),
        testing_support::ProductSettingsText("My Mouse", "ZK"));
    testing_support::WriteProductFolder(products, "broken", std::vector<std::uint8_t>(100, 0xE0),
                                        testing_support::ProductSettingsText("Broken", "RGB"));
  }

  // The tool with the user's product folder under the test folder; standard error kept apart.
  ProcessRun Tool(const std::string& arguments, bool withErrors = false) const {
    return testing_support::RunShell("cd '" + folder.string() + "' && XDG_CONFIG_HOME='" +
                                     (folder / "config").string() + "' '" CORVID88CTL_PATH "' " +
                                     arguments + (withErrors ? " 2>&1" : " 2>/dev/null"));
  }

  testing_support::ScratchFolder scratch;
  const std::filesystem::path folder = scratch.Path();
};

TEST_F(CliProductsTest, ProductsListsTheShippedAndTheUsersAndSaysWhatWasLeftOut) {
  const ProcessRun listed = Tool("products", /*withErrors=*/true);
  ASSERT_EQ(listed.status, 0) << listed.out;
  for (const char* expected :
       {"corvid88", "flash-example", "1209:0002  Flash", "mine", "1209:0B0B  Flash", "My Mouse"}) {
    EXPECT_NE(listed.out.find(expected), std::string::npos) << expected << "\n" << listed.out;
  }
  // The damaged one is named with its file, on standard error too, and nothing else fails.
  EXPECT_NE(listed.out.find("broken/Corvid88Data.bin: holds 100 bytes"), std::string::npos)
      << listed.out;

  const nlohmann::json json = nlohmann::json::parse(Tool("--json products").out);
  ASSERT_TRUE(json["products"].is_array());
  const auto mine = std::ranges::find(json["products"], "mine", [](const nlohmann::json& p) {
    return p["name"].get<std::string>();
  });
  ASSERT_NE(mine, json["products"].end()) << json.dump();
  EXPECT_EQ((*mine)["productId"], "0B0B");
  EXPECT_EQ((*mine)["storageKind"], "Flash");
  EXPECT_EQ((*mine)["ledType"], "ZK");
  EXPECT_EQ(json["leftOut"].size(), 1U);
}

TEST_F(CliProductsTest, InfoNamesTheProductOfTheStandInItPlays) {
  const ProcessRun mine = Tool("--simulate=mine info");
  EXPECT_EQ(mine.status, 0) << mine.out;
  EXPECT_NE(mine.out.find("state:              connected"), std::string::npos) << mine.out;
  EXPECT_NE(mine.out.find("product:            mine (My Mouse)"), std::string::npos) << mine.out;
  EXPECT_NE(mine.out.find("macro storage kind: Flash"), std::string::npos) << mine.out;

  const nlohmann::json home = nlohmann::json::parse(Tool("--simulate --json info").out);
  EXPECT_EQ(home["product"]["name"], "corvid88");
  // A product whose storage kind the layout asked for does not have is refused, as by a build
  // made for it alone.
  EXPECT_EQ(Tool("--simulate=mine:i2c info").status, 3);

  const ProcessRun unknown = Tool("--simulate=nosuch info", /*withErrors=*/true);
  EXPECT_EQ(unknown.status, 2);
  EXPECT_NE(unknown.out.find("no product named \"nosuch\""), std::string::npos) << unknown.out;
}

TEST_F(CliProductsTest, TheUdevRuleCoversEveryProductFound) {
  const ProcessRun rule = Tool("udev-rule");
  ASSERT_EQ(rule.status, 0);
  for (const char* id : {"0001", "0002", "0b0b"}) {
    EXPECT_NE(rule.out.find("SUBSYSTEM==\"hidraw\", ATTRS{idVendor}==\"1209\", "
                            "ATTRS{idProduct}==\"" +
                            std::string(id) + "\", TAG+=\"uaccess\"\n"),
              std::string::npos)
        << id << "\n"
        << rule.out;
  }
  EXPECT_EQ(rule.out.find('@'), std::string::npos) << rule.out;
}

}  // namespace
}  // namespace corvid
