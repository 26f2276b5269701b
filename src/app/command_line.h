// SPDX-License-Identifier: MIT
#pragma once

// The window's command line, read before Qt starts, so that the help, the version and a mistake
// in the options are answered without a display.

#include <string>
#include <string_view>
#include <vector>

#include "startup/startup_options.h"

namespace corvid::app {

struct WindowCommandLine {
  enum class Action { kRun, kHelp, kVersion, kMistake };
  Action action = Action::kRun;
  startup::StartupOptions options;
  std::string error;  // for kMistake: what was wrong
};

// Qt's own options (-platform NAME, -style NAME, -reverse, ...) are left for Qt to take.
WindowCommandLine ParseWindowCommandLine(const std::vector<std::string_view>& args);

std::string WindowUsage();
// The lines printed after a mistake.
std::string WindowShortUsage();

}  // namespace corvid::app
