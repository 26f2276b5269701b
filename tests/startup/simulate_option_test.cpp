// SPDX-License-Identifier: MIT
// The value of --simulate: a memory layout, a product, or both as PRODUCT:LAYOUT.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "startup/startup_options.h"

namespace corvid::startup {
namespace {

using device::MemoryLayout;

TEST(SimulateOptionTest, TakesALayoutAProductOrBoth) {
  struct Case {
    const char* arg;
    OptionTaken taken;
    std::optional<std::string> product;
    std::optional<MemoryLayout> layout;
  };
  // Valid forms are a bare flag (simulate with nothing chosen), a layout alone, a product alone,
  // and PRODUCT:LAYOUT. An unknown layout after the colon, an empty product before it, and an
  // empty value after '=' are each invalid.
  for (const Case& c : {
           Case{"--simulate", OptionTaken::kTaken, std::nullopt, std::nullopt},
           Case{"--simulate=flash-flash", OptionTaken::kTaken, std::nullopt,
                MemoryLayout::LayoutFlashFlash},
           Case{"--simulate=mine", OptionTaken::kTaken, "mine", std::nullopt},
           Case{"--simulate=mine:i2c", OptionTaken::kTaken, "mine", MemoryLayout::LayoutI2C},
           Case{"--simulate=mine:usb3", OptionTaken::kInvalid, std::nullopt, std::nullopt},
           Case{"--simulate=:i2c", OptionTaken::kInvalid, std::nullopt, std::nullopt},
           Case{"--simulate=", OptionTaken::kInvalid, std::nullopt, std::nullopt},
       }) {
    // Each argument is parsed alone from index 0, with fresh options and an empty error, so no
    // case sees another's result.
    const std::vector<std::string_view> args{c.arg};
    std::size_t index = 0;
    StartupOptions options;
    std::string error;
    EXPECT_EQ(TakeStartupOption(args, index, options, error), c.taken) << c.arg;
    // Every refusal must mention the PRODUCT:LAYOUT form in its error. The options are not checked
    // then.
    if (c.taken != OptionTaken::kTaken) {
      EXPECT_NE(error.find("PRODUCT:LAYOUT"), std::string::npos) << c.arg << ": " << error;
      continue;
    }
    // On success the simulate flag is set. Product and layout are each left unset when the
    // argument did not give them.
    EXPECT_TRUE(options.environment.simulate) << c.arg;
    EXPECT_EQ(options.environment.simulatedProduct, c.product) << c.arg;
    EXPECT_EQ(options.environment.simulatedLayout, c.layout) << c.arg;
  }
}

}  // namespace
}  // namespace corvid::startup
