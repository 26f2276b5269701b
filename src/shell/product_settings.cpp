// SPDX-License-Identifier: MIT
#include "shell/product_settings.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace corvid::shell {
namespace {

// The name is matched ignoring case, so [ORG] or [Org] also counts.
constexpr std::string_view kSection = "org";

}  // namespace

ProductSettingsRead ReadProductSettings(const LayoutFile& layout) {
  ProductSettingsRead result;
  ProductSettings& settings = result.settings;
  // A numeric key that is missing or not a number is named in the result.
  auto number = [&](std::string_view key) {
    const std::optional<int> value = layout.IntegerValue(kSection, key);
    if (!value) {
      // Keys are recorded in call order: Web_Enable, Web_X, Web_Y, Rev_Manu_ID, Rev_Pro_ID.
      result.invalidKeys.emplace_back(key);
    }
    return value;
  };

  // String keys are not checked; a missing one simply becomes empty.
  settings.ledType = layout.Value(kSection, "LEDType").value_or("");
  // An empty optional never equals 1. Any number other than 1, such as 2, disables the web button
  // without being reported.
  settings.webEnabled = number("Web_Enable") == 1;
  settings.web = layout.Value(kSection, "Web").value_or("");
  const std::optional<int> webX = number("Web_X");
  const std::optional<int> webY = number("Web_Y");
  // Half a position would put the button somewhere nobody chose; it stays hidden instead.
  if (webX && webY) {
    settings.webX = *webX;
    settings.webY = *webY;
  }
  // Any int is accepted here; only ParseProductFile enforces 0..255.
  settings.revManuId = number("Rev_Manu_ID").value_or(0);
  settings.revProId = number("Rev_Pro_ID").value_or(0);
  settings.path = layout.Value(kSection, "Path").value_or("");
  return result;
}

ProductFileRead ParseProductFile(std::string_view text) {
  ProductFileRead read;
  const LayoutFile file = ParseLayoutFile(text).file;
  if (!file.HasSection(kSection)) {
    read.problem = "there is no [org] section";
    return read;
  }
  // The name is read before the checks, so it is returned even when problem is set.
  read.displayName = file.Value(kSection, "Name").value_or("");
  ProductSettingsRead settings = ReadProductSettings(file);
  if (!settings.invalidKeys.empty()) {
    std::string keys;
    for (const std::string& key : settings.invalidKeys) keys += (keys.empty() ? "" : ", ") + key;
    // With one key the message reads "Web_X is missing or not a decimal number"; with two, "Web_X,
    // Web_Y are ...".
    read.problem = keys + (settings.invalidKeys.size() == 1 ? " is" : " are") +
                   " missing or not a decimal number";
    return read;
  }
  const ProductSettings& found = settings.settings;
  // The comparison keeps letter case, so "rgb" is refused.
  if (found.ledType != "RGB" && found.ledType != "ZK") {
    read.problem = "LEDType is \"" + found.ledType + "\"; it must be RGB or ZK";
    return read;
  }
  for (const auto& [key, value] :
       {std::pair{"Rev_Manu_ID", found.revManuId}, std::pair{"Rev_Pro_ID", found.revProId}}) {
    // The keys are checked in order, and only the first value out of range is reported, for
    // example "Rev_Pro_ID is 256; it must be 0..255".
    if (value < 0 || value > 255) {
      read.problem = std::string(key) + " is " + std::to_string(value) + "; it must be 0..255";
      return read;
    }
  }
  read.settings = found;
  return read;
}

ProductSettingsRead ReadProductSettings() {
  const std::optional<LayoutFile> layout = LoadLayoutResource("ORG");
  // Without the resource every numeric key is missing, so all five are listed and the defaults
  // stand.
  return ReadProductSettings(layout ? *layout : LayoutFile{});
}

}  // namespace corvid::shell
