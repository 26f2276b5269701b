// SPDX-License-Identifier: MIT
#include "app/command_line.h"

#include <algorithm>
#include <array>

namespace corvid::app {
namespace {

// The options QGuiApplication and QApplication take from the command line themselves, with one
// dash or two; the first group is followed by a value.
constexpr std::array<std::string_view, 12> kQtOptionsWithValue = {
    "platform",        "platformpluginpath", "platformtheme", "plugin",
    "qwindowgeometry", "qwindowicon",        "qwindowtitle",  "session",
    "display",         "geometry",           "style",         "stylesheet"};
// Flags stand alone: each is one word and never takes the word after it.
constexpr std::array<std::string_view, 4> kQtFlags = {"reverse", "widgetcount", "qmljsdebugger",
                                                      "nograb"};

// The number of words a Qt option takes (1 or 2), or 0 for a word that is not one.
std::size_t QtOptionWords(const std::vector<std::string_view>& args, std::size_t index) {
  // A word not starting with '-' is never a Qt option. With args "-platform xcb", index 0 gives
  // name "platform", no '=' and a next word, so 2. "--style=fusion" strips two dashes, cuts at '='
  // to "style" and gives 1. A bare "-platform" as the last word also gives 1, and Qt is left to
  // take it.
  std::string_view name = args[index];
  if (!name.starts_with('-')) return 0;
  name.remove_prefix(name.starts_with("--") ? 2 : 1);
  const std::size_t equals = name.find('=');
  const bool hasValue = equals != std::string_view::npos;
  // With no '=', equals is npos and substr keeps the whole name.
  name = name.substr(0, equals);
  if (std::find(kQtFlags.begin(), kQtFlags.end(), name) != kQtFlags.end()) return 1;
  if (std::find(kQtOptionsWithValue.begin(), kQtOptionsWithValue.end(), name) ==
      kQtOptionsWithValue.end()) {
    return 0;
  }
  return hasValue || index + 1 >= args.size() ? 1 : 2;
}

}  // namespace

std::string WindowUsage() {
  return std::string(
             "Usage: corvid88 [OPTION]...\n"
             "Sets the buttons, DPI levels, lighting and macros of a Corvid88 gaming mouse in a "
             "window.\n"
             "\n"
             "Options:\n") +
         startup::kStartupOptionsUsage +
         "  -h, --help         this help\n"
         "  --version          the version of the window\n"
         "\n"
         "Qt's own options, such as -platform NAME or -style NAME, are passed on to Qt.\n";
}

std::string WindowShortUsage() {
  return "Usage: corvid88 [OPTION]...\nTry 'corvid88 --help' for the options.\n";
}

// Words are read left to right. The first -h, --help or --version ends the reading, so a mistake
// before it is reported but one after it is not.
WindowCommandLine ParseWindowCommandLine(const std::vector<std::string_view>& args) {
  WindowCommandLine line;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "-h" || args[i] == "--help") {
      line.action = WindowCommandLine::Action::kHelp;
      return line;
    }
    if (args[i] == "--version") {
      line.action = WindowCommandLine::Action::kVersion;
      return line;
    }
    if (const std::size_t words = QtOptionWords(args, i); words > 0) {
      // The loop's own ++i skips the last word, so a 2-word option moves past its value.
      i += words - 1;
      continue;
    }
    // Any word that is neither help, version nor a Qt option must be a startup option, or the
    // whole line is a mistake.
    switch (startup::TakeStartupOption(args, i, line.options, line.error)) {
      case startup::OptionTaken::kTaken:
        continue;
      case startup::OptionTaken::kNotOurs:
        // Only kNotOurs writes the error here. For kInvalid, line.error keeps whatever
        // TakeStartupOption put into it.
        line.error = args[i].starts_with('-')
                         ? "unknown option " + std::string(args[i])
                         : "unexpected argument '" + std::string(args[i]) + "'";
        break;
      case startup::OptionTaken::kInvalid:
        break;
    }
    line.action = WindowCommandLine::Action::kMistake;
    return line;
  }
  // This runs only when every word was taken, never after help, version or a mistake.
  startup::FinishStartupOptions(line.options);
  return line;
}

}  // namespace corvid::app
