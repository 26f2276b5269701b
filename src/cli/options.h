// SPDX-License-Identifier: MIT
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/command_table.h"
#include "startup/startup_options.h"

namespace corvid::cli {

enum ExitCode { kExitOk = 0, kExitFailed = 1, kExitUsage = 2, kExitNoMouse = 3 };

struct Options {
  startup::StartupOptions startup;  // the options the window takes too
  bool json = false;
  bool help = false;
  bool version = false;
  std::vector<std::string> command;  // the command's words and its arguments, without flags
  const Command* found = nullptr;    // the command the words name
  // The command's own flags that were given, with their values ("" for a flag without one).
  std::map<std::string, std::string, std::less<>> flags;
};

struct ParsedOptions {
  std::optional<Options> options;  // empty on a usage error
  std::string error;               // what was wrong with the command line
  std::string usage;               // the short usage that goes with the error
};

// Options may stand before or after the command; "--" ends them, so that a file or a macro name
// may start with "-".
ParsedOptions ParseOptions(const std::vector<std::string_view>& args,
                           std::span<const Command> commands = Commands());

// The whole help, and the help of one command.
std::string UsageText();
std::string CommandHelp(const Command& command);

}  // namespace corvid::cli
