// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/layout_file.h"

namespace corvid::shell {

// Where the web button goes when the layout gives no usable position: just outside the 800 x 600
// window, which hides it.
inline constexpr int kHiddenWebButtonX = 800;
inline constexpr int kHiddenWebButtonY = 600;

// The product settings of section [org] of the layout file, read once at start-up.
struct ProductSettings {
  std::string ledType;           // LEDType: key page arrangement, "RGB" or "ZK"
  bool webEnabled = false;       // Web_Enable = 1: the web button opens the web address
  std::string web;               // Web: the address the web button opens
  int webX = kHiddenWebButtonX;  // Web_X, Web_Y: position of the web button
  int webY = kHiddenWebButtonY;
  int revManuId = 0;  // Rev_Manu_ID, Rev_Pro_ID: second identity accepted from a mouse
  int revProId = 0;
  std::string path;  // Path: folder of the PC macro library; empty means the program's folder
};

struct ProductSettingsRead {
  ProductSettings settings;
  // The numeric keys that were missing or not a decimal number, by name; their fields keep the
  // defaults above (web button disabled and hidden, identity 0, 0).
  std::vector<std::string> invalidKeys;
};

ProductSettingsRead ReadProductSettings(const LayoutFile& layout);
// From the built-in layout text ORG.
ProductSettingsRead ReadProductSettings();

// A product file (product.ini of a product folder): the [org] keys, and Name, the name people
// call the mouse by. Unlike the layout built into the program, a product file must set every
// number, Rev_Manu_ID and Rev_Pro_ID within 0..255 (they are compared with bytes), and LEDType to
// RGB or ZK; otherwise `problem` says what is wrong and there are no settings.
struct ProductFileRead {
  std::optional<ProductSettings> settings;
  std::string displayName;  // empty when the file names none
  std::string problem;
};
ProductFileRead ParseProductFile(std::string_view text);

}  // namespace corvid::shell
