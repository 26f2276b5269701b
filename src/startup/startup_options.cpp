// SPDX-License-Identifier: MIT
#include "startup/startup_options.h"

namespace corvid::startup {
namespace {

// An exact, case-sensitive match of the three names; anything else, including an empty string,
// gives no layout, which the caller then takes as a product name.
std::optional<device::MemoryLayout> ParseLayout(std::string_view name) {
  if (name == "i2c") return device::MemoryLayout::LayoutI2C;
  if (name == "flash-i2c") return device::MemoryLayout::LayoutFlashI2C;
  if (name == "flash-flash") return device::MemoryLayout::LayoutFlashFlash;
  return std::nullopt;
}

}  // namespace

const char* const kStartupOptionsUsage =
    "  --simulate[=i2c|flash-i2c|flash-flash]\n"
    "                     use the stand-in mouse, in that memory layout (default: one its\n"
    "                     product is made for); --simulate=PRODUCT[:LAYOUT] plays a mouse of a\n"
    "                     product found (see 'corvid88ctl products'), by default the built-in one\n"
    "  --sim-state=FILE   load the stand-in mouse from FILE, save it back afterwards\n"
    "  --trace=FILE       append every feature report to FILE\n"
    "  --library=FILE     the PC macro library file to use\n"
    "  --lang=1|2|3       language of captions and messages (default 1)\n";

// The bare and "=" forms of --simulate are handled first, then the four options that carry a
// value; every other argument is left to the front end as kNotOurs.
OptionTaken TakeStartupOption(const std::vector<std::string_view>& args, std::size_t& index,
                              StartupOptions& options, std::string& error) {
  const std::string_view arg = args[index];
  if (arg == "--simulate") {
    options.environment.simulate = true;
    return OptionTaken::kTaken;
  }
  if (arg.starts_with("--simulate=")) {
    // A layout, a product, or a product and a layout: "flash-flash", "mine", "mine:i2c".
    options.environment.simulate = true;
    // Worked: "--simulate=mine:i2c" gives value "mine:i2c", colon 4, LayoutI2C from "i2c" and
    // product "mine"; "--simulate=flash-flash" has no colon and a known layout, so it returns at
    // once; "--simulate=mine" has no colon, ParseLayout gives nothing and "mine" becomes the
    // product.
    const std::string_view value = arg.substr(arg.find('=') + 1);
    const std::size_t colon = value.find(':');
    options.environment.simulatedLayout =
        ParseLayout(colon == std::string_view::npos ? value : value.substr(colon + 1));
    if (colon == std::string_view::npos && options.environment.simulatedLayout) {
      return OptionTaken::kTaken;
    }
    const std::string_view product = value.substr(0, colon);
    // Refused: an empty product (":i2c", or "--simulate=" with nothing after it) and a colon
    // followed by an unknown layout ("mine:usb").
    if (product.empty() ||
        (colon != std::string_view::npos && !options.environment.simulatedLayout)) {
      error =
          "--simulate takes a layout (i2c, flash-i2c or flash-flash), a product, or both as "
          "PRODUCT:LAYOUT; not '" +
          std::string(value) + "'";
      return OptionTaken::kInvalid;
    }
    options.environment.simulatedProduct = std::string(product);
    return OptionTaken::kTaken;
  }
  // A value follows its option after "=" or as the next word.
  const std::size_t equals = arg.find('=');
  // With no "=", equals is npos and the name is the whole argument, so "--trace FILE" and
  // "--trace=FILE" both reach the checks below.
  const std::string_view name = arg.substr(0, equals);
  if (name != "--sim-state" && name != "--trace" && name != "--library" && name != "--lang") {
    return OptionTaken::kNotOurs;
  }
  // The value as a separate word needs one more argument; only then is index advanced past it, so
  // the caller's loop skips the value.
  if (equals == std::string_view::npos && index + 1 >= args.size()) {
    error = std::string(name) + " needs a value";
    return OptionTaken::kInvalid;
  }
  const std::string_view value =
      equals == std::string_view::npos ? args[++index] : arg.substr(equals + 1);
  // "--trace=" and an empty next word are both refused here, so a taken path or language is never
  // empty.
  if (value.empty()) {
    error = std::string(name) + " needs a value";
    return OptionTaken::kInvalid;
  }
  // A repeated option overwrites the value an earlier one set.
  if (name == "--sim-state") options.environment.simStateFile = std::string(value);
  if (name == "--trace") options.environment.traceFile = std::string(value);
  if (name == "--library") options.libraryFile = std::string(value);
  if (name == "--lang") {
    if (value != "1" && value != "2" && value != "3") {
      error = "--lang takes 1, 2 or 3";
      return OptionTaken::kInvalid;
    }
    // The check above leaves one digit from 1 to 3, so subtracting '0' gives that number.
    options.language = value[0] - '0';
  }
  return OptionTaken::kTaken;
}

void FinishStartupOptions(StartupOptions& options) {
  // A state file only makes sense for the stand-in mouse.
  if (options.environment.simStateFile) options.environment.simulate = true;
}

}  // namespace corvid::startup
